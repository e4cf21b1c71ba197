#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A toggling button that shows one of two texts ("ON"/"OFF" until the owner changes them) as tall
// as the button, in the off-text colour in both states.
class TextButton_TwoStates_Orvandell : public juce::TextButton
{
public:
    explicit TextButton_TwoStates_Orvandell (const juce::String& buttonName = {});

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::String onText { "ON" }, offText { "OFF" };
    juce::Font font { 18.0f }; // its height follows the button on every paint

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButton_TwoStates_Orvandell)
};
