/*
 * Makes the tick box flip on a click and take no keyboard focus from clicks or keys.
 */
#include "gui/kit/widgets/ToggleButton_Orvandell.h"

ToggleButton_Orvandell::ToggleButton_Orvandell (const juce::String& buttonText)
    : juce::ToggleButton (buttonText)
{
    setClickingTogglesState (true);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}
