#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Processor;

// Stand-in for the per-meter overlay of clip/peak LED, readouts and reset areas: a transparent
// layer that takes its bounds, its visibility, layout requests and the skin.
class VuTopControlsComponent : public juce::Component
{
public:
    VuTopControlsComponent (Processor& processor, int meterIndex);

    void setSkin (int skinIndex);
    void updateVisibility () {}

    int getSkin () const noexcept { return skin; }

private:
    Processor& processor;
    int meterIndex;
    int skin = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuTopControlsComponent)
};
