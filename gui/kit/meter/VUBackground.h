#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The plain face behind a meter's scales: flat, or a radial gradient brightest at the middle of
// the bottom edge when the two face colours differ. Both colours come from the look-and-feel at
// every paint: ProgressBar::backgroundColourId (centre) and ProgressBar::foregroundColourId (edge).
class VUBackground : public juce::Component
{
public:
    VUBackground() = default;

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUBackground)
};
