#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// A toggling text button without focus, drawn by the look-and-feel. Without text it is a click
// area that shows only a faint highlight under the mouse.
class TextButton_Orvandell : public juce::TextButton
{
public:
    TextButton_Orvandell();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextButton_Orvandell)
};

std::unique_ptr<TextButton_Orvandell> makeTextButtonOrvandell();
