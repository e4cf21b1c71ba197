/*
 * Draws the instance label itself and caps the length of its editor's text. paint fills any
 * visible background, set to alpha 128 when disabled, draws the text at 80 % of the label height
 * unless an editor is open, and ends with a one-pixel frame in every case.
 */
#include "gui/kit/widgets/Label_Instance.h"

#include "engine/StateAttributes.h"

juce::TextEditor* Label_Instance::createEditorComponent()
{
    auto* textEditor = Label_String::createEditorComponent();
    // The cap applies to typed and pasted text alike.
    textEditor->setInputRestrictions (StateAttributes::maxTextLength);
    return textEditor;
}

void Label_Instance::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    const auto enabled = isEnabled();
    const auto background = findColour (juce::Label::backgroundColourId);
    if (! background.isTransparent())
    {
        g.setColour (enabled ? background : background.withAlpha ((juce::uint8) 128));
        g.fillRect (bounds);
    }

    if (! isBeingEdited())
    {
        const auto alpha = enabled ? 1.0f : 0.5f;
        auto textFont = getFont();
        // The font follows the label, so a 30 px label draws 24 px text.
        textFont.setHeight (0.8f * (float) getHeight());
        g.setColour (findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (textFont);
        const auto area = getBorderSize().subtractedFrom (bounds).translated (-1, -1);
        // Takes as many lines of this height as fit, and at least one. A 24 px area with 24 px
        // text gives one line.
        g.drawFittedText (getText(), area, getJustificationType(),
                          juce::jmax (1, (int) ((float) area.getHeight() / textFont.getHeight())),
                          getMinimumHorizontalScale());
        // The outline takes the text's alpha. While the label is being edited, it is set to full
        // alpha only when the label is enabled.
        g.setColour (findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (enabled)
    {
        g.setColour (findColour (juce::Label::outlineColourId));
    }

    g.drawRect (bounds, 1);
}
