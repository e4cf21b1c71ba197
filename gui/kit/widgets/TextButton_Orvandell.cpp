/*
 * Makes the toggling text button. A click flips its state, and neither clicks nor keys give it
 * focus. The factory returns a new one.
 */
#include "gui/kit/widgets/TextButton_Orvandell.h"

namespace
{
void makeToggleWithoutFocus (juce::Button& button)
{
    button.setClickingTogglesState (true);
    button.setWantsKeyboardFocus (false);
    button.setMouseClickGrabsKeyboardFocus (false);
}
} // namespace

TextButton_Orvandell::TextButton_Orvandell()
    : juce::TextButton ({}, {})
{
    makeToggleWithoutFocus (*this);
}

std::unique_ptr<TextButton_Orvandell> makeTextButtonOrvandell()
{
    return std::make_unique<TextButton_Orvandell>();
}
