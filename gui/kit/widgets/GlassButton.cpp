/*
 * A toggling text button that paints a pad in one of three shapes (image artwork, flat or
 * embossed), then a symbol or text on top. It adds a light wash on hover for the wrench and
 * half-ring symbols. setType picks the shape from the type and refreshes the artwork; setTexts
 * repaints only when a text changes. Colours come from the TextButton colour ids, and most sizes
 * scale with the height.
 */
#include "gui/kit/widgets/GlassButton.h"

#include "engine/SharedStaticData.h"
#include "gui/kit/EmbeddedImages.h"

namespace
{
constexpr juce::uint8 disabledAlpha = 128;
constexpr juce::uint32 hoverWhite = 0x1affffff; // over the settings and half-ring symbols
constexpr juce::uint32 embossTopFrom = 0xff000000, embossTopTo = 0x4cb7b7b7;
constexpr juce::uint32 embossLowFrom = 0x00ffffff, embossLowTo = 0xe2353535;

juce::Font standardFont()
{
    // Uses the embedded standard typeface when it exists, otherwise the default font in bold.
    if (auto face = embeddedTypefaces()[typefaceStandard])
        return juce::Font (face);
    return juce::Font().boldened();
}

juce::Path roundedRect (juce::Rectangle<float> r, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (r, corner);
    return p;
}

void strokeRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner, float thickness)
{
    g.drawRoundedRectangle (r, corner, thickness);
}

juce::PathStrokeType roundStroke (float thickness)
{
    // Round caps and curved joins give the symbols' strokes soft ends.
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}
} // namespace

GlassButton::GlassButton (const juce::String& buttonName)
    : juce::TextButton (buttonName),
      mainText (buttonName)
{
    font = standardFont();
    // The artwork is looked up from the type and form values these fields hold at construction;
    // setType refreshes it later.
    onImage = getGlassOnImage (glassType, imageForm);
    offImage = getGlassOffImage (glassType, imageForm);
    setBufferedToImage (true);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    setClickingTogglesState (true);
}

void GlassButton::setType (int type)
{
    glassType = type;
    // Types 0 to 3 use artwork, 4 is embossed, and 5 to 7 are flat. A type outside 0 to 7 leaves
    // the shape unchanged but still clears the images below.
    if (type >= 0 && type <= 7)
        shape = type == 4 ? glassShapeEmbossed : (type >= 5 ? glassShapeFlat : glassShapeImage);

    // The artwork exists for the image skins only; other types (and forms) have none.
    const auto inTable = type >= 0 && type <= 7 && imageForm >= 0 && imageForm <= 2;
    // For example, type 6 with form 1 gets artwork, but the flat shape never draws it.
    onImage = inTable ? getGlassOnImage (glassType, imageForm) : juce::Image();
    offImage = inTable ? getGlassOffImage (glassType, imageForm) : juce::Image();
    repaint();
}

void GlassButton::setTexts (const juce::String& newMainText, const juce::String& newSubText)
{
    // Setting the same pair again skips the repaint.
    if (mainText == newMainText && subText == newSubText)
        return;
    mainText = newMainText;
    subText = newSubText;
    repaint();
}

void GlassButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto on = getToggleState();
    // cornerFactor is recomputed from imageForm at every paint, so a form change shows at the next
    // repaint.
    cornerFactor = cornerFactorFor (imageForm);

    paintPad (g, on);
    paintSymbol (g, on);

    // The wash is a pill over the whole button, with the corner radius at half the height.
    if (highlighted && (symbol == glassSymbolWrench || symbol == glassSymbolHalfRing))
    {
        g.setColour (juce::Colour (hoverWhite));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 0.5f * (float) getHeight());
    }
}

void GlassButton::paintPad (juce::Graphics& g, bool on)
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    // K is 1.8% of the height. For example, at H 50, K is 0.9: r1 sits 7.2 in from the edges and
    // is 36 high, and the outer corner is 18.9 times cornerFactor.
    const auto K = 0.018f * H;
    const auto O = 21.0f * K * cornerFactor; // outer corner
    const auto Q = 0.9f * O;                 // inner corner
    // r1 is the outer pad, r1s is the same raised by half a K for the emboss's top edge, and r2 is
    // the inner pad inset by 3K on each side.
    const juce::Rectangle<float> r1 (8.0f * K, 8.0f * K, W - 16.0f * K, 40.0f * K);
    const juce::Rectangle<float> r1s (8.0f * K, 7.5f * K, W - 16.0f * K, 40.0f * K);
    const juce::Rectangle<float> r2 (11.0f * K, 11.0f * K, juce::jmax (W - 22.0f * K, 0.0f), 34.0f * K);
    const auto pad = findColour (juce::TextButton::buttonColourId);
    const auto glow = findColour (juce::TextButton::buttonOnColourId);

    if (shape == glassShapeImage || shape == glassShapeFlat)
    {
        g.setColour (pad);
        g.fillRoundedRectangle (r1, Q);
    }

    if (shape == glassShapeFlat)
    {
        // Flat: a darker rim around the outer pad, then the inner pad over it.
        g.setColour (pad.darker (0.4f));
        strokeRounded (g, r1, O, 2.0f * K);
        g.setColour (pad);
        g.fillRoundedRectangle (r2, Q);
    }
    else if (shape == glassShapeEmbossed)
    {
        // Embossed: the top edge fades from black to light grey and the lower edge from clear to
        // dark grey, giving a bevel. A black groove follows around the inner pad.
        g.setGradientFill (juce::ColourGradient (juce::Colour (embossTopFrom), 0.0f, 14.0f * K,
                                                 juce::Colour (embossTopTo), 0.0f, 31.0f * K, false));
        strokeRounded (g, r1s, O, 2.0f * K);
        g.setGradientFill (juce::ColourGradient (juce::Colour (embossLowFrom), 0.0f, 30.0f * K,
                                                 juce::Colour (embossLowTo), 0.0f, 40.0f * K, false));
        strokeRounded (g, r1, O, 2.0f * K);
        g.setColour (juce::Colours::black);
        strokeRounded (g, r2, Q, 3.0f * K);

        // Only the raised (off) pad casts a shadow.
        if (! on)
            juce::DropShadow (juce::Colours::black, (int) (6.0f * K), { 0, (int) (3.0f * K) })
                .drawForPath (g, roundedRect (r1, O));

        // The pad sinks when off, and its reflection with it.
        const auto sunk = on ? r2 : r2.translated (0.0f, K);
        g.setColour (pad);
        g.fillRoundedRectangle (sunk, Q);
        overlay.fill (g, roundedRect (sunk, Q), getWidth(), getHeight(), 0.0f, (float) (int) (0.09f * H), 0.4f);
    }

    // When on, the flat and embossed pads glow in the on colour with a blur of 10% of the width,
    // at half alpha if disabled.
    if (on && (shape == glassShapeFlat || shape == glassShapeEmbossed))
        juce::DropShadow (isEnabled() ? glow : glow.withAlpha (disabledAlpha), (int) (0.1f * W), {})
            .drawForPath (g, roundedRect (r2, Q));

    if (shape == glassShapeImage)
    {
        const auto& image = on ? onImage : offImage;
        // Drawing needs both the chosen image and the on image, because the source region is
        // always taken from the on image's size.
        if (image.isValid() && onImage.isValid())
        {
            g.setOpacity (1.0f); // the pad's colour may have been transparent
            // The artwork is placed 2% of the width from the left and 10% of the height from the
            // top, at 98.2% of the size.
            g.drawImage (image, (int) (0.02f * W), (int) (0.1f * H), (int) (0.982f * W), (int) (0.982f * H), 0, 0,
                         onImage.getWidth(), onImage.getHeight());
        }
    }
}

void GlassButton::paintSymbol (juce::Graphics& g, bool on)
{
    // The symbol colour depends on the toggle state; disabled buttons draw it at alpha 128.
    auto colour = findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    colour = colour.withAlpha (isEnabled() ? (juce::uint8) 255 : disabledAlpha);
    g.setColour (colour);

    const auto W = (float) getWidth(), H = (float) getHeight();
    // c is half the height, u is 1% and b is 10% of it. The symbols are laid out in an H-by-H
    // square from the left edge.
    const auto c = H / 2.0f, u = H / 100.0f, b = H / 10.0f;

    switch (symbol)
    {
        // Text draws in the font and colour set above; the other cases draw paths.
        case glassSymbolText: paintText (g, on); break;

        case glassSymbolPower:
        {
            juce::Graphics::ScopedSaveState state (g);
            // The power symbol is shifted right by 2% of the width here, then left by 3.5% of the
            // height in its stroke transform.
            g.addTransform (juce::AffineTransform::translation (0.02f * W, 0.0f));
            juce::Path p;
            p.startNewSubPath (1.18f * c, 0.7f * c);
            p.cubicTo (1.47f * c, 0.8f * c, 1.47f * c, 1.36f * c, c, 1.38f * c);
            p.cubicTo (0.53f * c, 1.36f * c, 0.53f * c, 0.8f * c, 0.82f * c, 0.7f * c);
            // The stem is a separate subpath from the top of the gap down towards the centre.
            p.startNewSubPath (c, 0.62f * c);
            p.lineTo (c, 0.92f * c);
            p.closeSubPath();
            g.strokePath (p, roundStroke (0.125f * c), juce::AffineTransform::translation (-0.035f * H, 0.0f));
            break;
        }

        case glassSymbolWrench:
        {
            juce::Path wrench;
            wrench.startNewSubPath (36 * u, 46 * u);
            wrench.cubicTo (20 * u, 50 * u, 6 * u, 40 * u, 12.5f * u, 20 * u);
            wrench.lineTo (28 * u, 36 * u);
            wrench.lineTo (36 * u, 28 * u);
            wrench.lineTo (22 * u, 12 * u);
            wrench.cubicTo (40 * u, 6 * u, 50 * u, 20 * u, 47.5f * u, 35 * u);
            wrench.lineTo (92 * u, 81 * u);
            wrench.lineTo (81 * u, 92 * u);
            wrench.closeSubPath();
            // The wrench is scaled to 48% and moved 0.24H down and right.
            g.fillPath (wrench, juce::AffineTransform::scale (0.48f).translated (0.24f * H, 0.24f * H));

            juce::Path ring;
            ring.addEllipse (4 * u, 4 * u, 92 * u, 92 * u);
            // The ring at 64% with a 0.18H offset sits centred in the H-by-H square, since (1 -
            // 0.64) / 2 is 0.18.
            g.strokePath (ring, roundStroke (5 * u),
                          juce::AffineTransform::scale (0.64f).translated (0.18f * H, 0.18f * H));
            break;
        }

        case glassSymbolEye:
        {
            juce::Path eye;
            eye.startNewSubPath (9 * b, 5 * b); // lens
            eye.quadraticTo (5 * b, 0.0f, b, 5 * b);
            eye.quadraticTo (5 * b, W, 9 * b, 5 * b);
            eye.startNewSubPath (5 * b, 3 * b); // iris, the other way round: stays empty
            eye.cubicTo (7.5f * b, 3 * b, 7.5f * b, 7 * b, 5 * b, 7 * b);
            eye.cubicTo (2.5f * b, 7 * b, 2.5f * b, 3 * b, 5 * b, 3 * b);
            eye.startNewSubPath (5 * b, 3.8f * b); // pupil
            eye.cubicTo (6.5f * b, 3.8f * b, 6.5f * b, 6.2f * b, 5 * b, 6.2f * b);
            eye.cubicTo (3.5f * b, 6.2f * b, 3.5f * b, 3.8f * b, 5 * b, 3.8f * b);
            eye.closeSubPath();
            // Non-zero winding: the lens and the reversed iris cancel to zero inside the iris, and
            // the pupil runs the same way as the iris, adding one back so it fills.
            eye.setUsingNonZeroWinding (true);
            // Scaling to 60% with a 0.2H offset centres the eye in the H-by-H square.
            g.fillPath (eye, juce::AffineTransform::scale (0.6f).translated (0.2f * H, 0.2f * H));
            break;
        }

        case glassSymbolHalfRing:
        {
            // One transform serves the ring and the half, centring both at 60% like the eye.
            const auto t = juce::AffineTransform::scale (0.6f).translated (0.2f * H, 0.2f * H);
            juce::Path ring;
            ring.addEllipse (4 * u, 4 * u, 92 * u, 92 * u);
            g.strokePath (ring, roundStroke (5 * u), t);
            juce::Path half;
            // The half is a filled right half of the ring, from top to bottom through the right
            // side.
            half.startNewSubPath (50 * u, 4 * u);
            half.quadraticTo (88 * u, 8 * u, 96 * u, 50 * u);
            half.quadraticTo (90 * u, 91 * u, 50 * u, 97 * u);
            half.closeSubPath();
            g.fillPath (half, t);
            break;
        }

        default: break;
    }
}

void GlassButton::paintText (juce::Graphics& g, bool on)
{
    // Without a main text nothing is drawn, even when there is a subtext.
    if (mainText.isEmpty())
        return;

    const auto w = getWidth(), h = getHeight();
    const auto H = (float) h;
    // d equals K in paintPad, so the text drops by the same amount as the sunken pad.
    const auto d = (shape == glassShapeEmbossed && ! on) ? 0.018f * H : 0.0f; // sinks with the pad
    const auto x = (int) (0.19f * (float) w);
    // For example, at 100x50: x is 19, the top is 10 (plus d), the width is 62, and the height is
    // 50 - 2 * 9 = 32.
    const juce::Rectangle<int> area (x, (int) ((float) (h / 5) + d), juce::jmax (w - 2 * x, 0),
                                     juce::jmax (h - 2 * (int) (0.19f * H), 0));

    auto f = font;
    // The main text is 1.1 times fontFactor of the height tall.
    f.setHeight (H * fontFactor * 1.1f);
    g.setFont (f);

    if (subText.isEmpty())
    {
        // Alone, the main text may wrap to two lines but is never squeezed horizontally.
        g.drawFittedText (mainText, area, juce::Justification::centred, 2, 1.0f);
        return;
    }

    // With a subtext, the main text may squeeze to 70% width to make room.
    g.drawFittedText (mainText, area, juce::Justification::centred, 2, 0.7f);
    f.setHeight (H * fontFactor * 0.65f);
    g.setFont (f);
    // The subtext's box is placed from the area's size, not its position. For the 62x32 area
    // above, it starts at (24, 25) and runs one left-aligned line.
    g.drawFittedText (subText,
                      { (int) (0.4f * (float) area.getWidth()), (int) (0.8f * (float) area.getHeight()),
                        area.getWidth(), area.getHeight() },
                      juce::Justification::centredLeft, 1, 0.7f);
}
