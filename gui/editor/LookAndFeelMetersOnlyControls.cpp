/*
 * Sets up the meters-only controls' look: rounded label corners, combo box text that fills the
 * whole box, and a slider text box made as SliderLabelComp3. That text box has a transparent
 * background and outline and takes its text colour from the slider.
 */
#include "gui/editor/LookAndFeelMetersOnlyControls.h"

namespace
{
constexpr juce::uint32 transparent = 0x00000000;
constexpr juce::uint32 editorOutline = 0xff000000;
constexpr juce::uint32 editorHighlight = 0xffff7f50;
} // namespace

LookAndFeelMetersOnlyControls::LookAndFeelMetersOnlyControls()
{
    setLabelCornerFactor (0.2f);
}

void LookAndFeelMetersOnlyControls::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label covers the entire box, so no space is kept for an arrow.
    label.setBounds (0, 0, box.getWidth(), box.getHeight());
}

juce::Label* LookAndFeelMetersOnlyControls::createSliderTextBox (juce::Slider& slider)
{
    // The colour is read from the slider at the moment the box is made.
    const auto text = slider.findColour (juce::Slider::textBoxTextColourId);

    auto* label = new SliderLabelComp3();
    label->setJustificationType (juce::Justification::centred);
    label->setKeyboardType (juce::TextInputTarget::decimalKeyboard);
    label->setColour (juce::Label::textColourId, text);
    label->setColour (juce::TextEditor::textColourId, text);
    label->setColour (juce::Label::outlineColourId, juce::Colour (transparent));
    label->setColour (juce::TextEditor::backgroundColourId, juce::Colour (transparent));
    label->setColour (juce::TextEditor::outlineColourId, juce::Colour (editorOutline));
    label->setColour (juce::TextEditor::highlightColourId, juce::Colour (editorHighlight));
    return label;
}
