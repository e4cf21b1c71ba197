#pragma once

#include "gui/kit/widgets/BoundToggle.h"

// A toggling triangle. `direction` in turns: 0 points right, increasing clockwise. With
// flipWhenOn it points the other way while on. Colour: Label::textColourId.
class ArrowButton_Orvandell : public juce::Button
{
public:
    ArrowButton_Orvandell (float direction, const juce::String& buttonName);

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    bool flipWhenOn = true;
    float direction = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrowButton_Orvandell)
};

// An arrow bound to a setting switch, named after the setting; as ToggleButton_Param.
class ArrowButton_Param : public BoundToggle<ArrowButton_Orvandell, SettingSwitchSource>
{
public:
    ArrowButton_Param (float turns, cParam* param, bool silent)
        : BoundToggle (SettingSwitchSource{param, silent}, turns, param->getName (256))
    {
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrowButton_Param)
};
