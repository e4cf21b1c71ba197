/*
 * Binds the label to a string and writes edits back with commas replaced, so "1,5" becomes "1.5"
 * both on screen and in the target.
 */
#include "gui/kit/widgets/Label_String.h"

Label_String::Label_String (juce::String* target)
    : Label_Orvandell (*target, {}),
      WidgetBinding<StringSource> (StringSource { target })
{
    startPolling();
    pull();
}

void Label_String::storeText()
{
    const auto text = getText().replaceCharacters (",", ".");
    setText (text, juce::dontSendNotification);
    push (text);
}
