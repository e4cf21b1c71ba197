/*
 * Builds the eight skin look-and-feels. Each constructor sets a glass shape, a pair of skin images
 * for skins 0-3, and colour IDs through local helpers that write related IDs together. Every
 * constructor ends with deriveMenuColours, which reads back the button colours set earlier and
 * copies them into the combo box and popup menu colours, so it must stay last. SkinLookAndFeels
 * owns one object of each skin and returns one by index.
 */
#include "gui/kit/LookAndFeelSkins.h"

#include "gui/kit/EmbeddedImages.h"

namespace
{
using juce::Colour;

constexpr juce::uint32 transparent = 0x00000000;

// The index picks the image pair from getSkinImageA and getSkinImageB; skin 3 passes 1 and so
// shares skin 1's images.
void setGlassImages (LookAndFeelOrvandell& lf, int imageIndex)
{
    lf.setImageA (getSkinImageA (imageIndex));
    lf.setImageB (getSkinImageB (imageIndex));
}

// Skins 1-7: editing, highlight and off-button colours follow the skin's text and background.
void setTextAndBackground (LookAndFeelOrvandell& lf, Colour text, Colour background)
{
    lf.setColour (juce::Label::textColourId, text);
    lf.setColour (juce::Label::backgroundColourId, background);
    // While editing, a label inverts: its background takes the text colour and its text the
    // background colour; selected text in a text editor is inverted the same way.
    lf.setColour (juce::Label::backgroundWhenEditingColourId, text);
    lf.setColour (juce::Label::textWhenEditingColourId, background);
    lf.setColour (juce::Label::outlineWhenEditingColourId, text);
    lf.setColour (juce::TextEditor::highlightColourId, background);
    lf.setColour (juce::TextEditor::highlightedTextColourId, text);
    lf.setColour (juce::Slider::textBoxTextColourId, text);
    lf.setColour (juce::TextButton::textColourOffId, text);
}

// Skins 0-3 pass the transparent colour for all three; skins 4-7 pass one colour for both track
// and outline.
void setSliderColours (LookAndFeelOrvandell& lf, Colour track, Colour fill, Colour outline)
{
    lf.setColour (juce::Slider::trackColourId, track);
    lf.setColour (juce::Slider::rotarySliderFillColourId, fill);
    lf.setColour (juce::Slider::rotarySliderOutlineColourId, outline);
}

void setButtonColours (LookAndFeelOrvandell& lf, Colour textOn, Colour button, Colour buttonOn)
{
    lf.setColour (juce::TextButton::textColourOnId, textOn);
    lf.setColour (juce::TextButton::buttonColourId, button);
    lf.setColour (juce::TextButton::buttonOnColourId, buttonOn);
}

// Last step of every skin: combo boxes and menus take the button colours, and a highlighted menu
// item shows the menu's colours swapped.
void deriveMenuColours (LookAndFeelOrvandell& lf)
{
    // Reads colours the skin has already set, so calling it before setButtonColours or before
    // textColourOffId is set would copy the look-and-feel's earlier values.
    const auto button = lf.findColour (juce::TextButton::buttonColourId);
    const auto text = lf.findColour (juce::TextButton::textColourOffId);

    lf.setColour (juce::ComboBox::backgroundColourId, button);
    lf.setColour (juce::ComboBox::textColourId, text);
    lf.setColour (juce::PopupMenu::backgroundColourId, button);
    lf.setColour (juce::PopupMenu::textColourId, text);
    // With skin 5's colours, a highlighted item is drawn on 0xff000000 with its text in
    // 0xffd1bc8c.
    lf.setColour (juce::PopupMenu::highlightedBackgroundColourId, text);
    lf.setColour (juce::PopupMenu::headerTextColourId, text);
    lf.setColour (juce::PopupMenu::highlightedTextColourId, button);
}

// Only skins 4-7 call this; skins 0-3 leave both ProgressBar colours as the base look-and-feel has
// them.
void setMeterFace (LookAndFeelOrvandell& lf, Colour background, Colour foreground)
{
    lf.setColour (juce::ProgressBar::backgroundColourId, background);
    lf.setColour (juce::ProgressBar::foregroundColourId, foreground);
}

const Colour clear (transparent);
} // namespace

// Creme: black text on light glass; the only skin with a white text editor and a faint label shade.
LookAndFeelSkin0::LookAndFeelSkin0()
{
    setGlassImages (*this, 0);
    setShape (glassShapeImage);

    const Colour black (0xff000000);
    const Colour white (0xffffffff);
    setColour (juce::Label::textColourId, black);
    // A label background with low alpha over black gives the faint shade; the backgrounds skins
    // 1-7 pass to setTextAndBackground are opaque.
    setColour (juce::Label::backgroundColourId, Colour (0x11000000));
    // Editing does not invert here: the edited label is black on white, matching the white
    // TextEditor background set below.
    setColour (juce::Label::backgroundWhenEditingColourId, white);
    setColour (juce::Label::textWhenEditingColourId, black);
    setColour (juce::Label::outlineWhenEditingColourId, white);
    setColour (juce::TextEditor::highlightColourId, black);
    setColour (juce::TextEditor::highlightedTextColourId, white);
    setColour (juce::TextEditor::textColourId, black);
    setColour (juce::TextEditor::backgroundColourId, white);
    setSliderColours (*this, clear, clear, clear);
    setColour (juce::Slider::textBoxTextColourId, black);
    setColour (juce::Slider::textBoxHighlightColourId, black);
    setColour (juce::TextButton::textColourOffId, black);
    // Lit-button text is black brightened by 0.4, where skins 1-3 and 5-7 use plain black.
    setButtonColours (*this, black.brighter (0.4f), Colour (0xffb7a287), Colour (0xffffff00));
    deriveMenuColours (*this);
}

LookAndFeelSkin1::LookAndFeelSkin1()
{
    setGlassImages (*this, 1);
    setShape (glassShapeImage);
    setTextAndBackground (*this, Colour (0xffdcdcd6), Colour (0xff2c3b3d));
    setSliderColours (*this, clear, clear, clear);
    // The button colour equals the label background, so the combo boxes and menus copied from it
    // match the labels.
    setButtonColours (*this, Colour (0xff000000), Colour (0xff2c3b3d), Colour (0xffffff00));
    deriveMenuColours (*this);
}

// Woody: a lit button keeps the dark button colour; only its text changes.
LookAndFeelSkin2::LookAndFeelSkin2()
{
    setGlassImages (*this, 2);
    setShape (glassShapeImage);
    setTextAndBackground (*this, Colour (0xffc6b569), Colour (0xff0e0a04));
    setSliderColours (*this, clear, clear, clear);
    setButtonColours (*this, Colour (0xff000000), Colour (0xff0e0a04), Colour (0xff0e0a04));
    deriveMenuColours (*this);
}

// Neon: the glass of the blue skin, lit in the text colour.
LookAndFeelSkin3::LookAndFeelSkin3()
{
    setGlassImages (*this, 1);
    setShape (glassShapeImage);
    const Colour text (0xff7bb9e0);
    setTextAndBackground (*this, text, Colour (0xff000000));
    setSliderColours (*this, clear, clear, clear);
    // A lit button fills with the text colour and shows black text, the reverse of the off state's
    // text on black.
    setButtonColours (*this, Colour (0xff000000), Colour (0xff000000), text);
    deriveMenuColours (*this);
}

// Brown: everything dark is the meter face's background, darkened.
LookAndFeelSkin4::LookAndFeelSkin4()
{
    // No skin images from here on; this skin alone uses the embossed glass shape, skins 5-7 the
    // flat one.
    setShape (glassShapeEmbossed);
    const Colour text (0xffe8e3cf);
    const Colour face (0xff27251c);
    const Colour track (0xff20190d);
    setMeterFace (*this, face, face.darker (0.4f));
    setTextAndBackground (*this, text, face.darker (0.4f));
    setSliderColours (*this, track, text, track);
    // Lit-button text is the skin's text colour darkened by 1.5; the off-button colour is its own
    // literal, not derived from face.
    setButtonColours (*this, text.darker (1.5f), Colour (0xff1d1d16), Colour (0xffffebcd).darker (0.08f));
    deriveMenuColours (*this);
}

LookAndFeelSkin5::LookAndFeelSkin5()
{
    setShape (glassShapeFlat);
    const Colour background (0xffd1bc8c);
    const Colour track (0xff4e4c44);
    setMeterFace (*this, Colour (0xffeee2c1), background);
    setTextAndBackground (*this, Colour (0xff000000), background);
    setSliderColours (*this, track, background, track);
    setButtonColours (*this, Colour (0xff000000), background, Colour (0xfffec338));
    deriveMenuColours (*this);
}

LookAndFeelSkin6::LookAndFeelSkin6()
{
    setShape (glassShapeFlat);
    const Colour face (0xff4a5434);
    // Each shade is the previous one darkened by 0.4 (face, then background, then track), so
    // changing face moves all three together.
    const auto background = face.darker (0.4f);
    const auto track = background.darker (0.4f);
    setMeterFace (*this, face, background);
    setTextAndBackground (*this, Colour (0xfffcf6d3), background);
    setSliderColours (*this, track, Colour (0xffd1bc8c), track);
    setButtonColours (*this, Colour (0xff000000), background, Colour (0xffffa500));
    deriveMenuColours (*this);
}

LookAndFeelSkin7::LookAndFeelSkin7()
{
    setShape (glassShapeFlat);
    const Colour face (0xff4a5f6c);
    const auto background = face.darker (0.4f);
    const auto track = background.darker (0.4f);
    setMeterFace (*this, face, background);
    setTextAndBackground (*this, Colour (0xffe2e7e8), background);
    setSliderColours (*this, track, Colour (0xffa1a9ad), track);
    setButtonColours (*this, Colour (0xff000000), background, Colour (0xff6495ed));
    deriveMenuColours (*this);
}

// Any index other than 0-6, negative or too large, falls to the default and returns skin7.
LookAndFeelOrvandell& SkinLookAndFeels::operator[] (int skin) noexcept
{
    switch (skin)
    {
        case 0: return skin0;
        case 1: return skin1;
        case 2: return skin2;
        case 3: return skin3;
        case 4: return skin4;
        case 5: return skin5;
        case 6: return skin6;
        default: return skin7;
    }
}
