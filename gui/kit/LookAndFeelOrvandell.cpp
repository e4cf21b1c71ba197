/*
 * Implements the program's base look-and-feel on top of LookAndFeel_V3: the constructor installs a
 * fixed colour table, and the draw overrides read those colours together with the protected
 * members (font, shape, imageA, imageB and the height factors) that derived skins set. Every text
 * path derives its font from the one stored font through withHeight, scaled either by the
 * component's height or by menuFontHeight. Combo boxes take one of three routes, chosen by shape
 * and by whether imageA is valid: framed vectors, a plain outlined pill, or a pill covered by the
 * stretched glass image. The framed route caches a rescaled overlay in framedOverlay, so one
 * instance keeps state between paints.
 */
#include "gui/kit/LookAndFeelOrvandell.h"

#include "engine/SharedStaticData.h"
#include "gui/kit/EmbeddedImages.h"
#include "gui/kit/SliderLabelComp1.h"

namespace
{
// The base colours; everything else keeps the LookAndFeel_V3 default until a skin sets it.
struct ColourEntry
{
    // Pairs a JUCE colour ID with its packed ARGB value; the constructor applies entries in table
    // order, so a repeated ID would end with its later value.
    int id;
    juce::uint32 argb;
};

// A zero alpha byte: any part given this colour paints nothing visible, leaving the look to the
// draw overrides below.
constexpr juce::uint32 transparent = 0x00000000;

// Applied by the base constructor, which runs before any derived constructor, so a skin's own
// setColour calls for the same IDs replace these.
constexpr ColourEntry baseColours[] {
    { juce::ComboBox::backgroundColourId, transparent },
    { juce::ComboBox::outlineColourId, transparent },
    { juce::ComboBox::buttonColourId, transparent },
    { juce::ComboBox::arrowColourId, transparent },
    { juce::PopupMenu::backgroundColourId, 0xff555555 },
    { juce::PopupMenu::textColourId, 0xffffffff },
    { juce::PopupMenu::highlightedBackgroundColourId, 0xffffffff },
    { juce::PopupMenu::headerTextColourId, 0xffffffff },
    { juce::PopupMenu::highlightedTextColourId, 0xff555555 },
    { juce::TextButton::buttonColourId, 0xff555555 },
    { juce::TextButton::textColourOffId, 0xffffffff },
    { juce::TextButton::buttonOnColourId, 0xffffffff },
    { juce::TextButton::textColourOnId, 0xff555555 },
    { juce::TextEditor::backgroundColourId, transparent },
    { juce::Slider::thumbColourId, transparent },
    { juce::Slider::textBoxTextColourId, 0xffffffff },
    { juce::Slider::textBoxOutlineColourId, transparent },
    { juce::Slider::textBoxHighlightColourId, 0xff000000 },
    { juce::ProgressBar::backgroundColourId, transparent },
    { juce::ProgressBar::foregroundColourId, transparent },
};

// Alpha 0x19 is 25 of 255, about ten percent white over whatever lies beneath.
constexpr juce::uint32 hoverHighlight = 0x19ffffff; // the only trace of a button without text
// Opaque; drawTooltip uses it for the text.
constexpr juce::uint32 tooltipText = 0xff008000;

// Alpha that half-hides the text of an off or disabled button.
constexpr juce::uint8 dimmedAlpha = 128;

// Uses the embedded standard typeface when its slot is non-null; otherwise it falls back to the
// default font made bold, so construction still yields a usable font.
juce::Font standardFont()
{
    if (auto face = embeddedTypefaces()[typefaceStandard])
        return juce::Font (face);

    return juce::Font().boldened();
}

// Works on a copy, so callers never change the stored font that every other method starts from.
juce::Font withHeight (const juce::Font& font, float height)
{
    auto copy = font;
    copy.setHeight (height);
    return copy;
}
} // namespace

// The font is set in the initialiser list, so it is ready before any colour is applied.
LookAndFeelOrvandell::LookAndFeelOrvandell()
    : font (standardFont())
{
    for (const auto& entry : baseColours)
        setColour (entry.id, juce::Colour (entry.argb));
}

juce::Typeface::Ptr LookAndFeelOrvandell::getTypefaceForFont (const juce::Font& f)
{
    // The platform face of the font's own name and style: no look-and-feel default substitution.
    return juce::Font::getDefaultTypefaceForFont (f);
}

//==============================================================================
void LookAndFeelOrvandell::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool shouldDrawButtonAsHighlighted, bool)
{
    // Only hover is painted: the background colour and the down state are ignored, so a button
    // that is not hovered has no visible body.
    if (! shouldDrawButtonAsHighlighted)
        return;

    const auto bounds = button.getLocalBounds().toFloat();
    g.setColour (juce::Colour (hoverHighlight));
    // Corner radius is 20% of the shorter side: a 100 x 30 button gets a radius of 6.
    g.fillRoundedRectangle (bounds, 0.2f * juce::jmin (bounds.getWidth(), bounds.getHeight()));
}

juce::Font LookAndFeelOrvandell::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The smaller of 60% of the height and textButtonFontHeight + 2: height 20 gives 12, while
    // height 40 gives min(24, 16) = 16.
    return withHeight (font, juce::jmin (0.6f * (float) buttonHeight, textButtonFontHeight + 2.0f));
}

void LookAndFeelOrvandell::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto h = button.getHeight();
    // With the default textHeightFactor of 0.8 and a height of 30, the text is 30 x 0.8 x 0.7 =
    // 16.8 high.
    g.setFont (withHeight (font, (float) h * textHeightFactor * 0.7f));

    // The colour comes from Label::textColourId looked up on the button, not from the TextButton
    // text colours; the toggle state only changes its alpha.
    auto colour = button.findColour (juce::Label::textColourId);

    // withAlpha replaces the alpha, so an untoggled button's text ends at 128 whatever alpha the
    // colour had.
    if (! button.getToggleState())
        colour = colour.withAlpha (dimmedAlpha);

    g.setColour (colour);
    g.drawFittedText (button.getButtonText(), 0, 0, button.getWidth(), h, juce::Justification::centred, 1);
}

void LookAndFeelOrvandell::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto w = button.getWidth();
    const auto h = button.getHeight();

    // A 1-pixel outline around the whole button, drawn first so the tick box and text lie on top
    // of it.
    if (button.hasKeyboardFocus (true))
    {
        g.setColour (button.findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRect (0, 0, w, h, 1);
    }

    // The tick area is 60% of the height and centred vertically, 4 px from the left: h = 20 gives
    // tick = 12 at y = 4.
    const auto tick = 0.6f * (float) h;
    drawTickBox (g, button, 4.0f, ((float) h - tick) * 0.5f, tick, tick, button.getToggleState(), button.isEnabled(),
                 shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    g.setColour (button.findColour (juce::Label::textColourId));
    g.setFont (withHeight (font, (float) h * textHeightFactor * 0.7f));

    // setOpacity replaces the alpha of the colour set just above, so it must follow setColour;
    // text is at full strength only when the button is both enabled and on.
    if (! (button.isEnabled() && button.getToggleState()))
        g.setOpacity (0.5f);

    // The text starts 5 px past the tick width and leaves 7 px on the right: tick 12 gives textX
    // 17; up to 10 lines are allowed.
    const auto textX = (int) tick + 5;
    g.drawFittedText (button.getButtonText(), textX, 0, w - textX - 7, h, juce::Justification::centredLeft, 10);
}

void LookAndFeelOrvandell::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h,
                                        bool ticked, bool isEnabled, bool, bool)
{
    // The ring is 70% of the given width, left-aligned at x and centred in h: w = h = 12 gives an
    // 8.4 box, 1.8 below y.
    const auto box = 0.7f * w;
    const juce::Rectangle<float> area (x, y + (h - box) * 0.5f, box, box);

    // The look-and-feel's own colour is used, not the component's, so a per-button text colour
    // does not reach the tick box.
    auto colour = findColour (juce::Label::textColourId);

    if (! isEnabled)
        colour = colour.withAlpha (dimmedAlpha);

    g.setColour (colour);
    // The stroke is 10% of w.
    g.drawEllipse (area, 0.1f * w);

    if (ticked)
    {
        // The filled dot is inset by 14% of w on each side: w = 12 gives box 8.4, inset 1.68 and
        // dot 5.04; jmax stops a negative size.
        const auto inset = 0.14f * w;
        const auto size = juce::jmax (0.0f, box - 2.0f * inset);
        g.fillEllipse (area.getX() + inset, area.getY() + inset, size, size);
    }
}

//==============================================================================
void LookAndFeelOrvandell::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                              bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                              const juce::String& text, const juce::String& shortcutKeyText,
                                              const juce::Drawable* icon, const juce::Colour* textColour)
{
    // A separator is two 1-pixel lines, dark over light, at the vertical middle and 5 px in from
    // each side.
    if (isSeparator)
    {
        auto r = area.reduced (5, 0);
        r.removeFromTop (r.getHeight() / 2 - 1);

        g.setColour (juce::Colour (0x33000000));
        g.fillRect (r.removeFromTop (1));
        g.setColour (juce::Colour (0x66ffffff));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    auto r = area.reduced (1);

    if (isHighlighted)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        // A caller-supplied text colour is used only when the item is not highlighted.
        g.setColour (textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId));
    }

    if (! isActive)
        g.setOpacity (0.3f);

    // Our menus use large fonts on small items: shrink only what would not fit the item at all.
    auto itemFont = getPopupMenuFont();
    // The cap is the item's full height: a 14-high menu font in a 12-high item is cut to 12, and
    // smaller fonts are left as they are.
    const auto maxFontHeight = (float) area.getHeight();

    if (itemFont.getHeight() > maxFontHeight)
        itemFont.setHeight (maxFontHeight);

    g.setFont (itemFont);

    // The icon column is 5/4 of the row height, less 3 px on each side; it is removed from r even
    // when there is neither icon nor tick, so all item texts line up.
    const auto iconArea = r.removeFromLeft ((r.getHeight() * 5) / 4).reduced (3).toFloat();

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
    }
    else if (isTicked)
    {
        const auto tickShape = getTickShape (1.0f);
        g.fillPath (tickShape, tickShape.getTransformToScaleToFit (iconArea, true));
    }

    if (hasSubMenu)
    {
        // The arrow is sized from the menu font's ascent, not from the capped item font; it is 0.6
        // of its height wide and points right, and its strip is taken from r before the text is
        // placed.
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto halfH = (float) r.getCentreY();

        juce::Path arrow;
        arrow.addTriangle (x, halfH - arrowH * 0.5f, x, halfH + arrowH * 0.5f, x + arrowH * 0.6f, halfH);
        g.fillPath (arrow);
    }

    // The text and shortcut share what is left of r: the text is left-aligned and the shortcut
    // right-aligned in the same rectangle.
    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = itemFont;
        // The shortcut is 75% of the item font's height, at 95% width.
        shortcutFont.setHeight (itemFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

juce::Font LookAndFeelOrvandell::getPopupMenuFont()
{
    return withHeight (font, menuFontHeight);
}

//==============================================================================
void LookAndFeelOrvandell::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                         juce::ComboBox& box)
{
    // An empty box draws nothing; this also keeps the width/height ratio below defined.
    if (width <= 0 || height <= 0)
        return;

    // The framed route ignores the box's enabled state and the images.
    if (shape == glassShapeEmbossed)
    {
        drawFramedComboBox (g, width, height);
        return;
    }

    const auto w = (float) width;
    const auto h = (float) height;
    const auto hasImage = imageA.isValid();

    auto colour = findColour (juce::ComboBox::backgroundColourId);

    if (! box.isEnabled())
        colour = colour.darker (0.4f);

    // Glass needs a smaller pill under it: for 90 x 30 with an image the pill is (6, 3.6, 78, 18);
    // without one it is (4.5, 1.8, 81, 21).
    const auto inset = (hasImage ? 0.2f : 0.15f) * h;
    const auto top = (hasImage ? 0.12f : 0.06f) * h;
    const auto pillHeight = (hasImage ? 0.6f : 0.7f) * h;
    const juce::Rectangle<float> pill (inset, top, w - 2.0f * inset, pillHeight);

    g.setColour (colour);
    g.fillRoundedRectangle (pill, pillHeight * 0.5f);

    if (! hasImage)
    {
        // Without glass, the pill is outlined in a colour 0.4 darker, with a stroke 5% of the
        // height.
        g.setColour (colour.darker (0.4f));
        g.drawRoundedRectangle (pill, pillHeight * 0.5f, 0.05f * h);
        return;
    }

    // The glass is drawn whole, whatever the alpha of the colour underneath.
    const auto& image = (width / height >= 3) ? imageB : imageA;
    g.setOpacity (1.0f);
    // The choice uses integer division: 89 x 30 gives 2 and takes imageA, while 90 x 30 gives 3
    // and takes imageB; the image is stretched over the whole box.
    g.drawImage (image, 0, 0, width, height, 0, 0, image.getWidth(), image.getHeight());
}

void LookAndFeelOrvandell::drawFramedComboBox (juce::Graphics& g, int width, int height)
{
    const auto w = (float) width;
    const auto h = (float) height;
    // Horizontal sizes are measured in f (1.02% of the width) and vertical ones in e (1.8% of the
    // height); the whole frame is then shifted up by 6e, for example 5.4 px when the height is 50.
    const auto f = 0.0102f * w;
    const auto e = 0.018f * h;

    // Restores the transform, fill and opacity on return, so the shift and the overlay fill do not
    // carry over into later drawing on g.
    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::translation (0.0f, -6.0f * e));

    g.setGradientFill (
        juce::ColourGradient::vertical (juce::Colour (0xff000000), 14.0f * e, juce::Colour (0x4cb7b7b7), 38.0f * e));
    // The outer rim runs from black at 14e to translucent grey at 38e.
    g.drawRoundedRectangle (4.0f * f, 7.5f * e, w - 8.0f * f, 44.0f * e, 21.0f * e, 2.0f * f);

    // The inner face; jmax keeps the width from going negative on very narrow boxes.
    const juce::Rectangle<float> inner (4.0f * f + 2.0f * e, 10.0f * e, juce::jmax (0.0f, w - 8.0f * f - 4.0f * e),
                                        juce::jmax (0.0f, 40.0f * e));
    g.setColour (findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (inner, 19.0f * e);
    g.setColour (juce::Colour (0xff000000));
    g.drawRoundedRectangle (inner, 19.0f * e, 3.0f * e);

    // A second rim, one half-unit lower, fades from clear at 30e to dark grey at 40e and shades
    // the lower edge.
    g.setGradientFill (
        juce::ColourGradient::vertical (juce::Colour (0x00ffffff), 30.0f * e, juce::Colour (0xe2353535), 40.0f * e));
    g.drawRoundedRectangle (4.0f * f, 8.0f * e, w - 8.0f * f, 44.0f * e, 21.0f * e, 2.0f * e);

    const auto& overlay = getCommonOverlayImage();

    if (overlay.isValid())
    {
        // Resampling is the costly part, and a panel's framed boxes mostly share one size.
        if (framedOverlay.getWidth() != width || framedOverlay.getHeight() != height)
            framedOverlay = overlay.rescaled (width, height);

        // The overlay is shifted down by 9% of the height, cut to whole pixels (h = 50 gives 4),
        // and painted only inside the inner face at 40% opacity.
        g.setFillType (
            juce::FillType (framedOverlay, juce::AffineTransform::translation (0.0f, (float) (int) (h * 0.09f))));
        g.setOpacity (0.4f);
        g.fillRoundedRectangle (inner, 19.0f * e);
    }
}

juce::Font LookAndFeelOrvandell::getComboBoxFont (juce::ComboBox&)
{
    // The same height as the popup menu font, so the closed box and its open menu match.
    return withHeight (font, menuFontHeight);
}

void LookAndFeelOrvandell::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // In double: 0.13f lies just below 0.13 and would truncate one pixel short at some heights.
    const auto w = (double) box.getWidth();
    const auto h = (double) box.getHeight();
    label.setJustificationType (juce::Justification::centred);
    // A 100 x 30 box puts the label at (18, 3) with size 67 x 18, since 0.13 x 30 = 3.9 and 0.63 x
    // 30 = 18.9 are truncated.
    label.setBounds ((int) (0.18 * w), (int) (0.13 * h), (int) (0.67 * w), (int) (0.63 * h));
}

//==============================================================================
void LookAndFeelOrvandell::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto w = label.getWidth();
    const auto h = label.getHeight();
    // A label of height 20 gets 16-high text, or 22.4 when it is editable.
    auto labelFont = withHeight (font, (float) h * textHeightFactor);

    if (label.isEditable())
    {
        labelFont.setHeight ((float) h * textHeightFactor * 1.4f);
        auto background = label.findColour (juce::Label::backgroundColourId);

        // Only editable labels with a non-transparent background get a fill; a disabled one fills
        // at alpha 128.
        if (! background.isTransparent())
        {
            g.setColour (label.isEnabled() ? background : background.withAlpha (dimmedAlpha));
            g.fillRoundedRectangle (label.getLocalBounds().toFloat(), (float) h * labelCornerFactor);
        }
    }

    // While the label is being edited its text is not drawn, since the editor shows it.
    if (! label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (labelFont);
        // The line count is the height divided by the font height, at least 1, so a font taller
        // than the label still draws one line.
        g.drawFittedText (label.getText(), 0, 0, w, h, label.getJustificationType(),
                          juce::jmax (1, (int) ((float) h / labelFont.getHeight())), label.getMinimumHorizontalScale());
        // Each branch sets the outline colour, and the closing rectangle is drawn with whatever
        // colour g holds at that point.
        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (0, 0, w, h, 1);
}

juce::Font LookAndFeelOrvandell::getLabelFont (juce::Label& label)
{
    // Returns the label's own font, although drawLabel paints with the stored font.
    return label.getFont();
}

//==============================================================================
juce::Label* LookAndFeelOrvandell::createSliderTextBox (juce::Slider& slider)
{
    const auto style = slider.getSliderStyle();
    // Bar-style sliders get a 70% alpha editor background, and all other styles an opaque one.
    const auto isBar = style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
    auto* label = SliderLabelComp1::createFor (slider);
    label->setColour (juce::TextEditor::backgroundColourId,
                      slider.findColour (juce::Slider::textBoxBackgroundColourId).withAlpha (isBar ? 0.7f : 1.0f));
    return label;
}

//==============================================================================
void LookAndFeelOrvandell::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    // Only a 1-pixel outline is drawn; no background fill is painted here.
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (0, 0, width, height, 1);

    // JUCE's own tooltip layout, so the text fits the window JUCE sized for it.
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centred);
    // A fixed 13-point bold font, not the stored font.
    attributed.append (text, juce::Font (13.0f, juce::Font::bold), juce::Colour (tooltipText));

    juce::TextLayout layout;
    // Lines are balanced within a 400 px width, and the layout is drawn into the whole window.
    layout.createLayoutWithBalancedLineLengths (attributed, 400.0f);
    layout.draw (g, juce::Rectangle<float> ((float) width, (float) height));
}
