#pragma once

#include "gui/kit/widgets/Label_Orvandell.h"
#include "gui/kit/widgets/WidgetBinding.h"

// A label bound to a string. Decimal commas become full stops on every change of the text,
// whoever made it: a comma typed by the user, or one in a string written from outside, which is
// then rewritten too.
class Label_String : public Label_Orvandell, public WidgetBinding<StringSource>
{
public:
    explicit Label_String (juce::String* target);

protected:
    // The user's edit is stored at once, so that a tick between the edit and the text-change
    // notification cannot put the old string back.
    void textWasEdited() override { storeText(); }

private:
    // One message-loop turn after any text change, a pull's too: the echo of a pull writes only
    // when it has commas to replace, so it cannot put an old string over a newer one.
    void valueChanged (juce::Value&) override
    {
        if (changedSinceSync() || getText().containsChar (','))
            storeText();
    }
    void storeText();
    juce::String shownValue() override { return getText(); }
    void showValue (const juce::String& text) override { setText (text, juce::dontSendNotification); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Label_String)
};
