#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's tick-box toggle: drawn by the look-and-feel, no keyboard focus.
class ToggleButton_Orvandell : public juce::ToggleButton
{
public:
    explicit ToggleButton_Orvandell (const juce::String& buttonText = {});

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleButton_Orvandell)
};
