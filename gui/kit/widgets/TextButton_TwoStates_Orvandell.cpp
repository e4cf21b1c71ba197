/*
 * Paints a toggling button as a faint white rounded highlight under the mouse and the text for the
 * current toggle state.
 */
#include "gui/kit/widgets/TextButton_TwoStates_Orvandell.h"

namespace
{
constexpr juce::uint32 hoverWhite = 0x19ffffff;
} // namespace

TextButton_TwoStates_Orvandell::TextButton_TwoStates_Orvandell (const juce::String& buttonName)
    : juce::TextButton (buttonName)
{
    setBufferedToImage (true);
    setClickingTogglesState (true);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void TextButton_TwoStates_Orvandell::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto bounds = getLocalBounds();
    if (highlighted)
    {
        g.setColour (juce::Colour (hoverWhite));
        // The corner radius is a fifth of the shorter side, for example 6 px on a 60 x 30 button.
        g.fillRoundedRectangle (bounds.toFloat(), (float) juce::jmin (getWidth(), getHeight()) * 0.2f);
    }

    // The text is as tall as the button and is fitted into at most two lines.
    font.setHeight ((float) getHeight());
    g.setFont (font);
    g.setColour (findColour (juce::TextButton::textColourOffId));
    g.drawFittedText (getToggleState() ? onText : offText, bounds, juce::Justification::centred, 2);
}
