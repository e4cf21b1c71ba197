#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's label: centred, editable on a click (a lost focus keeps the edit), decimal
// keyboard, buffered to an image. Captions switch editing off again and set their justification.
class Label_Orvandell : public juce::Label
{
public:
    explicit Label_Orvandell (const juce::String& text = {}, const juce::String& newName = {});

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Label_Orvandell)
};
