#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's combo box: centred fixed text, no keyboard focus (every key goes to the parent),
// the popup opens on the left mouse-down itself, and a right click steps to the next item
// (with Alt to the previous one), wrapping round; listeners hear of a step asynchronously.
class ComboBox_Orvandell : public juce::ComboBox
{
public:
    explicit ComboBox_Orvandell (const juce::String& newName = {});

    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }

    // The right-click step: +1 or -1 by item index; from nothing selected the first or last item.
    void stepSelection (int direction);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBox_Orvandell)
};
