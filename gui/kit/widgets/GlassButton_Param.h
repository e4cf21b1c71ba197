#pragma once

#include "gui/kit/widgets/BoundToggle.h"
#include "gui/kit/widgets/GlassButton.h"

// A glass button bound to a host switch (on from 0.5 up), named after it. A click assigns the
// new state to the parameter, which tells the host; no change gesture.
class GlassButton_Param : public BoundToggle<GlassButton, HostSwitchSource>
{
public:
    explicit GlassButton_Param (juce::AudioParameterBool* param)
        : BoundToggle (HostSwitchSource { param }, param->getName (256))
    {
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlassButton_Param)
};
