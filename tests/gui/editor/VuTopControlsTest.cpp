#include "engine/Processor.h"
#include "engine/SharedStaticData.h"
#include "gui/editor/MainComponent.h"
#include "gui/editor/VuTopControlsComponent.h"
#include "gui/kit/EmbeddedImages.h"
#include "gui/kit/SkinMeterColours.h"
#include "gui/kit/widgets/ClipPeakLED.h"
#include "gui/kit/widgets/MeterReadoutLabelComponent.h"
#include "gui/kit/widgets/TextButton_Orvandell.h"
#include "gui/kit/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qarn::test;

namespace
{
// Counts the settings-page requests instead of opening a window.
struct Overlay : public VuTopControlsComponent
{
    using VuTopControlsComponent::VuTopControlsComponent;
    void showMeterSettingsDialog() override { ++settingsRequests; }
    int settingsRequests = 0;
};

enum class Request
{
    none,
    hold,
    clip,
    readouts,
    settings
};

const char* name (Request r)
{
    const char* names[] = { "nothing", "hold", "clip", "readouts", "settings" };
    return names[(int) r];
}

struct OverlayFixture : public ::testing::Test
{
    Processor processor;

    void setSetting (int index, float plain) { processor.settingParams[(size_t) index]->setPlainValue (plain); }

    // An overlay of the given meter as the panel places it: R(560) x R(265) at scale s.
    std::unique_ptr<Overlay> make (int meter, float s)
    {
        auto overlay = std::make_unique<Overlay> (processor, meter);
        overlay->stopTimer(); // ticked by hand
        overlay->setSkin (0);
        overlay->setBounds (0, 0, juce::roundToInt (560.0f * s), juce::roundToInt (265.0f * s));
        overlay->resized();
        return overlay;
    }

    void clearRequests()
    {
        processor.resetHoldNeedle = false;
        processor.resetClipLed = false;
        processor.resetReadouts = false;
    }

    // A click at a point of the reference canvas: whatever takes the mouse there gets it.
    Request clickAt (Overlay& overlay, float x, float y)
    {
        clearRequests();
        const int before = overlay.settingsRequests;
        const juce::Point<int> at (juce::roundToInt (x * overlay.scale), juce::roundToInt (y * overlay.scale));
        if (auto* button = dynamic_cast<juce::Button*> (overlay.getComponentAt (at)))
        {
            button->triggerClick();
            runMessageLoopFor (10);
        }

        const int raised = (processor.resetHoldNeedle ? 1 : 0) + (processor.resetClipLed ? 1 : 0)
                           + (processor.resetReadouts ? 1 : 0) + (overlay.settingsRequests - before);
        EXPECT_LE (raised, 1) << "one click raised several requests";
        if (processor.resetHoldNeedle)
            return Request::hold;
        if (processor.resetClipLed)
            return Request::clip;
        if (processor.resetReadouts)
            return Request::readouts;
        if (overlay.settingsRequests != before)
            return Request::settings;
        return Request::none;
    }
};
} // namespace

// The tooltips of the click areas, as the system words them.
TEST_F (OverlayFixture, AreaTooltipsAsWritten)
{
    auto overlay = make (0, 1.0f);
    const struct
    {
        juce::Button* area;
        const char* text;
    } cases[] = {
        { overlay->holdResetButton.get(), "click to reset the hold needle" },
        { overlay->clipResetButton.get(), "click to reset the clip/peak LED" },
        { overlay->readoutResetButtons[0].get(), "click to reset the numerical readouts" },
        { overlay->readoutResetButtons[1].get(), "click to reset the numerical readouts" },
        { overlay->settingsButton.get(), "click to enter the advanced meter settings" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.area->getTooltip(), juce::String (c.text));
}

// Clicks at the reference positions, at "100%" and "200%", in both views: each raises exactly
// its own request; meter 1 has no settings area.
TEST_F (OverlayFixture, EachClickAreaRaisesItsOwnRequest)
{
    setSetting (Setting::ShowMeterValues, 1.0f);
    setSetting (Setting::ShowHoldNeedle, 1.0f);
    const struct
    {
        int meter;
        bool dual;
        float x, y;
        Request expected;
    } cases[] = {
        { 0, true, 280, 100, Request::hold },      { 0, true, 62, 12, Request::hold },
        { 0, true, 498, 205 - 2, Request::hold },  { 0, true, 523, 38, Request::clip },
        { 0, true, 495, 20, Request::clip }, // the LED lies above the hold area
        { 0, true, 67, 234, Request::readouts },   { 0, true, 503, 234, Request::readouts },
        { 0, false, 498, 234, Request::readouts }, { 0, false, 553, 234, Request::none }, // single: 445..551
        { 0, true, 30, 30, Request::settings },    { 0, true, 7, 7, Request::settings },
        { 1, true, 30, 30, Request::none },        { 1, true, 7, 52, Request::none },
        { 1, true, 280, 100, Request::hold },      { 1, true, 523, 38, Request::clip },
        { 0, true, 300, 240, Request::none }, // between the readouts
    };

    for (const float s : { 0.44f, 0.70f, 1.0f })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "scale " << s << " meter " << c.meter << (c.dual ? " dual" : " single")
                                             << " at " << c.x << ", " << c.y);
            setSetting (Setting::ShowDualMeters, c.dual ? 1.0f : 0.0f);
            auto overlay = make (c.meter, s);
            juce::Component parent;
            parent.setSize (overlay->getWidth(), overlay->getHeight());
            parent.addAndMakeVisible (*overlay);
            EXPECT_STREQ (name (clickAt (*overlay, c.x, c.y)), name (c.expected));
        }
}

// The reference layout, and the peak readout 5 units further left in the single view.
TEST_F (OverlayFixture, LayoutOnTheReferenceCanvas)
{
    setSetting (Setting::ShowDualMeters, 1.0f);
    auto overlay = make (0, 1.0f);
    using R = juce::Rectangle<int>;
    EXPECT_EQ (overlay->holdResetButton->getBounds(), R (60, 10, 440, 195));
    EXPECT_EQ (overlay->clipPeakLed->getBounds(), R (493, 8, 60, 60));
    EXPECT_EQ (overlay->clipResetButton->getBounds(), R (493, 8, 60, 60));
    EXPECT_EQ (overlay->valueReadout->getBounds(), R (14, 208, 106, 52));
    EXPECT_EQ (overlay->readoutResetButtons[0]->getBounds(), R (14, 208, 106, 52));
    EXPECT_EQ (overlay->peakReadout->getBounds(), R (450, 208, 106, 52));
    EXPECT_EQ (overlay->readoutResetButtons[1]->getBounds(), R (450, 208, 106, 52));
    EXPECT_EQ (overlay->settingsButton->getBounds(), R (5, 5, 50, 50));

    setSetting (Setting::ShowDualMeters, 0.0f);
    overlay->resized();
    EXPECT_EQ (overlay->peakReadout->getBounds(), R (445, 208, 106, 52));
    EXPECT_EQ (overlay->readoutResetButtons[1]->getBounds(), R (445, 208, 106, 52));

    // "100%": 246 x 117 pixels, scale 246/560.
    setSetting (Setting::ShowDualMeters, 1.0f);
    overlay->setBounds (0, 0, 246, 117);
    EXPECT_EQ (overlay->holdResetButton->getBounds(), R (26, 4, 194, 87));
    EXPECT_EQ (overlay->clipPeakLed->getBounds(), R (217, 4, 26, 26));
    EXPECT_EQ (overlay->peakReadout->getBounds(), R (6 + 192, 91, 47, 23));

    auto meter1 = make (1, 1.0f);
    EXPECT_EQ (meter1->settingsButton, nullptr);
}

// ShowMeterValues off hides the readouts and their areas at the next tick (within 100 ms);
// on brings them back.
TEST_F (OverlayFixture, ReadoutsFollowShowMeterValues)
{
    setSetting (Setting::ShowMeterValues, 1.0f);
    auto overlay = make (0, 1.0f);
    overlay->timerCallback();
    auto readoutsShown = [&overlay] (bool shown)
    {
        EXPECT_EQ (overlay->valueReadout->isVisible(), shown);
        EXPECT_EQ (overlay->peakReadout->isVisible(), shown);
        EXPECT_EQ (overlay->readoutResetButtons[0]->isVisible(), shown);
        EXPECT_EQ (overlay->readoutResetButtons[1]->isVisible(), shown);
    };
    readoutsShown (true);

    setSetting (Setting::ShowMeterValues, 0.0f);
    overlay->timerCallback();
    readoutsShown (false);
    EXPECT_TRUE (overlay->clipResetButton->isVisible());

    setSetting (Setting::ShowMeterValues, 1.0f);
    overlay->timerCallback();
    readoutsShown (true);
}

// The hold area is there while there is a hold to reset: the hold needle, or the RMS meter's
// peak hold even with HOLD off.
TEST_F (OverlayFixture, HoldAreaFollowsHoldNeedleOrRms)
{
    const struct
    {
        bool hold;
        int type;
        bool shown;
    } cases[] = { { true, meterTypeVU, true },   { false, meterTypeVU, false }, { false, meterTypeDIN, false },
                  { false, meterTypeRMS, true }, { true, meterTypeRMS, true },  { true, meterTypeDIN, true } };

    setSetting (Setting::ShowHoldNeedle, 1.0f);
    auto overlay = make (0, 1.0f);
    juce::Component parent;
    parent.setSize (overlay->getWidth(), overlay->getHeight());
    parent.addAndMakeVisible (*overlay);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "hold " << c.hold << " type " << c.type);
        setSetting (Setting::ShowHoldNeedle, c.hold ? 1.0f : 0.0f);
        processor.meterType = c.type;
        overlay->timerCallback();
        EXPECT_EQ (overlay->holdResetButton->isVisible(), c.shown);
        EXPECT_STREQ (name (clickAt (*overlay, 280, 100)), name (c.shown ? Request::hold : Request::none));
    }
}

// Meter 0's settings area: hidden in the meters-only view with HideAll, shown without it;
// outside the meters-only view it keeps whatever state it had.
TEST_F (OverlayFixture, SettingsAreaVisibility)
{
    // Each row: the view after the previous one (rows run in order), the visibility then.
    const struct
    {
        bool metersOnly, hideAll, shown;
    } steps[] = {
        { false, false, true }, { false, true, true },   // normal view: HideAll does nothing
        { true, true, false },                           // meters-only with HideAll: hidden
        { false, true, false }, { false, false, false }, // leaving the view keeps it hidden
        { true, false, true },                           // meters-only without HideAll: shown
        { false, true, true },                           // leaving keeps it shown
        { true, true, false },  { true, false, true },
    };

    auto overlay = make (0, 1.0f);
    auto meter1 = make (1, 1.0f);
    for (const auto& s : steps)
    {
        SCOPED_TRACE (testing::Message() << "meters-only " << s.metersOnly << " HideAll " << s.hideAll);
        setSetting (Setting::ShowMetersOnly, s.metersOnly ? 1.0f : 0.0f);
        setSetting (Setting::HideAll, s.hideAll ? 1.0f : 0.0f);
        overlay->timerCallback();
        meter1->timerCallback(); // has no settings area: nothing to do, nothing to crash
        EXPECT_EQ (overlay->settingsButton->isVisible(), s.shown);
    }
}

// LED set 1 for the vector skins 4-7, set 0 for the image skins; 80 % LED opacity for "woody"
// and "neon"; the meter colours of the skin in the look-and-feel and the readouts.
TEST_F (OverlayFixture, SkinSetsLedArtworkOpacityAndColours)
{
    auto overlay = make (0, 1.0f);
    for (int skin = 0; skin < 8; ++skin)
    {
        SCOPED_TRACE (skin);
        overlay->setSkin (skin);
        EXPECT_EQ (overlay->getSkin(), skin);
        const int set = skin >= 4 ? 1 : 0;
        auto& led = *overlay->clipPeakLed;
        EXPECT_EQ (led.offLayer.getImage(), getLedImage (set, 0));
        EXPECT_EQ (led.peakLayer.getImage(), getLedImage (set, 1));
        EXPECT_EQ (led.glowLayer.getImage(), getLedImage (set, 2));
        EXPECT_EQ (led.clipLayer.getImage(), getLedImage (set, 3));
        EXPECT_FLOAT_EQ (led.getAlpha(), skin == 2 || skin == 3 ? 0.8f : 1.0f);

        const auto& lf = overlay->lookAndFeelVUTop;
        EXPECT_EQ (lf.findColour (juce::ProgressBar::backgroundColourId), skinPalette[(size_t) skin]);
        EXPECT_EQ (lf.findColour (juce::ProgressBar::foregroundColourId), skinPaletteDark[(size_t) skin]);
        EXPECT_EQ (lf.findColour (juce::Label::textColourId), skinInkColours[(size_t) skin]);
        EXPECT_EQ (lf.findColour (juce::Label::textWhenEditingColourId), skinRedColours[(size_t) skin]);
        EXPECT_EQ (lf.findColour (juce::TextButton::textColourOffId), skinInkColours[(size_t) skin]);
        EXPECT_EQ (lf.findColour (juce::TextButton::buttonColourId), juce::Colour (0x00000000));
        EXPECT_EQ (lf.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0x00000000));
        for (auto* readout : { overlay->valueReadout.get(), overlay->peakReadout.get() })
        {
            EXPECT_EQ (readout->normalColour, skinInkColours[(size_t) skin]);
            EXPECT_EQ (readout->alertColour, skinRedColours[(size_t) skin]);
        }
    }
}

// A skin change recolours the readouts at once, by their own rule: above the red threshold of
// the meter type (0 dB, or RmsRedThreshold for RMS) in the alert colour, else the normal one.
TEST_F (OverlayFixture, SkinChangeRecoloursTheReadoutsAtOnce)
{
    const struct
    {
        int type;
        float redThreshold;
        double valueDb; // of the value readout's source (VU/DIN add 3.9225 dB)
        bool alert;
    } cases[] = {
        { meterTypeVU, 0.0f, -10.0, false }, // -6.1
        { meterTypeVU, 0.0f, -3.0, true },   // +0.9
        { meterTypeRMS, 4.0f, 2.0, false },  // 2.0 under a threshold of 4
        { meterTypeRMS, 4.0f, 5.0, true },      { meterTypeRMS, 0.0f, 1.0, true },
        { meterTypeDIN, 0.0f, -1000.0, false }, // silence: "-inf"
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "type " << c.type << " value " << c.valueDb);
        setSetting (Setting::RmsRedThreshold, c.redThreshold);
        processor.meterType = c.type;
        processor.valueReadout[0] = c.valueDb < -900.0 ? 0.0 : std::pow (10.0, c.valueDb / 20.0);
        auto overlay = make (0, 1.0f);
        overlay->timerCallback();
        overlay->valueReadout->timerCallback();
        overlay->setSkin (5);
        const auto shown = overlay->valueReadout->label.findColour (juce::Label::textColourId);
        EXPECT_EQ (shown, c.alert ? skinRedColours[5] : skinInkColours[5]);
    }
}

// The readouts take a changed RmsRedThreshold at the next tick.
TEST_F (OverlayFixture, RedThresholdReachesTheReadouts)
{
    setSetting (Setting::RmsRedThreshold, 0.0f);
    auto overlay = make (0, 1.0f);
    EXPECT_DOUBLE_EQ (overlay->valueReadout->alertThreshold, 0.0);
    setSetting (Setting::RmsRedThreshold, 4.0f);
    overlay->timerCallback();
    EXPECT_DOUBLE_EQ (overlay->valueReadout->alertThreshold, 4.0);
    EXPECT_DOUBLE_EQ (overlay->peakReadout->alertThreshold, 4.0);
}

// In the panel nothing lies over the overlays' click areas: at the centre of each, the area itself
// takes the mouse, in the dual view at "100%" and in the meters-only view.
TEST_F (OverlayFixture, AreasAreOnTopInThePanel)
{
    setSetting (Setting::ShowDualMeters, 1.0f);
    setSetting (Setting::ShowMeterValues, 1.0f);
    setSetting (Setting::ShowHoldNeedle, 1.0f);
    for (const bool metersOnly : { false, true })
    {
        SCOPED_TRACE (metersOnly ? "meters-only" : "dual");
        setSetting (Setting::ShowMetersOnly, metersOnly ? 1.0f : 0.0f);
        float scale = 0.44f;
        MainComponent panel (processor, &scale);
        panel.setSize (juce::roundToInt (1312 * scale), juce::roundToInt (694 * scale));
        panel.setVisible (true);
        panel.resized();
        for (auto& overlay : panel.meterOverlays)
            overlay->timerCallback();
        for (auto& overlay : panel.meterOverlays)
        {
            std::vector<juce::Button*> areas { overlay->holdResetButton.get(), overlay->clipResetButton.get(),
                                               overlay->readoutResetButtons[0].get(),
                                               overlay->readoutResetButtons[1].get() };
            if (overlay->settingsButton != nullptr)
                areas.push_back (overlay->settingsButton.get());
            for (auto* area : areas)
            {
                const auto centre = panel.getLocalPoint (area, area->getLocalBounds().getCentre());
                EXPECT_EQ (panel.getComponentAt (centre), area) << area->getTooltip();
            }
        }
    }
}
