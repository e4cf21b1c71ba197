#pragma once

#include "gui/kit/LookAndFeelOrvandell.h"

// The preset button and its menu: a button that is nothing but its text, the preset name, and a
// menu coloured like the skin's buttons (the colours come from the browser on every skin change).
class LookAndFeelPresetBrowser : public LookAndFeelOrvandell
{
public:
    LookAndFeelPresetBrowser() = default;

    // No background at all: the browser's box shows behind the button.
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}

    // The name in the base font at half the button's height, centred on one line; the same in
    // every state.
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelPresetBrowser)
};
