#pragma once

#include "gui/kit/GlassEnums.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The drawing style of the whole program: the standard embedded typeface, glass or vector combo
// boxes, round tick boxes, buttons that are invisible but for their text, and frameless tooltips.
// The skins and the meter look-and-feels derive from it and only change colours, images and factors.
class LookAndFeelOrvandell : public juce::LookAndFeel_V3
{
public:
    LookAndFeelOrvandell();

    void setImageA (const juce::Image& image) { imageA = image; }
    void setImageB (const juce::Image& image) { imageB = image; }
    const juce::Image& getImageA() const noexcept { return imageA; }
    const juce::Image& getImageB() const noexcept { return imageB; }

    void setFont (const juce::Font& newFont) { font = newFont; }
    const juce::Font& getFont() const noexcept { return font; }

    void setShape (int newShape) noexcept { shape = newShape; }
    int getShape() const noexcept { return shape; }

    void setMenuFontHeight (float height) noexcept { menuFontHeight = height; }
    float getMenuFontHeight() const noexcept { return menuFontHeight; }

    void setTextHeightFactor (float factor) noexcept { textHeightFactor = factor; }
    float getTextHeightFactor() const noexcept { return textHeightFactor; }

    void setLabelCornerFactor (float factor) noexcept { labelCornerFactor = factor; }
    float getLabelCornerFactor() const noexcept { return labelCornerFactor; }

    // LookAndFeel
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    // Button
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // PopupMenu
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

    // ComboBox
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    // Label
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    // Slider
    juce::Label* createSliderTextBox (juce::Slider&) override;

    // TooltipWindow
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

protected:
    juce::Font font;
    juce::Image imageA; // stretched over combo boxes narrower than three times their height
    juce::Image imageB; // stretched over wider combo boxes
    int shape = glassShapeImage;
    float textButtonFontHeight = 14.0f; // upper bound (plus 2) of the text-button font
    float menuFontHeight = 14.0f;
    float textHeightFactor = 0.8f;  // label and button text height, as a fraction of the component height
    float labelCornerFactor = 0.5f; // corner radius of an editable label's background, fraction of its height

private:
    void drawFramedComboBox (juce::Graphics&, int width, int height);

    juce::Image framedOverlay; // the reflection at the size of the last framed combo box drawn

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeelOrvandell)
};
