#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A small soft glow that marks a knob position around the knob: value 0 to 1 over the sweep.
// The owner writes value and colour directly (and repaints).
class RotaryIndicatorComponent : public juce::Component
{
public:
    RotaryIndicatorComponent();

    void paint (juce::Graphics&) override;

    float value = 0.0f;
    juce::Colour colour { 0xffff0000 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotaryIndicatorComponent)
};

std::unique_ptr<RotaryIndicatorComponent> makeRotaryIndicatorComponent();
