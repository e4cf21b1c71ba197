/*
 * Paints the editor's backdrop into a buffered image, using the processor's skin and view
 * settings. Skins 0 to 3 draw bitmap panel artwork, decoded once and scaled from its reference
 * size. The other skins draw a vector frame and plates in the ProgressBar colours, and skin 4 adds
 * bevels, a brushed texture and shading. A Canvas turns reference units into pixels with the
 * editor's scale factor and, in meters-only view, a shift that moves the control rows off the top.
 * Dots and names are drawn last. Because the image is buffered, a change of skin or view shows
 * only after a repaint.
 */
#include "gui/editor/Background.h"

#include "engine/Processor.h"
#include "engine/SharedStaticData.h"

#include "BinaryData.h"

#include <array>

namespace
{
constexpr int numSkins = 8;
constexpr int firstVectorSkin = 4;
constexpr int texturedSkin = 4; // brown: bevels, brushed texture and shading
constexpr int skinWithoutDots = 6;

// Reference sizes the panel artwork is drawn at (the images' own aspect ratio).
constexpr float singlePanelWidth = 682.0f, singlePanelHeight = 886.0f;
constexpr float dualPanelWidth = 1312.0f, dualPanelHeight = 933.0f;
// Both ends are cut, so the strip's source is its width less 40 columns.
constexpr int stripInset = 20; // columns cut from each end of a top strip

const juce::Colour black (0xff000000), clearBlack (0x00000000), sheen (0x26ffffff), clearWhite (0x00ffffff);

struct PanelArtwork
{
    // Only indices 0 to 3 are filled; the texture serves skin 4.
    std::array<juce::Image, numSkins> single, dual, topStrip; // empty for the vector skins
    juce::Image texture;                                      // brushed metal of skin 4
};

juce::Image decode (const char* data, int size)
{
    // ImageCache gives an invalid Image for data it cannot decode; every use below checks isValid.
    return juce::ImageCache::getFromMemory (data, size);
}

// Decoded on first use; the initialisation of a function-local static runs once even when the
// first paints come from two threads (the OpenGL renderer paints on its own thread).
const PanelArtwork& panelArtwork()
{
    static const PanelArtwork artwork = []
    {
        PanelArtwork a;
        a.single[0] = decode (BinaryData::VUreflection11_png, BinaryData::VUreflection11_pngSize);
        a.single[1] = decode (BinaryData::VUreflection21_png, BinaryData::VUreflection21_pngSize);
        a.single[2] = decode (BinaryData::VUreflection31_png, BinaryData::VUreflection31_pngSize);
        a.single[3] = decode (BinaryData::VUreflection41_png, BinaryData::VUreflection41_pngSize);
        a.dual[0] = decode (BinaryData::VUreflection12_png, BinaryData::VUreflection12_pngSize);
        a.dual[1] = decode (BinaryData::VUreflection22_png, BinaryData::VUreflection22_pngSize);
        a.dual[2] = decode (BinaryData::VUreflection32_png, BinaryData::VUreflection32_pngSize);
        a.dual[3] = decode (BinaryData::VUreflection42_png, BinaryData::VUreflection42_pngSize);
        a.topStrip[0] = decode (BinaryData::Top1_png, BinaryData::Top1_pngSize);
        a.topStrip[1] = decode (BinaryData::Top2_png, BinaryData::Top2_pngSize);
        a.topStrip[2] = decode (BinaryData::Top3_png, BinaryData::Top3_pngSize);
        a.topStrip[3] = decode (BinaryData::Top4_png, BinaryData::Top4_pngSize);
        a.texture = decode (BinaryData::BrushedAluSeamless_jpg, BinaryData::BrushedAluSeamless_jpgSize);
        return a;
    }();
    return artwork;
}

// Reference units to pixels, with the meters-only shift.
struct Canvas
{
    // s is pixels per reference unit; ox and oy are the shift in reference units, taken off before
    // scaling.
    float s, ox, oy;

    // With s at 1.5 and ox at 32, reference x 52 lands at pixel 30.
    float x (float referenceX) const noexcept { return (referenceX - ox) * s; }
    float y (float referenceY) const noexcept { return (referenceY - oy) * s; }
    // Lengths are scaled but never shifted, so a caller that uses a length as a position must
    // account for any shift itself.
    float len (float reference) const noexcept { return reference * s; }

    juce::Rectangle<float> rect (float left, float top, float width, float height) const noexcept
    {
        return { x (left), y (top), len (width), len (height) };
    }
};

// A rounded strip filled with a linear gradient from c1 at p1 to c2 at p2 (pixel points).
void gradientStrip (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour c1,
                    juce::Point<float> p1, juce::Colour c2, juce::Point<float> p2)
{
    g.setGradientFill (juce::ColourGradient (c1, p1, c2, p2, false));
    g.fillRoundedRectangle (area, corner);
}

// Top-to-bottom and left-to-right strips in reference units.
void verticalFade (juce::Graphics& g, const Canvas& c, juce::Rectangle<float> area, float corner, juce::Colour top,
                   juce::Colour bottom)
{
    // The area is in pixels already; only the corner is converted.
    gradientStrip (g, area, c.len (corner), top, { area.getX(), area.getY() }, bottom,
                   { area.getX(), area.getBottom() });
}

void horizontalFade (juce::Graphics& g, const Canvas& c, juce::Rectangle<float> area, float corner, juce::Colour left,
                     juce::Colour right)
{
    gradientStrip (g, area, c.len (corner), left, { area.getX(), area.getY() }, right,
                   { area.getRight(), area.getY() });
}

// One contour: the outer rectangle runs from x 31 to xw + 21 and from y 81 to 433. The window,
// from x 52 to xw and from y 129 to 412, is traced the other way round inside it, so under the
// path's default non-zero winding the window stays unfilled. With xw at 630, the frame spans 31 to
// 651.
juce::Path framePath (const Canvas& c, float xw)
{
    const float xo = xw + 21.0f;
    juce::Path p;
    p.startNewSubPath (c.x (31), c.y (81));
    p.lineTo (c.x (xo), c.y (81));
    p.lineTo (c.x (xo), c.y (129));
    p.lineTo (c.x (52), c.y (129));
    p.lineTo (c.x (52), c.y (412));
    p.lineTo (c.x (xw), c.y (412));
    p.lineTo (c.x (xw), c.y (129));
    p.lineTo (c.x (xo), c.y (129));
    p.lineTo (c.x (xo), c.y (433));
    p.lineTo (c.x (31), c.y (433));
    p.closeSubPath();
    return p;
}

// Skin 4's bevels: highlights and shadows along the frames' outer edges and their windows.
void drawFrameBevels (juce::Graphics& g, const Canvas& c, float xw, float width)
{
    const float xo = xw + 21.0f;
    const float frameWidth = xo - 31.0f;
    const float top = c.y (81), bottom = c.y (433);

    // Outer top edge and outer bottom edge, across both frames to the panel's right edge.
    verticalFade (g, c, { c.x (31), top, width - c.x (31), c.len (4) }, 6, sheen, clearWhite);
    // The bottom edge starts 2 units further left than the top one and runs 2 units past the right
    // edge.
    verticalFade (g, c, { c.x (29), c.y (429), width + c.len (2) - c.x (29), c.len (4) }, 6, clearBlack, black);

    // Outer left edge, both sides of the shared edge, outer right edge of the second frame.
    const float h = bottom - top;
    horizontalFade (g, c, { c.x (31), top, c.len (4), h }, 6, black, clearBlack);
    // The two frames meet at xo, and a dark fade on each side of that line marks the shared edge.
    horizontalFade (g, c, { c.x (xo - 4), top, c.len (4), h }, 6, clearBlack, black);
    horizontalFade (g, c, { c.x (xo), top, c.len (4), h }, 6, black, clearBlack);
    horizontalFade (g, c, { c.x (xo + frameWidth - 4), top, c.len (4), h }, 6, clearBlack, black);

    // The window edges of each frame.
    for (const float shift : { 0.0f, frameWidth })
    {
        // A shift of 0 gives the first frame's window and frameWidth the second's. Shadows go
        // above the window and at its sides, and a sheen runs along its bottom.
        const float left = 52.0f + shift, right = xw + shift;
        horizontalFade (g, c, c.rect (left - 4, 127, 4, 287), 4, clearBlack, black);
        horizontalFade (g, c, c.rect (right, 127, 4, 287), 4, black, clearBlack);
        verticalFade (g, c, c.rect (left - 2, 125, right - left + 4, 4), 4, clearBlack, black);
        verticalFade (g, c, c.rect (left - 2, 412, right - left + 4, 4), 4, sheen, clearWhite);
    }
}

// Skin 4's shading over the plates.
void drawPlateShading (juce::Graphics& g, const Canvas& c, bool metersOnly, float width, float height)
{
    const float corner = 2.0f;
    verticalFade (g, c, { 0, 0, width, c.len (7) }, corner, black, clearBlack);

    // The seam below the top plate, from y 62 to 68, is drawn only when the controls are shown.
    if (! metersOnly)
    {
        verticalFade (g, c, { 0, c.y (62), width, c.len (4) }, corner, clearBlack, black);
        verticalFade (g, c, { 0, c.y (64), width, c.len (4) }, corner, black, clearBlack);
    }

    verticalFade (g, c, { 0, c.y (649), width, c.len (4) }, corner, clearBlack, black);
    horizontalFade (g, c, { 0, 0, c.len (8), height }, corner, black, clearBlack);
    horizontalFade (g, c, { width - c.len (8), 0, c.len (8), height }, corner, clearBlack, black);

    // Both ends move outward by the shift, the left one through c.x and the right one by adding
    // the shift back, so the band stays symmetric across the panel.
    const float left = c.x (30), right = width - c.len (30) + c.len (c.ox);
    verticalFade (g, c, { left, c.y (77), right - left, c.len (4) }, corner, clearBlack, black);
    verticalFade (g, c, { left, c.y (433), right - left, c.len (4) }, corner, black, clearBlack);
    horizontalFade (g, c, c.rect (28, 78, 4, 358), corner, clearBlack, black);
    horizontalFade (g, c, c.rect (1280, 78, 4, 358), corner, black, clearBlack);
}

void drawVectorBackdrop (juce::Graphics& g, const Canvas& c, int skin, bool dual, bool metersOnly, float width,
                         float height, juce::Colour frameColour, juce::Colour plateColour)
{
    // An xw of 630 gives a frameWidth of 620, and the dual layout's 635 gives 625; that width is
    // the offset of the second frame.
    const float xw = dual ? 635.0f : 630.0f;
    const float frameWidth = xw + 21.0f - 31.0f;

    // The frame, and its copy one frame further right for the second meter.
    const auto frame = framePath (c, xw);
    g.setColour (frameColour);
    g.fillPath (frame);
    // The translation is in pixels, so the frame width is scaled with len.
    g.fillPath (frame, juce::AffineTransform::translation (c.len (frameWidth), 0.0f));

    if (skin == texturedSkin)
        drawFrameBevels (g, c, xw, width);

    // The plates. Their side margin already holds the horizontal shift; the width is the panel's.
    const float m = 2.0f - c.ox;
    const float corner = c.len (7.5f);
    const float columnTop = metersOnly ? 46.0f : 66.0f;
    juce::Path plates;
    plates.addRoundedRectangle (c.len (m), c.y (2), width - 2 * c.len (m), c.len (62), corner);
    plates.addRoundedRectangle (c.len (m), c.y (columnTop), width - 2 * c.len (m), c.len (metersOnly ? 35.0f : 15.0f),
                                corner);
    plates.addRoundedRectangle (c.len (m), c.y (columnTop), c.len (29), c.len (586), corner);
    plates.addRoundedRectangle (width - c.len (m) - c.len (29), c.y (columnTop), c.len (29), c.len (586), corner);
    plates.addRoundedRectangle (c.len (m), c.y (433), width - 2 * c.len (m), c.len (219), corner);
    g.setColour (plateColour);
    g.fillPath (plates);

    if (skin != texturedSkin)
        return;

    const auto& texture = panelArtwork().texture;
    if (texture.isValid())
    {
        // The tile is 1000 by 500 reference units at the current scale, and at least 1 pixel each
        // way so that a tiny scale still rescales to a real image. saveState and restoreState keep
        // the tiled fill from reaching later drawing.
        const auto tile = texture.rescaled (juce::jmax (1, (int) c.len (1000)), juce::jmax (1, (int) c.len (500)));
        g.saveState();
        g.setTiledImageFill (tile, 0, 0, 0.15f);
        g.fillPath (plates);
        g.restoreState();
    }

    drawPlateShading (g, c, metersOnly, width, height);
}

// The maker's and the product's names; their rectangles are scaled but never shifted.
void drawNames (juce::Graphics& g, float s, juce::Colour colour, float makerHeight, juce::Rectangle<float> makerArea,
                float productHeight, juce::Rectangle<float> productArea)
{
    const juce::Font script (embeddedTypefaces()[typefaceScript]);
    g.setColour (colour);

    auto draw = [&] (const juce::String& text, float fontHeight, juce::Rectangle<float> area)
    {
        g.setFont (script.withHeight (fontHeight * s));
        const juce::Rectangle<int> box ((int) (area.getX() * s), (int) (area.getY() * s), (int) (area.getWidth() * s),
                                        (int) (area.getHeight() * s));
        g.drawFittedText (text, box, juce::Justification::centredLeft, 1);
    };

    draw ("Orvandell", makerHeight, makerArea);
    draw ("QARN", productHeight, productArea);
}
} // namespace

Background::Background (Processor& p, const float* scaleFactor)
    : processor (p),
      scale (scaleFactor)
{
    // The backdrop changes only with skin, view and scale, so the paint is cached. The component
    // takes no clicks, neither itself nor through its children.
    setBufferedToImage (true);
    setInterceptsMouseClicks (false, false);
}

void Background::paint (juce::Graphics& g)
{
    const int storedSkin = processor.skin.load();
    jassert (storedSkin >= 0 && storedSkin < numSkins); // the state reader keeps it in range
    // The clamp also holds in release builds, where the assertion is compiled out, so the arrays
    // below are never indexed past numSkins.
    const int skin = juce::jlimit (0, numSkins - 1, storedSkin);

    const bool dual = processor.settingOn (Setting::ShowDualMeters);
    const bool metersOnly = processor.settingOn (Setting::ShowMetersOnly);
    const bool hideAll = processor.settingOn (Setting::HideAll);

    const float s = *scale;
    // Meters-only view moves the picture 32 units left and 53 units up, or 106 units up when
    // HideAll also drops the top strip and the names.
    const Canvas c { s, metersOnly ? 32.0f : 0.0f, metersOnly ? (hideAll ? 106.0f : 53.0f) : 0.0f };
    const float width = (float) getWidth(), height = (float) getHeight();
    const auto nameColour = findColour (juce::Label::textColourId);

    if (skin < firstVectorSkin)
    {
        const auto& artwork = panelArtwork();
        const auto& panel = dual ? artwork.dual[(size_t) skin] : artwork.single[(size_t) skin];

        if (panel.isValid())
            g.drawImage (
                panel, (int) (-c.ox * s), (int) (-c.oy * s), (int) ((dual ? dualPanelWidth : singlePanelWidth) * s),
                (int) ((dual ? dualPanelHeight : singlePanelHeight) * s), 0, 0, panel.getWidth(), panel.getHeight());

        const auto& strip = artwork.topStrip[(size_t) skin];
        // Drawn only in meters-only view with the names shown: it spans the full component width
        // and is 36 units high, starting 6 units above the top.
        if (metersOnly && ! hideAll && strip.isValid())
            g.drawImage (strip, 0, (int) (-6.0f * s), getWidth(), (int) (36.0f * s), stripInset, 0,
                         strip.getWidth() - 2 * stripInset, strip.getHeight());
    }
    else
    {
        drawVectorBackdrop (g, c, skin, dual, metersOnly, width, height,
                            findColour (juce::ProgressBar::foregroundColourId),
                            findColour (juce::ProgressBar::backgroundColourId));
    }

    // Three dots go under each meter in the full view, except on skin 6; in the dual layout a
    // second trio sits under the right-hand meter.
    if (! metersOnly && skin != skinWithoutDots)
    {
        g.setColour (nameColour);
        const float diameter = c.len (8);
        auto dot = [&] (float x, float y) { g.fillEllipse (c.x (x), c.y (y), diameter, diameter); };
        dot (338, 481);
        dot (389, 570);
        dot (286, 570);

        if (dual)
        {
            dot (962, 481);
            dot (1013, 570);
            dot (911, 570);
        }
    }

    // Meters-only view draws small names on every skin unless HideAll is set. The full view draws
    // them only on the vector skins, with the product name beside the maker's in the dual layout
    // and below it in the single one.
    if (metersOnly)
    {
        if (! hideAll)
            drawNames (g, s, nameColour, 22, { 10, 5, 100, 22 }, 18, { 100, 7, 50, 18 });
    }
    else if (skin >= firstVectorSkin)
    {
        if (dual)
            drawNames (g, s, nameColour, 42, { 10, 9, 200, 50 }, 28, { 180, 9, 80, 50 });
        else
            drawNames (g, s, nameColour, 42, { 10, 9, 200, 50 }, 22, { 112, 44, 80, 20 });
    }
}
