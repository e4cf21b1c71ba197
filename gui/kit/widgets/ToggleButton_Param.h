#pragma once

#include "gui/kit/widgets/BoundToggle.h"
#include "gui/kit/widgets/ToggleButton_Orvandell.h"

// A toggle bound to a setting switch (on above one half). A click sets the setting to its
// maximum or minimum; unless silent, the setting's listeners hear of it too.
class ToggleButton_Param : public BoundToggle<ToggleButton_Orvandell, SettingSwitchSource>
{
public:
    ToggleButton_Param (const juce::String& buttonText, cParam* param, bool silent)
        : BoundToggle (SettingSwitchSource { param, silent }, buttonText)
    {
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleButton_Param)
};
