#include "MeterTestSupport.h"

#include "gui/GuiTestSupport.h"
#include "engine/Processor.h"
#include "engine/SharedStaticData.h"
#include "gui/kit/SkinMeterColours.h"
#include "gui/kit/meter/VUneedleComponent.h"
#include "gui/kit/meter/VuComponent.h"
#include "gui/kit/widgets/GlassButton.h"
#include "gui/kit/widgets/Label_Orvandell.h"

#include <gtest/gtest.h>

using namespace qarn::test;

namespace
{
void setSetting (Processor& p, int index, float value)
{
    p.settingParams[(size_t) index]->setPlainValue (value);
}

// A meter unit at the reference size inside a parent, skin applied as the editor applies it.
struct UnitFixture
{
    Processor processor;
    juce::Component parent;
    std::unique_ptr<VuComponent> unit;

    explicit UnitFixture (int meterIndex = 0, int meterType = 0, int skin = 0)
    {
        processor.meterType = meterType;
        unit = std::make_unique<VuComponent> (processor, meterIndex);
        parent.setSize (700, 400);
        parent.addAndMakeVisible (*unit);
        unit->setBounds (0, 0, 594, 296);
        unit->setSkin (skin);
    }

    // One tick of the unit's timer, then one of the holder's: a setting reaches the layers.
    void tick()
    {
        unit->timerCallback();
        unit->getScaleHolder().timerCallback();
    }
};

int coverage (const juce::Image& image)
{
    return countInk (image, image.getBounds(), 8);
}
} // namespace

// At 594 wide the unit draws at the reference size.
TEST (VuComponent, ReferenceLayout)
{
    UnitFixture f;
    auto& holder = f.unit->getScaleHolder();
    EXPECT_EQ (holder.getBounds(), juce::Rectangle<int> (29, 26, 534, 283));
    EXPECT_EQ (holder.mainLayer->getBounds(), juce::Rectangle<int> (0, 0, 534, 286));
    EXPECT_EQ (holder.accentLayer->getBounds(), juce::Rectangle<int> (0, 0, 534, 286));
    EXPECT_FLOAT_EQ (holder.mainLayer->scale, 0.661f);
    EXPECT_FLOAT_EQ (f.unit->getNameLabel().getFont().getHeight(), 25.0f);
    EXPECT_EQ (f.unit->getNameLabel().getBounds(), juce::Rectangle<int> (10, 27, 5 * 37, 37));
    EXPECT_EQ (f.unit->getBackground().getBounds(), juce::Rectangle<int> (0, 0, 594, 296));
    ASSERT_NE (f.unit->getSettingsButton(), nullptr);
    EXPECT_EQ (f.unit->getSettingsButton()->getBounds(), juce::Rectangle<int> (16, 24, 50, 50));
    EXPECT_EQ (f.unit->getNameLabel().getText(), "Orvandell");
    EXPECT_NEAR (f.unit->getNameLabel().getAlpha(), 0.5f, 0.01f); // kept as a byte

    // Half the size: every length rounded on its own.
    f.unit->setBounds (0, 0, 297, 148);
    EXPECT_EQ (holder.getBounds(), juce::Rectangle<int> (14, 13, 267, 142)); // 14.5 and 141.5 round to even
    EXPECT_FLOAT_EQ (holder.mainLayer->scale, 0.3305f);
    EXPECT_EQ (holder.mainLayer->getBounds(), juce::Rectangle<int> (0, 0, 267, 143));
}

// The skin's colours reach the face, the scale layers and the button through the unit.
TEST (VuComponent, SkinColoursReachEveryChild)
{
    for (int skin = 0; skin < 8; ++skin)
    {
        UnitFixture f (0, 0, skin);
        const auto& lf = f.unit->getLookAndFeelVU();
        EXPECT_EQ (lf.findColour (juce::ProgressBar::backgroundColourId), skinPalette[(size_t) skin]);
        EXPECT_EQ (lf.findColour (juce::ProgressBar::foregroundColourId), skinPaletteDark[(size_t) skin]);
        EXPECT_EQ (lf.findColour (juce::Label::textColourId), skinInkColours[(size_t) skin]);
        EXPECT_EQ (lf.findColour (juce::Label::textWhenEditingColourId), skinRedColours[(size_t) skin]);
        EXPECT_EQ (lf.findColour (juce::TextButton::buttonColourId), juce::Colour (0x00000000));
        EXPECT_EQ (f.unit->getSettingsButton()->findColour (juce::TextButton::buttonOnColourId),
                   skinInkColours[(size_t) skin]);
        EXPECT_EQ (f.unit->getNameLabel().findColour (juce::Label::textColourId), skinInkColours[(size_t) skin]);

        const auto image = renderComponent (*f.unit);
        // A corner of the face well away from every mark shows the face colour.
        EXPECT_LE (
            colourDistance (image.getPixelAt (590, 5), skin == 2 ? skinPaletteDark[2] : skinPalette[(size_t) skin]),
            skin == 2 ? 40 : 0)
            << "skin " << skin;
    }
}

// Only the neon skin lets its scale glow.
TEST (VuComponent, NeonScaleGlows)
{
    for (const auto skin : { 3, 0 })
    {
        UnitFixture f (0, 0, skin);
        auto& holder = f.unit->getScaleHolder();
        const auto withSkinShadows = coverage (renderComponent (holder));
        holder.setLayerShadows (false, 1.0f);
        holder.repaint();
        const auto withoutShadows = coverage (renderComponent (holder));
        if (skin == 3)
            EXPECT_GT (withSkinShadows, withoutShadows * 13 / 10) << "a glow widens every mark";
        else
            EXPECT_EQ (withSkinShadows, withoutShadows);
    }
}

// A changed RMS setting reaches the layers within two timer periods, the meter type within one.
TEST (VuComponent, SettingsReachTheScaleThroughTheTimers)
{
    UnitFixture f (0, 2);
    auto& holder = f.unit->getScaleHolder();
    int previous = holder.mainLayer->rmsCompensation;
    for (const auto offset : { 3, 4, 0, 2 })
    {
        setSetting (f.processor, Setting::RmsOffset, (float) offset);
        f.unit->timerCallback();
        EXPECT_EQ (holder.rmsCompensation, offset);
        EXPECT_EQ (holder.mainLayer->rmsCompensation, previous) << "not before the holder's own tick";
        holder.timerCallback();
        EXPECT_EQ (holder.mainLayer->rmsCompensation, offset);
        EXPECT_EQ (holder.accentLayer->rmsCompensation, offset);
        previous = offset;
    }

    setSetting (f.processor, Setting::RmsRedThreshold, -6.4f);
    setSetting (f.processor, Setting::RmsComfortZone, 3.6f);
    f.tick();
    EXPECT_EQ (holder.mainLayer->redThreshold, -6);
    EXPECT_EQ (holder.accentLayer->comfortZone, 4);

    f.processor.meterType = 1;
    holder.timerCallback();
    EXPECT_EQ (holder.mainLayer->meterType, 1);
    EXPECT_EQ (holder.accentLayer->meterType, 1);
}

// The real timers carry a compensation to the printed text.
TEST (VuComponent, CompensationTextAppearsWithinTwoTicks)
{
    UnitFixture f (0, 2);
    const juce::Rectangle<int> textArea (29 + 179, 26 + 210, 171, 20); // box (271, 318, 260, 30) × 0.661
    const auto before = countInk (renderComponent (f.unit->getScaleHolder()), textArea.translated (-29, -26), 100);
    EXPECT_EQ (before, 0) << "compensation 0 until the timers ran";

    setSetting (f.processor, Setting::RmsOffset, 3.0f);
    runMessageLoopFor (450); // two 100 ms periods, with room for a loaded machine
    const auto after = countInk (renderComponent (f.unit->getScaleHolder()), textArea.translated (-29, -26), 100);
    EXPECT_GT (after, 0);
}

TEST (VuComponent, SecondMeterHasNoWrench)
{
    UnitFixture f (1);
    EXPECT_EQ (f.unit->getSettingsButton(), nullptr);
    setSetting (f.processor, Setting::ShowMetersOnly, 1.0f);
    setSetting (f.processor, Setting::HideAll, 1.0f);
    f.tick();
    f.unit->setSkin (5);
    EXPECT_TRUE (f.unit->getNameLabel().isVisible());
}

// The name shows exactly in the meters-only view without controls; the wrench, once hidden
// there, stays hidden until that view comes back with its controls.
TEST (VuComponent, NameAndWrenchVisibility)
{
    UnitFixture f (0);
    auto& label = f.unit->getNameLabel();
    auto& button = *f.unit->getSettingsButton();
    EXPECT_FALSE (label.isVisible());
    EXPECT_TRUE (button.isVisible());

    const struct
    {
        bool metersOnly, hideAll, labelShown, buttonShown;
    } steps[] = {
        { true, true, true, false },  { false, true, false, false }, { false, false, false, false },
        { true, false, false, true }, { true, true, true, false },   { true, false, false, true },
        { false, true, false, true },
    };
    int step = 0;
    for (const auto& s : steps)
    {
        setSetting (f.processor, Setting::ShowMetersOnly, s.metersOnly ? 1.0f : 0.0f);
        setSetting (f.processor, Setting::HideAll, s.hideAll ? 1.0f : 0.0f);
        f.unit->timerCallback();
        EXPECT_EQ (label.isVisible(), s.labelShown) << "step " << step;
        EXPECT_EQ (button.isVisible(), s.buttonShown) << "step " << step;
        ++step;
    }

    // A skin change applies the label rule at once.
    setSetting (f.processor, Setting::ShowMetersOnly, 1.0f);
    setSetting (f.processor, Setting::HideAll, 1.0f);
    f.unit->setSkin (4);
    EXPECT_TRUE (label.isVisible());
}

// Needle updates never repaint the scales, the holder, the face or the unit; timer ticks with
// nothing changed repaint nothing either.
TEST (VuComponent, NeedleUpdatesRepaintNoScale)
{
    UnitFixture f (0, 2);
    f.tick();
    auto needle = makeVUneedleComponent();
    f.parent.addAndMakeVisible (*needle);
    needle->setBounds (63, 74, 460, 229);
    needle->buildNeedlePath();

    auto& holder = f.unit->getScaleHolder();
    RepaintCounter* counters[] = { &installRepaintCounter (*f.unit), &installRepaintCounter (holder),
                                   &installRepaintCounter (*holder.mainLayer),
                                   &installRepaintCounter (*holder.accentLayer),
                                   &installRepaintCounter (f.unit->getBackground()) };
    auto& needleCounter = installRepaintCounter (*needle);
    for (auto* c : counters)
        c->reset(); // installing repaints once
    needleCounter.reset();

    for (int i = 0; i < 100; ++i)
    {
        needle->setNeedlePosition (0.1f + (float) i * 0.008f); // inside the end stops
        if (i % 4 == 0)
            f.tick();
    }
    for (auto* c : counters)
        EXPECT_EQ (c->requests, 0);
    EXPECT_EQ (needleCounter.requests, 100);
}
