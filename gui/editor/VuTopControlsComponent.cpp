#include "gui/editor/VuTopControlsComponent.h"

VuTopControlsComponent::VuTopControlsComponent (Processor& p, int index) : processor (p), meterIndex (index)
{
    juce::ignoreUnused (processor, meterIndex);
    setInterceptsMouseClicks (false, false);
}

void VuTopControlsComponent::setSkin (int skinIndex)
{
    skin = skinIndex;
}
