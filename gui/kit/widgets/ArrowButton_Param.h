#pragma once

#include "gui/kit/widgets/ArrowButton_Orvandell.h"
#include "gui/kit/widgets/BoundToggle.h"

// An arrow bound to a setting switch, named after the setting; as ToggleButton_Param.
class ArrowButton_Param : public BoundToggle<ArrowButton_Orvandell, SettingSwitchSource>
{
public:
    ArrowButton_Param (float turns, cParam* param, bool silent)
        : BoundToggle (SettingSwitchSource { param, silent }, turns, param->getName (256))
    {
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ArrowButton_Param)
};
