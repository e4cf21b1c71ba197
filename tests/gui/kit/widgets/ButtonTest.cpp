#include "WidgetTestSupport.h"

#include "gui/kit/widgets/ArrowButton_Orvandell.h"
#include "gui/kit/widgets/ArrowButton_Param.h"
#include "gui/kit/widgets/GlassButton_Param.h"
#include "gui/kit/widgets/RadioButton_Int.h"
#include "gui/kit/widgets/RotaryIndicatorComponent.h"
#include "gui/kit/widgets/TextButton_Orvandell.h"
#include "gui/kit/widgets/TextButton_TwoStates_Orvandell.h"
#include "gui/kit/widgets/ToggleButton_Param.h"

#include <gtest/gtest.h>

using namespace qarn::test;

namespace
{
bool inkAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha() > 128;
}
} // namespace

// A 40 x 40 arrow spans 30 x 20 pixels around the centre. Pointing up its tip is at the top
// middle and its base along the bottom; toggled on (flipWhenOn) the other way round.
TEST (ArrowButton_Orvandell, PointsByDirectionAndFlipsWhenOn)
{
    const struct
    {
        float direction;
        bool on;
        juce::Point<int> inside, outside; // near the base's ends and the tip's side
    } cases[] = {
        { 0.75f, false, { 8, 28 }, { 8, 12 } }, // up: wide at the bottom
        { 0.75f, true, { 8, 12 }, { 8, 28 } },  // down: wide at the top
        { 0.5f, false, { 33, 12 }, { 7, 12 } }, // left: wide at the right
        { 0.5f, true, { 7, 12 }, { 33, 12 } },  // right: wide at the left
        { 0.0f, false, { 7, 12 }, { 33, 12 } }, // right
        { 0.25f, false, { 8, 12 }, { 8, 28 } }, // down
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.direction) + (c.on ? " on" : " off"));
        ArrowButton_Orvandell arrow (c.direction, "arrow");
        arrow.setColour (juce::Label::textColourId, juce::Colours::red);
        arrow.setSize (40, 40);
        arrow.setToggleState (c.on, juce::dontSendNotification);
        const auto image = renderComponent (arrow);
        EXPECT_TRUE (inkAt (image, c.inside.x, c.inside.y));
        EXPECT_FALSE (inkAt (image, c.outside.x, c.outside.y));
        EXPECT_TRUE (inkAt (image, 20, 20)); // the middle is always inside
        EXPECT_FALSE (inkAt (image, 2, 2));  // scaled to 0.75 x 0.5 of the button
    }

    // Without flipWhenOn the state does not turn it.
    ArrowButton_Orvandell arrow (0.75f, "arrow");
    arrow.flipWhenOn = false;
    arrow.setColour (juce::Label::textColourId, juce::Colours::red);
    arrow.setSize (40, 40);
    arrow.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (inkAt (renderComponent (arrow), 8, 28));
}

// The text is as tall as the button and keeps the off colour in both states.
TEST (TextButton_TwoStates_Orvandell, TextAsTallAsTheButtonInTheOffColour)
{
    TextButton_TwoStates_Orvandell button ("b");
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::red);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::lime);
    button.setSize (300, 60);
    EXPECT_TRUE (button.getClickingTogglesState());
    EXPECT_FALSE (button.getWantsKeyboardFocus());

    for (bool on : { false, true })
    {
        button.setToggleState (on, juce::dontSendNotification);
        const auto image = renderComponent (button);
        const auto ink = inkBounds (image, isReddish);
        EXPECT_GT (ink.getHeight(), 36); // capitals of a 60-pixel font
        EXPECT_TRUE (inkBounds (image, isGreenish).isEmpty());
    }
}

TEST (TextButton_Orvandell, IsAnEmptyTogglingClickArea)
{
    auto button = makeTextButtonOrvandell();
    ASSERT_NE (button, nullptr);
    EXPECT_TRUE (button->getButtonText().isEmpty());
    EXPECT_TRUE (button->getName().isEmpty());
    EXPECT_TRUE (button->getClickingTogglesState());
    EXPECT_FALSE (button->getWantsKeyboardFocus());
}

// A setting exactly at one half shows off; a host switch exactly at one half shows on.
TEST (SwitchBindings, HalfwayValuesFollowTheirRules)
{
    cParam setting;
    setting.initFloat (0.0f, "half", 0.0f, 1.0f, 1, "", 1.0f);
    setting.setPlainValue (0.5f);
    ToggleButton_Param toggle ("t", &setting, true);
    EXPECT_FALSE (toggle.getToggleState());
    ArrowButton_Param arrow (0.0f, &setting, true);
    EXPECT_FALSE (arrow.getToggleState());
    EXPECT_EQ (arrow.getName(), "half");

    juce::AudioParameterBool link ("Link", "Link", false);
    static_cast<juce::AudioProcessorParameter&> (link).setValue (0.5f);
    GlassButton_Param glass (&link);
    EXPECT_TRUE (glass.getToggleState());
    EXPECT_EQ (glass.mainText, "Link");
}

TEST (RadioButton_Int, LaysOutRowsOfSquareButtonsUnderTheTitle)
{
    RelaxedAtomic<int32_t> index { 0 };
    RadioButton_Int three (&index, 3, "DISPLAY", { "M", "LR", "MS" });
    EXPECT_EQ (three.getBounds(), juce::Rectangle<int> (0, 0, 95, 100));
    EXPECT_EQ (three.titleLabel.getBounds(), juce::Rectangle<int> (0, 0, 95, 35));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (three.buttons[i]->getBounds(), juce::Rectangle<int> (31 * i, 31, 31, 31));
        EXPECT_EQ (three.buttons[i]->getRadioGroupId(), 4444);
        EXPECT_FLOAT_EQ (three.buttons[i]->fontFactor, 0.35f);
    }
    EXPECT_EQ (three.buttons[1]->mainText, "LR");
    EXPECT_FALSE (three.buttons[0]->getToggleState()); // no pull before the first tick

    RadioButton_Int two (&index, 2, "DISPLAY", { "LR" }); // fewer texts than buttons
    EXPECT_EQ (two.buttons[0]->getBounds(), juce::Rectangle<int> (0, 29, 47, 47));
    EXPECT_EQ (two.buttons[1]->getBounds(), juce::Rectangle<int> (47, 29, 47, 47));
    EXPECT_TRUE (two.buttons[1]->mainText.isEmpty());

    // An index outside the row changes no button.
    index = 1;
    three.pull();
    index = 7;
    three.pull();
    index = -1;
    three.pull();
    EXPECT_TRUE (three.buttons[1]->getToggleState());
    EXPECT_FALSE (three.buttons[0]->getToggleState());
    EXPECT_FALSE (three.buttons[2]->getToggleState());

    three.setGlassType (4);
    for (auto* b : three.buttons)
        EXPECT_EQ (b->shape, glassShapeEmbossed);
}

// A click on any button of the row, the first and the last included, writes that button's index.
TEST (RadioButton_Int, ClickOnEveryButtonWritesItsIndex)
{
    for (const int count : { 2, 3 })
        for (int clicked = 0; clicked < count; ++clicked)
        {
            SCOPED_TRACE (testing::Message() << count << " buttons, click on " << clicked);
            RelaxedAtomic<int32_t> index { (clicked + 1) % count };
            RadioButton_Int row (&index, count, "DISPLAY", { "M", "LR", "MS" });
            row.pull();
            ASSERT_FALSE (row.buttons[clicked]->getToggleState());
            row.buttons[clicked]->triggerClick(); // delivered by the message loop
            ASSERT_TRUE (runMessageLoopUntil ([&] { return row.buttons[clicked]->getToggleState(); }));
            EXPECT_EQ (index.load(), clicked);
        }
}

// Value 0.5 puts the glow just left of straight above the centre; 0 and 1 lie below the middle.
TEST (RotaryIndicatorComponent, GlowsAtTheValuesAngle)
{
    auto indicator = makeRotaryIndicatorComponent();
    EXPECT_EQ (indicator->colour, juce::Colour (0xffff0000));
    indicator->setSize (200, 200);
    const struct
    {
        float value;
        juce::Rectangle<int> area; // where the glow's centre must lie
    } cases[] = { { 0.5f, { 80, 10, 20, 40 } }, { 0.0f, { 20, 100, 60, 60 } }, { 1.0f, { 120, 100, 60, 60 } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        indicator->value = c.value;
        const auto image = renderComponent (*indicator);
        const auto glow = inkBounds (image, [] (juce::Colour p) { return p.getAlpha() > 20; });
        ASSERT_FALSE (glow.isEmpty());
        EXPECT_TRUE (c.area.contains (glow.getCentre())) << glow.toString();
        EXPECT_LT (glow.getWidth(), 40);
    }
}
