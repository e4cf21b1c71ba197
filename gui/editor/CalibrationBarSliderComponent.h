#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Processor;

// Stand-in for the bound reference-level bar: takes its bounds and its enabled state.
class CalibrationBarSliderComponent : public juce::Component
{
public:
    explicit CalibrationBarSliderComponent (Processor* processor);

private:
    Processor* processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CalibrationBarSliderComponent)
};
