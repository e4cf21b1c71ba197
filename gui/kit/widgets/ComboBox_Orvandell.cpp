/*
 * Sets up a combo box with fixed, centred text and no keyboard focus. It replaces the mouse-down
 * handling: a left click opens the popup, and a right click steps through the items with
 * wrap-around. Every step notifies listeners asynchronously.
 */
#include "gui/kit/widgets/ComboBox_Orvandell.h"

ComboBox_Orvandell::ComboBox_Orvandell (const juce::String& newName)
    : juce::ComboBox (newName)
{
    setBufferedToImage (true);
    setEditableText (false);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setJustificationType (juce::Justification::centred);
    setScrollWheelEnabled (true);
}

void ComboBox_Orvandell::mouseDown (const juce::MouseEvent& e)
{
    // The base mouse handling is not called, so a middle click does nothing.
    if (e.mods.isLeftButtonDown())
        showPopup();
    else if (e.mods.isRightButtonDown())
        stepSelection (e.mods.isAltDown() ? -1 : 1);
}

void ComboBox_Orvandell::stepSelection (int direction)
{
    const auto count = getNumItems();
    if (count == 0)
    {
        // With no items, the selection is cleared (id 0), and listeners still hear of it.
        setSelectedId (0, juce::sendNotificationAsync);
        return;
    }

    const auto index = getSelectedItemIndex();
    int next = 0;
    if (direction > 0)
        next = (index < 0 || index >= count - 1) ? 0 : index + 1;
    else
        next = (index <= 0 || index >= count) ? count - 1 : index - 1;

    setSelectedId (getItemId (next), juce::sendNotificationAsync);
}
