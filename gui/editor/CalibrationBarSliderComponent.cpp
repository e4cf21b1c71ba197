#include "gui/editor/CalibrationBarSliderComponent.h"

CalibrationBarSliderComponent::CalibrationBarSliderComponent (Processor* p) : processor (p)
{
    juce::ignoreUnused (processor);
}
