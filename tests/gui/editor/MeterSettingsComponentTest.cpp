/*
 * Tests the meter settings page against a real Processor: its table of 31 children, which controls
 * each meter type, VU mode and "inf" switch leaves visible, the settings its sliders, toggles and
 * box write, the outside changes its timer pulls in, and how each type renders. Each test opens a
 * page over the fixture's processor, which lives in a scoped user home. Clicks and construction
 * post asynchronous messages, so the message loop is run after them. Toggle states, the mode box
 * and slider values follow the processor only once timerCallback has run, so tests call it by hand
 * rather than wait for the timer.
 */
#include "TestSupport.h"
#include "gui/GuiTestSupport.h"

#include "engine/Processor.h"
#include "gui/editor/MeterSettingsComponent.h"
#include "gui/kit/widgets/ComboBox_Orvandell.h"
#include "gui/kit/widgets/ToggleButton_Orvandell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using Page = MeterSettingsComponent;

namespace
{
// Writes a setting in plain units straight to the processor's parameter, without the page, the way
// a change from outside the page reaches it; the page sees it only on its next timer tick.
void setSetting (Processor& p, int index, float plain)
{
    p.settingParams[static_cast<size_t> (index)]->setPlainValue (plain);
}

// Gathers the indices of the visible children; the indices are the page's own control constants,
// since the first test checks that child order matches them.
std::set<int> visibleChildren (const Page& page)
{
    std::set<int> visible;
    for (int i = 0; i < Page::numChildren; ++i)
        if (page.getChildComponent (i)->isVisible())
            visible.insert (i);
    return visible;
}

juce::Slider& sliderAt (Page& page, int index)
{
    // Callers pass only slider indices from the page's constants, so the cast yields a slider to
    // dereference.
    return *dynamic_cast<juce::Slider*> (page.getChildComponent (index));
}

juce::Button& buttonAt (Page& page, int index)
{
    // Callers pass only button indices: the three type buttons, the toggles and "close".
    return *dynamic_cast<juce::Button*> (page.getChildComponent (index));
}

// A click as the mouse gives it: through the button's own click handling (toggling, radio group).
void click (Page& page, int index)
{
    // JUCE's triggerClick acts asynchronously, so the click's effect (toggle, radio group, the
    // page's listener) only lands while the message loop runs.
    buttonAt (page, index).triggerClick();
    qarn::test::runMessageLoopFor (5);
}

struct Fixture : public ::testing::Test
{
    // Declared before the processor, so it is built first and destroyed last, around the
    // processor's whole life.
    qarn::test::ScopedUserHome home;
    Processor processor;

    // Each call builds a fresh page on the same processor, so state left by an earlier page in the
    // same test carries over through the processor only.
    std::unique_ptr<Page> open()
    {
        auto page = std::make_unique<Page> (&processor);
        // The page must be showing: its timer does not pull processor values into a hidden page,
        // as the last step of the outside-changes test shows.
        page->setVisible (true);
        qarn::test::runMessageLoopFor (5); // the construction's asynchronous value notifications
        return page;
    }
};
using MeterSettingsPage = Fixture;
} // namespace

TEST_F (MeterSettingsPage, BuildsItsThirtyOneChildrenInIndexOrder)
{
    const auto page = open();
    EXPECT_EQ (page->getWidth(), 450);
    EXPECT_EQ (page->getHeight(), 330);
    ASSERT_EQ (page->getNumChildComponents(), 31);

    struct Row
    {
        int index;
        const char* text; // button, label or toggle text; "" for sliders and the box
        int setting;      // the slider's setting, or -1
        double minimum, maximum, step;
        juce::Rectangle<int> bounds;
    };
    // The page's table: texts, settings, ranges and places.
    const Row rows[] {
        { 0, "VU", -1, 0, 0, 0, { 17, 48, 44, 24 } },
        { 1, "DIN", -1, 0, 0, 0, { 62, 48, 44, 24 } },
        { 2, "RMS", -1, 0, 0, 0, { 107, 48, 44, 24 } },
        { 3, "VU-mode:", -1, 0, 0, 0, { 22, 81, 95, 24 } },
        { 4, "", -1, 0, 0, 0, { 110, 82, 80, 24 } },
        { 5, "", Setting::RiseVU, 150, 1500, 1, { 29, 136, 64, 24 } },
        { 6, "", Setting::RiseDIN, 0, 300, 1, { 29, 136, 64, 24 } },
        { 7, "", Setting::FallVU, 150, 1500, 1, { 121, 136, 64, 24 } },
        { 8, "", Setting::FallDIN, 200, 3600, 1, { 121, 136, 64, 24 } },
        { 9, "INTEGRATION ms", -1, 0, 0, 0, { 16, 112, 110, 24 } },
        { 10, "RISE ms", -1, 0, 0, 0, { 16, 112, 90, 24 } },
        { 11, "FALLBACK ms", -1, 0, 0, 0, { 107, 112, 90, 24 } },
        { 12, "(-24dB)", -1, 0, 0, 0, { 193, 115, 60, 20 } },
        { 13, "OVERSHOOT %", -1, 0, 0, 0, { 198, 112, 90, 24 } },
        { 14, "", Setting::Overshoot, 1, 10, 0.1, { 210, 136, 64, 24 } },
        { 15, "RMS WINDOW", -1, 0, 0, 0, { 16, 112, 90, 24 } },
        { 16, "", Setting::RmsWindow, 150, 3000, 1, { 29, 136, 64, 24 } },
        { 17, "RED THRESH.", -1, 0, 0, 0, { 107, 112, 90, 24 } },
        { 18, "", Setting::RmsRedThreshold, -21, 4, 1, { 121, 136, 64, 24 } },
        { 19, "COMFORT (dB)", -1, 0, 0, 0, { 198, 112, 90, 24 } },
        { 20, "", Setting::RmsComfortZone, 0, 21, 1, { 210, 136, 64, 24 } },
        { 21, "analog behavior", -1, 0, 0, 0, { 24, 82, 124, 24 } },
        { 22, "", Setting::LEDpeakLevel, -24, 0, 0.1, { 29, 248, 64, 24 } },
        { 23, "", Setting::LEDclipLevel, -12, 0, 0.01, { 121, 248, 64, 24 } },
        { 24, "", Setting::LEDclipHoldTime, 0.1, 10, 0.1, { 210, 249, 64, 24 } },
        { 25, "inf", -1, 0, 0, 0, { 222, 280, 48, 24 } },
        { 26, "", Setting::VUholdTime, 0.1, 10, 0.1, { 314, 76, 64, 24 } },
        { 27, "inf", -1, 0, 0, 0, { 381, 76, 48, 24 } },
        { 28, "", Setting::ReadoutHoldTime, 0.1, 10, 0.1, { 313, 200, 64, 24 } },
        { 29, "inf", -1, 0, 0, 0, { 383, 203, 48, 24 } },
        { 30, "close", -1, 0, 0, 0, { 306, 252, 130, 60 } },
    };

    // Controls that share bounds are stacked and shown one at a time by type: the VU and DIN rise
    // sliders, the VU and DIN fall sliders, and the integration, rise and RMS window headings.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.index);
        auto* child = page->getChildComponent (row.index);
        // getControl must hand out the same component as the child at that index, so the two
        // lookups can be used interchangeably.
        EXPECT_EQ (child, page->getControl (row.index));
        EXPECT_EQ (child->getBounds(), row.bounds);
        if (auto* label = dynamic_cast<juce::Label*> (child))
        {
            EXPECT_EQ (label->getText(), row.text);
            EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (0xffd3d3d3));
            EXPECT_FALSE (label->isEditable());
        }
        else if (auto* button = dynamic_cast<juce::Button*> (child))
        {
            EXPECT_EQ (button->getButtonText(), row.text);
            // Only text buttons and the readout's plain "inf" toggle may take keyboard focus; any
            // other button that wants focus fails this check.
            EXPECT_FALSE (button->getWantsKeyboardFocus() && dynamic_cast<juce::TextButton*> (child) == nullptr
                          && row.index != Page::toggleReadoutHoldTimeInf);
        }
        else if (auto* slider = dynamic_cast<juce::Slider*> (child))
        {
            EXPECT_EQ (slider->getSliderStyle(), juce::Slider::LinearBar);
            EXPECT_NEAR (slider->getMinimum(), row.minimum, 1e-6);
            EXPECT_NEAR (slider->getMaximum(), row.maximum, 1e-6);
            EXPECT_DOUBLE_EQ (slider->getInterval(), row.step);
            // Each slider starts at its setting's current value in the processor, with no tick
            // needed.
            EXPECT_NEAR (slider->getValue(), processor.setting (row.setting), 1e-6);
        }
        else
        {
            auto* box = dynamic_cast<juce::ComboBox*> (child);
            ASSERT_NE (box, nullptr);
            EXPECT_EQ (box->getNumItems(), 3);
            EXPECT_EQ (box->getItemText (0), "QARN 1");
            EXPECT_EQ (box->getItemText (1), "QARN 2");
            EXPECT_EQ (box->getItemText (2), "ideal");
            EXPECT_EQ (box->getItemId (2), 3);
            // The box is filled but left unselected; the first timerCallback selects the item for
            // the processor's VU mode.
            EXPECT_EQ (box->getSelectedId(), 0); // no selection before the first tick
        }
    }

    // The kit's styled box and toggles; the readout's "inf" is a plain toggle.
    EXPECT_NE (dynamic_cast<ComboBox_Orvandell*> (page->getChildComponent (Page::comboVuMode)), nullptr);
    for (const auto i : { Page::toggleRmsAnalog, Page::toggleLedClipHoldInf, Page::toggleVuHoldTimeInf })
        EXPECT_NE (dynamic_cast<ToggleButton_Orvandell*> (page->getChildComponent (i)), nullptr) << i;
    EXPECT_EQ (dynamic_cast<ToggleButton_Orvandell*> (page->getChildComponent (Page::toggleReadoutHoldTimeInf)),
               nullptr);

    // The meter-type buttons form one radio group; the processor's type is on.
    for (const auto i : { 0, 1, 2 })
    {
        // All three type buttons share radio group 1234, so turning one on turns the others off;
        // with a fresh processor only the VU button (index 0) is on.
        EXPECT_EQ (buttonAt (*page, i).getRadioGroupId(), 1234);
        EXPECT_EQ (buttonAt (*page, i).getToggleState(), i == 0);
    }
}

TEST_F (MeterSettingsPage, ShowsTheControlsOfTheTypeModeAndInfSwitches)
{
    // Always there: the type buttons, the LED sliders and the hold and readout controls.
    const std::set<int> common { 0, 1, 2, 22, 23, 24, 25, 26, 27, 28, 29, 30 };
    struct Case
    {
        const char* name;
        int meterType;
        float vuMode;
        bool clipInf, holdInf, readoutInf;
        // Keyed by meter type first: only type 0 reads the VU mode, so DIN in ideal mode shows the
        // same set as DIN.
        std::set<int> shown; // besides the common ones and less the hidden time sliders
    };
    // Out-of-range types fall to the nearest end: 7 shows the RMS set and -3 the VU set. VU ideal
    // swaps the rise and fallback headings (10, 11) and the fall slider (7) for the integration
    // heading (9).
    const Case cases[] {
        { "VU QARN 1", 0, 0, false, false, false, { 3, 4, 5, 7, 10, 11, 13, 14 } },
        { "VU QARN 2", 0, 1, false, false, false, { 3, 4, 5, 7, 10, 11, 13, 14 } },
        { "VU ideal", 0, 2, false, false, false, { 3, 4, 5, 9, 13, 14 } },
        { "DIN", 1, 1, false, false, false, { 6, 8, 10, 11, 12 } },
        { "DIN in ideal mode", 1, 2, false, false, false, { 6, 8, 10, 11, 12 } },
        { "RMS", 2, 1, false, false, false, { 15, 16, 17, 18, 19, 20, 21 } },
        { "type above the range", 7, 1, false, false, false, { 15, 16, 17, 18, 19, 20, 21 } },
        { "type below the range", -3, 1, false, false, false, { 3, 4, 5, 7, 10, 11, 13, 14 } },
        { "clip hold inf", 1, 1, true, false, false, { 6, 8, 10, 11, 12 } },
        { "hold needle inf", 1, 1, false, true, false, { 6, 8, 10, 11, 12 } },
        { "readout inf", 2, 1, false, false, true, { 15, 16, 17, 18, 19, 20, 21 } },
        { "all inf", 0, 0, true, true, true, { 3, 4, 5, 7, 10, 11, 13, 14 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Set before open, since the page reads the type when it is built.
        processor.meterType = c.meterType;
        setSetting (processor, Setting::VUmode, c.vuMode);
        setSetting (processor, Setting::LEDclipHoldInf, c.clipInf ? 1.0f : 0.0f);
        setSetting (processor, Setting::VUholdTimeInf, c.holdInf ? 1.0f : 0.0f);
        setSetting (processor, Setting::ReadoutHoldTimeInf, c.readoutInf ? 1.0f : 0.0f);

        auto expected = common;
        expected.insert (c.shown.begin(), c.shown.end());

        auto page = open();
        // Before the first tick the "inf" toggles are not read yet: every time slider shows.
        EXPECT_EQ (visibleChildren (*page), expected);

        // The tick reads the three "inf" settings; each one that is on hides its time slider, and
        // the rest of the set is unchanged.
        page->timerCallback();
        if (c.clipInf)
            expected.erase (Page::sliderLedClipHoldTime);
        if (c.holdInf)
            expected.erase (Page::sliderVuHoldTime);
        if (c.readoutInf)
            expected.erase (Page::sliderReadoutHoldTime);
        EXPECT_EQ (visibleChildren (*page), expected);
    }
}

TEST_F (MeterSettingsPage, TypeButtonsSwitchTheMeterLiveAndClosingGivesItBack)
{
    // The type at open is what the page gives back when it is destroyed, even after buttons
    // changed it live.
    processor.meterType = meterTypeDIN;
    {
        auto page = open();
        EXPECT_TRUE (buttonAt (*page, Page::buttonDIN).getToggleState());

        // Choosing a type writes it to the processor at once and reshows the controls for it: the
        // RMS window appears and the DIN fall slider goes.
        click (*page, Page::buttonRMS);
        EXPECT_EQ (processor.meterType.load(), meterTypeRMS);
        EXPECT_TRUE (buttonAt (*page, Page::buttonRMS).getToggleState());
        EXPECT_FALSE (buttonAt (*page, Page::buttonDIN).getToggleState());
        EXPECT_TRUE (page->getChildComponent (Page::sliderRmsWindow)->isVisible());
        EXPECT_FALSE (page->getChildComponent (Page::sliderFallDIN)->isVisible());

        click (*page, Page::buttonVU);
        EXPECT_EQ (processor.meterType.load(), meterTypeVU);
        EXPECT_TRUE (page->getChildComponent (Page::sliderOvershoot)->isVisible());

        // "close" outside a dialog has no window to leave: nothing happens to the page.
        click (*page, Page::buttonClose);
        EXPECT_EQ (processor.meterType.load(), meterTypeVU);
    }
    // The page has gone out of scope; its destruction put the type back to DIN, undoing both live
    // switches.
    EXPECT_EQ (processor.meterType.load(), meterTypeDIN);

    // Other edits stay.
    {
        auto page = open();
        // A synchronous notification makes the slider's listener write the setting before the page
        // is destroyed; unlike the type, the value is not undone.
        sliderAt (*page, Page::sliderFallDIN).setValue (2400.0, juce::sendNotificationSync);
    }
    EXPECT_EQ (processor.setting (Setting::FallDIN), 2400.0f);
}

TEST_F (MeterSettingsPage, SlidersAndSwitchesWriteTheirSettings)
{
    auto page = open();

    struct Move
    {
        int slider;
        double value;
        int setting;
        float expected;
    };
    // The sliders' steps: whole ms and dB, tenths of % and s, hundredths of dB for the clip level.
    const Move moves[] {
        { Page::sliderRiseVU, 777.4, Setting::RiseVU, 777.0f },
        { Page::sliderFallVU, 151.0, Setting::FallVU, 151.0f },
        { Page::sliderRiseDIN, 12.6, Setting::RiseDIN, 13.0f },
        { Page::sliderFallDIN, 3600.0, Setting::FallDIN, 3600.0f },
        { Page::sliderOvershoot, 4.44, Setting::Overshoot, 4.4f },
        { Page::sliderRmsWindow, 300.0, Setting::RmsWindow, 300.0f },
        { Page::sliderRedThreshold, -7.2, Setting::RmsRedThreshold, -7.0f },
        { Page::sliderComfortZone, 21.0, Setting::RmsComfortZone, 21.0f },
        { Page::sliderLedPeakLevel, -12.34, Setting::LEDpeakLevel, -12.3f },
        { Page::sliderLedClipLevel, -3.274, Setting::LEDclipLevel, -3.27f },
        { Page::sliderLedClipLevel, -0.006, Setting::LEDclipLevel, -0.01f },
        { Page::sliderLedClipLevel, -11.996, Setting::LEDclipLevel, -12.0f },
        { Page::sliderLedClipHoldTime, 9.96, Setting::LEDclipHoldTime, 10.0f },
        { Page::sliderVuHoldTime, 0.1, Setting::VUholdTime, 0.1f },
        { Page::sliderReadoutHoldTime, 2.5, Setting::ReadoutHoldTime, 2.5f },
    };
    for (const auto& m : moves)
    {
        SCOPED_TRACE (juce::String (m.slider) + " <- " + juce::String (m.value));
        sliderAt (*page, m.slider).setValue (m.value, juce::sendNotificationSync);
        // The tolerance covers a float setting that holds a decimal step, such as 4.4, only to
        // about seven digits.
        EXPECT_NEAR (processor.setting (m.setting), m.expected, 1e-5);
    }

    // Dragging the clip-level bar across its width: every value written lies on the 0.01 dB grid.
    auto& clip = sliderAt (*page, Page::sliderLedClipLevel);
    std::set<int> hundredths;
    for (int i = 0; i <= 200; ++i)
    {
        // 201 points from -12 to 0 in steps of 0.06, each pushed 0.0037 off the grid. The first,
        // -11.9963, snaps back to -12.0; the last, 0.0037, is clamped to 0.
        clip.setValue (-12.0 + 12.0 * i / 200.0 + 0.0037, juce::sendNotificationSync);
        const auto v = (double) processor.setting (Setting::LEDclipLevel);
        // A value on the 0.01 grid times 100 lies within float error of a whole number.
        EXPECT_NEAR (v * 100.0, std::round (v * 100.0), 1e-3) << v;
        EXPECT_GE (v, -12.0);
        EXPECT_LE (v, 0.0);
        hundredths.insert ((int) std::lround (v * 100.0));
    }
    // A 0.1 grid holds at most 121 values from -12 to 0, so more than 150 distinct hundredths
    // shows the finer step took effect.
    EXPECT_GT (hundredths.size(), 150u); // finer than tenths

    // The "inf" switches write 1 and 0 and hide and show their time slider.
    struct Inf
    {
        int toggle, slider, setting;
    };
    for (const auto& inf :
         { Inf { Page::toggleVuHoldTimeInf, Page::sliderVuHoldTime, Setting::VUholdTimeInf },
           Inf { Page::toggleLedClipHoldInf, Page::sliderLedClipHoldTime, Setting::LEDclipHoldInf },
           Inf { Page::toggleReadoutHoldTimeInf, Page::sliderReadoutHoldTime, Setting::ReadoutHoldTimeInf } })
    {
        SCOPED_TRACE (inf.toggle);
        // The first click turns the toggle on from its initial off, since each pass starts and
        // ends with the setting at 0.
        click (*page, inf.toggle);
        EXPECT_EQ (processor.setting (inf.setting), 1.0f);
        EXPECT_FALSE (page->getChildComponent (inf.slider)->isVisible());
        click (*page, inf.toggle);
        EXPECT_EQ (processor.setting (inf.setting), 0.0f);
        EXPECT_TRUE (page->getChildComponent (inf.slider)->isVisible());
    }

    // "analog behavior".
    processor.meterType = meterTypeRMS;
    page->updateControlVisibility();
    const auto analogWasOn = processor.settingOn (Setting::RMSanalog);
    // The tick brings the toggle in line with the stored setting, so the click flips the real
    // value rather than a stale toggle state.
    page->timerCallback();
    click (*page, Page::toggleRmsAnalog);
    EXPECT_EQ (processor.settingOn (Setting::RMSanalog), ! analogWasOn);
}

TEST_F (MeterSettingsPage, VuModeBoxWritesTheModeAndSwapsTheCaptions)
{
    auto page = open();
    // The tick selects the box item for the processor's mode, and the message loop delivers the
    // asynchronous change that follows.
    page->timerCallback();
    qarn::test::runMessageLoopFor (5);
    auto& box = *dynamic_cast<juce::ComboBox*> (page->getChildComponent (Page::comboVuMode));
    EXPECT_EQ (box.getSelectedItemIndex(), 1); // the default "QARN 2"

    // Item id minus one is the mode written: id 3 becomes mode 2, and the VU controls are reshown
    // at once, without waiting for a tick.
    box.setSelectedId (3, juce::sendNotificationSync); // "ideal"
    EXPECT_EQ (processor.setting (Setting::VUmode), 2.0f);
    EXPECT_TRUE (page->getChildComponent (Page::labelIntegration)->isVisible());
    EXPECT_TRUE (page->getChildComponent (Page::sliderRiseVU)->isVisible());
    for (const auto hidden : { Page::labelRise, Page::labelFallback, Page::sliderFallVU })
        EXPECT_FALSE (page->getChildComponent (hidden)->isVisible()) << hidden;

    box.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (processor.setting (Setting::VUmode), 0.0f);
    EXPECT_FALSE (page->getChildComponent (Page::labelIntegration)->isVisible());
    EXPECT_TRUE (page->getChildComponent (Page::sliderFallVU)->isVisible());

    // Nothing selected writes -1, which the setting takes as its lowest mode.
    setSetting (processor, Setting::VUmode, 2.0f);
    // Clearing the selection gives id 0, so -1 is written and the parameter's range clamps it to
    // mode 0.
    box.setSelectedId (0, juce::sendNotificationSync);
    EXPECT_EQ (processor.setting (Setting::VUmode), 0.0f);
}

TEST_F (MeterSettingsPage, OutsideChangesReachEverySliderButRiseAndFallWithinATick)
{
    auto page = open();
    // Kept apart from the loop's snapshot so the final check on RiseVU does not rest on the map.
    const auto riseVU = sliderAt (*page, Page::sliderRiseVU).getValue();

    struct Outside
    {
        int setting;
        float value;
        int slider; // -1: not pulled
    };
    const Outside changes[] {
        { Setting::RmsWindow, 1200.0f, Page::sliderRmsWindow },
        { Setting::RmsRedThreshold, -9.0f, Page::sliderRedThreshold },
        { Setting::RmsComfortZone, 5.0f, Page::sliderComfortZone },
        { Setting::Overshoot, 7.5f, Page::sliderOvershoot },
        { Setting::LEDpeakLevel, -20.5f, Page::sliderLedPeakLevel },
        { Setting::LEDclipLevel, -1.25f, Page::sliderLedClipLevel },
        { Setting::LEDclipHoldTime, 3.3f, Page::sliderLedClipHoldTime },
        { Setting::VUholdTime, 8.8f, Page::sliderVuHoldTime },
        { Setting::ReadoutHoldTime, 0.7f, Page::sliderReadoutHoldTime },
        { Setting::RiseVU, 1400.0f, Page::sliderRiseVU },
        { Setting::FallVU, 1300.0f, Page::sliderFallVU },
        { Setting::RiseDIN, 250.0f, Page::sliderRiseDIN },
        { Setting::FallDIN, 900.0f, Page::sliderFallDIN },
    };
    // Slider values from before the outside writes, for the four rise and fall sliders, which the
    // tick must leave alone.
    std::map<int, double> before;
    for (const auto& c : changes)
        before[c.slider] = sliderAt (*page, c.slider).getValue();
    for (const auto& c : changes)
        setSetting (processor, c.setting, c.value);
    // Outside changes to the switches and the mode, which the tick must also bring into the
    // toggles, the box and the visibility.
    setSetting (processor, Setting::VUholdTimeInf, 1.0f);
    setSetting (processor, Setting::RMSanalog, 0.0f);
    setSetting (processor, Setting::VUmode, 2.0f);

    // The timer runs every 100 ms: one tick, then the asynchronous notifications write the values
    // back. The tick is run by hand, so a busy machine cannot make it late.
    EXPECT_EQ (page->getTimerInterval(), 100);
    page->timerCallback();
    qarn::test::runMessageLoopFor (5);

    for (const auto& c : changes)
    {
        SCOPED_TRACE (c.setting);
        const bool riseOrFall = c.setting == Setting::RiseVU || c.setting == Setting::FallVU
                                || c.setting == Setting::RiseDIN || c.setting == Setting::FallDIN;
        if (riseOrFall)
        {
            // Rise and fall sliders are not pulled by the timer, so they keep the value they had
            // before the outside write.
            EXPECT_EQ (sliderAt (*page, c.slider).getValue(), before[c.slider]);
        }
        else
        {
            EXPECT_NEAR (sliderAt (*page, c.slider).getValue(), c.value, 1e-5);
        }
        // Nothing crossed: each setting still holds what was set from outside (the write-back
        // of a slider may land on its own grid, a float step away).
        EXPECT_NEAR (processor.setting (c.setting), c.value, 1e-5);
    }
    EXPECT_EQ (sliderAt (*page, Page::sliderRiseVU).getValue(), riseVU);
    EXPECT_TRUE (buttonAt (*page, Page::toggleVuHoldTimeInf).getToggleState());
    // The pulled "inf" state hides the hold slider in the same tick that sets the toggle.
    EXPECT_FALSE (page->getChildComponent (Page::sliderVuHoldTime)->isVisible());
    EXPECT_FALSE (buttonAt (*page, Page::toggleRmsAnalog).getToggleState());
    EXPECT_EQ (dynamic_cast<juce::ComboBox*> (page->getChildComponent (Page::comboVuMode))->getSelectedItemIndex(), 2);
    // Mode 2 pulled into the box also switches the VU controls to ideal, showing the integration
    // heading, and the mode stays 2.
    EXPECT_TRUE (page->getChildComponent (Page::labelIntegration)->isVisible());
    EXPECT_EQ (processor.setting (Setting::VUmode), 2.0f);

    // A page that is not showing does not pull.
    page->setVisible (false);
    // 700 reaches the processor, but the hidden page's tick leaves the slider at the 1200 it
    // pulled earlier.
    setSetting (processor, Setting::RmsWindow, 700.0f);
    page->timerCallback();
    EXPECT_EQ (sliderAt (*page, Page::sliderRmsWindow).getValue(), 1200.0);
}

TEST_F (MeterSettingsPage, DrawsEveryTypeLegibly)
{
    qarn::test::ContactSheet sheet (3);
    // Indexing the captions by type assumes the types are 0, 1 and 2, as the visibility cases use
    // them for VU, DIN and RMS.
    for (const auto type : { meterTypeVU, meterTypeDIN, meterTypeRMS })
    {
        processor.meterType = type;
        auto page = open();
        page->timerCallback();
        qarn::test::runMessageLoopFor (5);
        // Rendered at scale 2, so every page coordinate checked below is doubled.
        const auto image = qarn::test::renderComponent (*page, 2.0f);
        sheet.add (image, juce::StringArray { "VU", "DIN", "RMS" }[type]);

        // The frames in their grey and the headings in orange, where the page puts them.
        EXPECT_EQ (image.getPixelAt (2 * 13 + 1, 2 * 90), juce::Colour (0xffd5d5d5));
        // Counts exact-orange pixels in the heading area, page x 27 to 136 and y 21 to 51; more
        // than 50 shows a heading is drawn there in that colour.
        int orange = 0;
        for (int x = 2 * 27; x < 2 * 136; ++x)
            for (int y = 2 * 21; y < 2 * 51; ++y)
                orange += image.getPixelAt (x, y) == juce::Colour (0xffff9700) ? 1 : 0;
        EXPECT_GT (orange, 50);
    }
    // An extra VU render in ideal mode for the sheet only; no pixel is checked in it.
    processor.meterType = meterTypeVU;
    setSetting (processor, Setting::VUmode, 2.0f);
    {
        auto page = open();
        page->timerCallback();
        sheet.add (qarn::test::renderComponent (*page, 2.0f), "VU ideal");
    }
    // Written once all four renders are added, under a fixed name.
    sheet.write ("meter-settings-page");
}
