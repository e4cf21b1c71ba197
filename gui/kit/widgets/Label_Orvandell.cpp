/*
 * Sets up the standard label: centred, edited on a single click, edits kept on lost focus,
 * image-buffered.
 */
#include "gui/kit/widgets/Label_Orvandell.h"

Label_Orvandell::Label_Orvandell (const juce::String& text, const juce::String& newName)
    : juce::Label (newName, text)
{
    setJustificationType (juce::Justification::centred);
    setEditable (true, true, false);
    setKeyboardType (juce::TextInputTarget::decimalKeyboard);
    setBufferedToImage (true);
}
