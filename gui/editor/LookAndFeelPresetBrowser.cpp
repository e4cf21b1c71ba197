/*
 * Draws only a preset button's text: the base font at half the button's height, in the off text
 * colour, centred on one line.
 */
#include "gui/editor/LookAndFeelPresetBrowser.h"

void LookAndFeelPresetBrowser::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    auto textFont = getFont();
    textFont.setHeight (0.5f * static_cast<float> (button.getHeight()));
    g.setFont (textFont);
    g.setColour (button.findColour (juce::TextButton::textColourOffId));
    g.drawFittedText (button.getButtonText(), 0, 0, button.getWidth(), button.getHeight(), juce::Justification::centred,
                      1);
}
