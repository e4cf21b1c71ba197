/*
 * A flatter look-and-feel that builds on LookAndFeelOrvandell. Its constructor applies its own
 * colour table, and its overrides draw combo boxes as solid pills that fill the whole box, draw
 * labels as rounded fills whose text stays visible while editing, and give slider text-box editors
 * the slider's colours.
 */
#include "gui/kit/LookAndFeelOrvandellSettings.h"

#include "gui/kit/LookAndFeelOrvandell.h"
#include "gui/kit/SliderLabelComp1.h"

namespace
{
struct ColourEntry
{
    // Declared again here because each anonymous namespace belongs to its own translation unit, so
    // this struct does not clash with the one in the base file.
    int id;
    juce::uint32 argb;
};

constexpr juce::uint32 transparent = 0x00000000;

// Label::backgroundColourId is set transparent here, so the rounded fill in drawLabel shows
// nothing unless a label sets its own colour.
constexpr ColourEntry settingsColours[] {
    { juce::ComboBox::backgroundColourId, transparent },   { juce::ComboBox::outlineColourId, transparent },
    { juce::ComboBox::buttonColourId, transparent },       { juce::ComboBox::arrowColourId, transparent },
    { juce::TextEditor::backgroundColourId, transparent }, { juce::TextEditor::focusedOutlineColourId, transparent },
    { juce::Slider::thumbColourId, 0xff282828 },           { juce::Label::backgroundColourId, transparent },
    { juce::Slider::textBoxTextColourId, 0xffc7c7c7 },     { juce::Slider::textBoxBackgroundColourId, 0xff3f3f3f },
    { juce::Slider::textBoxOutlineColourId, 0xffd28829 },  { juce::Slider::textBoxHighlightColourId, 0xffc7c7c7 },
    { juce::TextButton::buttonOnColourId, 0xfff5f5f5 },    { juce::TextButton::buttonColourId, 0xff808080 },
    { juce::TextButton::textColourOffId, 0xff000000 },     { juce::TextButton::textColourOnId, 0xffd28829 },
};

// One fill for every combo box, whatever its state or colours.
constexpr juce::uint32 comboBoxFill = 0xffd3d3d3;
} // namespace

LookAndFeelOrvandellSettings::LookAndFeelOrvandellSettings()
{
    for (const auto& entry : settingsColours)
        setColour (entry.id, juce::Colour (entry.argb));
}

void LookAndFeelOrvandellSettings::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                                 juce::ComboBox&)
{
    // A pill: the corner radius is half the height, in whole pixels.
    g.setColour (juce::Colour (comboBoxFill));
    // Integer division: a height of 25 gives a radius of 12.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, (float) (height / 2));
}

void LookAndFeelOrvandellSettings::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The text label covers the whole box, pill included.
    label.setBounds (0, 0, box.getWidth(), box.getHeight());
}

void LookAndFeelOrvandellSettings::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto w = label.getWidth();
    const auto h = label.getHeight();

    g.setColour (label.findColour (juce::Label::backgroundColourId));
    // The corner radius is a third of the height.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, (float) h / 3.0f);

    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
    // A default-typeface font at labelHeightFactor times the height, not the stored font.
    const juce::Font font ((float) h * labelHeightFactor);
    g.setFont (font);
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));

    // Drawn while editing too, and without an outline: the editor's own outline marks the edit.
    const auto textArea = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    // The text is fitted inside the label's border, at least one line.
    g.drawFittedText (label.getText(), textArea, label.getJustificationType(),
                      juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight())),
                      label.getMinimumHorizontalScale());
}

juce::Label* LookAndFeelOrvandellSettings::createSliderTextBox (juce::Slider& slider)
{
    auto* label = SliderLabelComp1::createFor (slider);
    // The editor's background and focus outline come from the slider's text-box colours, so the
    // editor matches the box it replaces.
    label->setColour (juce::TextEditor::backgroundColourId,
                      slider.findColour (juce::Slider::textBoxBackgroundColourId));
    label->setColour (juce::TextEditor::focusedOutlineColourId,
                      slider.findColour (juce::Slider::textBoxOutlineColourId));
    return label;
}
