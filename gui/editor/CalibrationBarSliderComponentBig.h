#pragma once

#include "gui/editor/CalibrationBarSliderComponent.h"

#include <memory>

class Processor;
class Label_Orvandell;

// The reference-level bar of the main panel with its "CAL" title above it, shaped like the
// panel's titled selectors.
class CalibrationBarSliderComponentBig : public juce::Component
{
public:
    explicit CalibrationBarSliderComponentBig (Processor* processor);
    ~CalibrationBarSliderComponentBig() override;

    void resized() override;

    Processor* processor;
    std::unique_ptr<CalibrationBarSliderComponent> bar;
    std::unique_ptr<Label_Orvandell> title;
    float titleScale = 1.0f; // height / 94, the reference height

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CalibrationBarSliderComponentBig)
};
