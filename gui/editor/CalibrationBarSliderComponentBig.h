#pragma once

#include "gui/editor/CalibrationBarSliderComponent.h"

#include <memory>

class Processor;

// Stand-in for the titled reference-level bar of the main panel: the "CAL" caption above an
// unbound bar. Takes its bounds and its enabled state.
class CalibrationBarSliderComponentBig : public juce::Component
{
public:
    explicit CalibrationBarSliderComponentBig (Processor* processor);

    void resized () override;

private:
    std::unique_ptr<CalibrationBarSliderComponent> bar;
    std::unique_ptr<juce::Label> title;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CalibrationBarSliderComponentBig)
};
