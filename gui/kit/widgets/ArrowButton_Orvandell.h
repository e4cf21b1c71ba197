#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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
