/*
 * Builds a new text box for a slider, copying the slider's current text-box colours into the label
 * and text-editor colour IDs.
 */
#include "gui/kit/SliderLabelComp1.h"

SliderLabelComp1* SliderLabelComp1::createFor (juce::Slider& slider)
{
    const auto style = slider.getSliderStyle();
    // Bar sliders print their value over the bar, so the label gets a transparent background
    // instead of the slider's text-box background.
    const auto isBar = style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);
    const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);

    // Returned as a raw pointer; the caller owns it.
    auto* label = new SliderLabelComp1();
    label->setJustificationType (juce::Justification::centred);
    label->setKeyboardType (juce::TextInputTarget::decimalKeyboard);
    label->setColour (juce::Label::textColourId, textColour);
    label->setColour (juce::Label::backgroundColourId,
                      isBar ? juce::Colours::transparentBlack
                            : slider.findColour (juce::Slider::textBoxBackgroundColourId));
    label->setColour (juce::Label::outlineColourId, outline);
    label->setColour (juce::TextEditor::textColourId, textColour);
    label->setColour (juce::TextEditor::outlineColourId, outline);
    label->setColour (juce::TextEditor::highlightColourId, slider.findColour (juce::Slider::textBoxHighlightColourId));
    return label;
}
