// The contact sheet: every generated image on one page, and a composed preview per image skin.
#include "tools/artwork/Artwork.h"

#include "tools/artwork/ArtworkFamilies.h"
#include "tools/artwork/ArtworkTools.h"

#include "engine/SharedStaticData.h"

#include <algorithm>
#include <cmath>

namespace qarn::artwork
{
namespace
{
using juce::Colour;
using juce::Rectangle;

// Searches linearly for the first entry whose file name matches. When nothing matches it returns a
// reference to one function-local static default image, so the caller never gets a reference to a
// temporary, but receives an image with no pixels and zero size.
const juce::Image& find (const std::vector<ArtworkImage>& all, const juce::String& name)
{
    static const juce::Image none;
    for (const auto& a : all)
        if (a.fileName == name)
            return a.image;
    return none;
}

// Fills the area with 8-pixel squares in two greys so transparent parts of an image show up. The
// pattern's phase starts at the area's top-left corner, and the clip keeps part squares at the
// right and bottom edges inside the area.
void checkerboard (juce::Graphics& g, Rectangle<int> area)
{
    g.saveState();
    g.reduceClipRegion (area);
    for (int y = area.getY(); y < area.getBottom(); y += 8)
        for (int x = area.getX(); x < area.getRight(); x += 8)
        {
            // The square's parity comes from its offset inside the area. For example, an offset of
            // (8, 0) gives (1 + 0) % 2 = 1, so that square is the darker grey.
            g.setColour ((((x - area.getX()) / 8 + (y - area.getY()) / 8) % 2) == 0 ? Colour (0xff9a9a9a)
                                                                                    : Colour (0xff6a6a6a));
            g.fillRect (x, y, 8, 8);
        }
    g.restoreState();
}

// Takes five frames from vertical strips of 125-pixel square frames and lays them left to right in
// a 625 x 125 image. Frame 108 is read from source y = 108 * 125 = 13500. The layers go base,
// strip, overlay and inner, each over the one before. Any of base, overlay or inner may be invalid
// and is then skipped.
juce::Image filmstripSample (const juce::Image& strip, const juce::Image& overlay, const juce::Image& inner,
                             const juce::Image& base)
{
    const int frames[] = { 0, 36, 72, 108, 143 };
    auto out = makeArgb (125 * 5, 125);
    juce::Graphics g (out);
    for (int i = 0; i < 5; ++i)
    {
        const auto src = Rectangle<int> (0, frames[i] * 125, 125, 125);
        if (base.isValid())
            g.drawImage (base, i * 125, 0, 125, 125, src.getX(), src.getY(), 125, 125);
        g.drawImage (strip, i * 125, 0, 125, 125, src.getX(), src.getY(), 125, 125);
        // The overlay is a single 125-pixel image, not a strip, so the whole image is drawn
        // unchanged in every cell.
        if (overlay.isValid())
            g.drawImageAt (overlay, i * 125, 0);
        if (inner.isValid())
            g.drawImage (inner, i * 125, 0, 125, 125, src.getX(), src.getY(), 125, 125);
    }
    return out;
}

// The image skin's parts put together roughly as the editor shows them (at GUI size 200 %).
juce::Image skinPreview (const std::vector<ArtworkImage>& all, int skin)
{
    // The reflection panel for the skin sets the size of the preview. If it is missing, find gives
    // an empty image and the output is 0 x 0.
    const auto& panel = find (all, "VUreflection" + juce::String (skin + 1) + "1.png");
    auto out = makeArgb (panel.getWidth(), panel.getHeight());
    juce::Graphics g (out);
    g.fillAll (juce::Colours::black);
    // The helper r scales layout coordinates by s and rounds each of x, y, width and height. For
    // example, r (50, 118, 594, 296) becomes (35, 83, 416, 207).
    const auto s = 0.7f;
    const auto r = [s] (float x, float y, float w, float h)
    { return Rectangle<float> (x * s, y * s, w * s, h * s).toNearestInt(); };

    // Meter face with a plain scale, and a needle with its image.
    const auto face = r (50, 118, 594, 296).toFloat();
    // A vertical gradient from the skin's palette colour at the top of the face to its dark colour
    // at the bottom. The skin must be 0 to 3, because every per-skin table here has four entries.
    g.setGradientFill (juce::ColourGradient (skinPalette[static_cast<size_t> (skin)], face.getCentreX(), face.getY(),
                                             skinPaletteDark[static_cast<size_t> (skin)], face.getCentreX(),
                                             face.getBottom(), false));
    g.fillRect (face);
    // The pivot sits 40 * s = 28 pixels below the face, so the scale's arc is centred under the
    // face.
    const juce::Point<float> pivot (face.getCentreX(), face.getBottom() + 40.0f * s);
    const Colour ink[] = { Colour (0xff3a3a34), Colour (0xff2c2c2c), Colour (0xffc4aa5b), Colour (0xff1a96e3) };
    g.setColour (ink[skin]);
    // Draws 21 ticks from -1 to +1 radian in 0.1 steps, measured clockwise from straight up (x
    // uses sin, y uses -cos). Every fifth tick (i = 0, 5, 10, 15, 20) is longer and thicker. All
    // ticks start at radius 250 * s = 175 pixels.
    for (int i = 0; i <= 20; ++i)
    {
        const auto a = -1.0f + 2.0f * static_cast<float> (i) / 20.0f;
        const auto len = i % 5 == 0 ? 24.0f : 14.0f;
        const auto p1 = pivot + juce::Point<float> (std::sin (a), -std::cos (a)) * (250.0f * s);
        const auto p2 = pivot + juce::Point<float> (std::sin (a), -std::cos (a)) * ((250.0f + len) * s);
        g.drawLine ({ p1, p2 }, i % 5 == 0 ? 2.0f : 1.2f);
    }
    // A straight red segment between 0.6 and 1.0 radian stands in for the red zone, just outside
    // the ticks.
    g.setColour (Colour (0xffe62f25));
    g.drawLine ({ pivot + juce::Point<float> (std::sin (0.6f), -std::cos (0.6f)) * (262.0f * s),
                  pivot + juce::Point<float> (std::sin (1.0f), -std::cos (1.0f)) * (262.0f * s) },
                5.0f);
    {
        // The needle image is laid along +y from the origin. Rotating by pi turns it to point up,
        // and adding angle then turns it clockwise by 0.35 radian, the same convention as the
        // ticks, before the transform moves the origin to the pivot.
        const auto angle = 0.35f;
        const auto len = 290.0f * s;
        const juce::String imageNames[] = { "needleShadow.png", "needleShadowSpitz.png", "needleShadow.png",
                                            "needleGlow.png" };
        const auto& needleImage = find (all, imageNames[skin]);
        g.saveState();
        g.addTransform (
            juce::AffineTransform::rotation (angle + juce::MathConstants<float>::pi).translated (pivot.x, pivot.y));
        g.drawImage (needleImage, Rectangle<float> (-0.0525f * len, 0.0f, len / 10.0f, len));
        g.setColour (ink[skin]);
        g.fillRect (Rectangle<float> (-1.2f, 0.0f, 2.4f, len));
        g.restoreState();
    }
    // The background image is drawn after the face, the scale and the needle, so it lies over
    // them.
    g.drawImage (find (all, "BG" + juce::String (skin + 1) + ".png"), r (52, 128, 578, 287).toFloat());

    // LED in its overlay corner.
    const auto led = r (560, 150, 60, 60).reduced (juce::roundToInt (60 * s * 0.23f));
    g.drawImage (find (all, "LED0_off.png"), led.toFloat());
    // The red image is drawn over the off image in the same square, so the preview shows the LED
    // lit.
    g.drawImage (find (all, "LED0_red.png"), led.toFloat());

    // The panel is drawn at its own size over everything drawn so far.
    g.drawImageAt (panel, 0, 0);

    // Selectors and the preset browser: the glass images stretched as the look-and-feel does.
    const auto bright = skin == 0;
    g.drawImage (find (all, bright ? "GlassBrightLargeFull.png" : "GlassBrownLargeFull.png"),
                 r (189, 8, 257, 62).toFloat());
    g.drawImage (find (all, bright ? "GlassBrightPillOff.png" : "GlassBrownPillOff.png"),
                 r (682 - 220, 8, 110, 62).toFloat());
    g.drawImage (find (all, bright ? "GlassBrightPillOff.png" : "GlassBrownPillOff.png"),
                 r (682 - 110, 8, 110, 62).toFloat());
    const Colour textColours[] = { Colour (0xff000000), Colour (0xffdcdcd6), Colour (0xffc6b569), Colour (0xff7bb9e0) };
    g.setColour (textColours[skin]);
    g.setFont (embeddedFont (typefaceStandard, 13.0f));
    g.drawText ("DEFAULT", r (189, 8, 257, 62), juce::Justification::centred);
    g.drawText ("creme", r (682 - 220, 8, 110, 62), juce::Justification::centred);
    g.drawText ("200%", r (682 - 110, 8, 110, 62), juce::Justification::centred);

    // DISPLAY buttons: the first lit.
    const juce::String onNames[] = { "GlassBrightSquareOn.png", "GlassBrownSquareOnJade.png",
                                     "GlassBrownSquareOnAmber.png", "GlassBrownSquareOnBlue.png" };
    // Three 72-unit squares side by side, starting at x = 430, 502 and 574. Only the first uses
    // the skin's lit image.
    for (int i = 0; i < 3; ++i)
    {
        const auto b = r (430.0f + 72.0f * static_cast<float> (i), 510, 72, 72);
        const auto& img = i == 0 ? find (all, onNames[skin])
                                 : find (all, bright ? "GlassBrightSquareOff.png" : "GlassBrownSquareOff.png");
        // The glass is moved right by 2 % and down by 10 % of the square, then drawn at 98.2 % of
        // its size.
        g.drawImage (img, Rectangle<float> (static_cast<float> (b.getX()) + 0.02f * static_cast<float> (b.getWidth()),
                                            static_cast<float> (b.getY()) + 0.1f * static_cast<float> (b.getHeight()),
                                            0.982f * static_cast<float> (b.getWidth()),
                                            0.982f * static_cast<float> (b.getHeight())));
        // The label on the lit button is dark grey on the bright skin and black on the others. The
        // unlit labels use the skin's text colour, and every label is moved down by 5 % of the
        // button height.
        g.setColour (i == 0 ? (bright ? Colour (0xff484848) : juce::Colours::black) : textColours[skin]);
        g.drawText (i == 0 ? "M" : (i == 1 ? "LR" : "MS"),
                    b.translated (0, juce::roundToInt (0.05f * static_cast<float> (b.getHeight()))),
                    juce::Justification::centred);
    }

    // The trim knob with its shadow, body, marks and cap.
    {
        // The knob's 123-unit square sits 26 right and 33 down inside the 175-unit block that
        // holds the shadow and the label.
        const auto knob = r (254 + 26, 446 + 33, 123, 123);
        // The shadow's opacity works out to 0.35 for skins 0 and 1 and 0.7 for skins 2 and 3. It
        // is reset to 1 right after the shadow is drawn, so the knob layers stay opaque.
        g.setOpacity (0.35f * (skin < 2 ? 0.5f : 1.0f) * 2.0f);
        g.drawImage (find (all, "KnobShadow.png"), r (254, 446 + 46, 175, 175).toFloat());
        g.setOpacity (1.0f);
        // Frame 100 of the 125-pixel frames starts at source y = 12500.
        const auto frameY = 100 * 125;
        // Skin 0 uses only the creme knob strip. The other skins stack the black grip, a static
        // indicator overlay, and the skin's inner pointer strip numbered skin + 1.
        const auto& strip = find (all, skin == 0 ? "KnobTCcremeDark.png" : "GripSharpBlack.png");
        g.drawImage (strip, knob.getX(), knob.getY(), knob.getWidth(), knob.getHeight(), 0, frameY, 125, 125);
        if (skin > 0)
        {
            const juce::String overlays[] = { "", "IndicatorLineSilver.png", "IndicatorLineGold.png",
                                              "IndicatorCircleCreme.png" };
            g.drawImage (find (all, overlays[skin]), knob.toFloat());
            g.drawImage (find (all, "Knob.Inner." + juce::String (skin + 1) + ".png"), knob.getX(), knob.getY(),
                         knob.getWidth(), knob.getHeight(), 0, frameY, 125, 125);
        }
        g.setColour (textColours[skin]);
        // Three marker dots, each 8 * s = 5.6 pixels across. Their top-left corners are the listed
        // points scaled by s.
        for (const auto& dot : { juce::Point<float> (338, 481), { 389, 570 }, { 286, 570 } })
            g.fillEllipse (dot.x * s, dot.y * s, 8 * s, 8 * s);
        g.setFont (embeddedFont (typefaceStandard, 18.0f));
        g.drawText ("TRIM", r (254, 446, 175, 37), juce::Justification::centredTop);
    }
    return out;
}

// The meters-only view of an image skin: the panel moved up and left, the top strip over it.
juce::Image metersOnlyPreview (const std::vector<ArtworkImage>& all, int skin)
{
    // The output is roundToInt (433.3) x roundToInt (285.6) = 433 x 286. The full preview is drawn
    // 22 pixels left and 37 pixels up, so only its meter area shows.
    const auto s = 0.7f;
    // Builds the whole skin preview again on each call and keeps only a cut-out of it.
    const auto full = skinPreview (all, skin);
    auto out = makeArgb (juce::roundToInt (619 * s), juce::roundToInt (408 * s));
    juce::Graphics g (out);
    g.fillAll (juce::Colours::black);
    g.drawImageAt (full, -juce::roundToInt (32 * s), -juce::roundToInt (53 * s));
    const auto& strip = find (all, "Top" + juce::String (skin + 1) + ".png");
    // Trims 20 source pixels from each side of the top strip and stretches the rest across the
    // full width, 25 pixels tall. It starts at y = -4, so its top edge is cut off.
    g.drawImage (strip, 0, juce::roundToInt (-6 * s), out.getWidth(), juce::roundToInt (36 * s), 20, 0,
                 strip.getWidth() - 40, strip.getHeight());
    const Colour textColours[] = { Colour (0xff000000), Colour (0xffdcdcd6), Colour (0xffc6b569), Colour (0xff7bb9e0) };
    g.setColour (textColours[skin]);
    g.setFont (embeddedFont (typefaceScript, 22 * s));
    g.drawFittedText ("Orvandell", Rectangle<float> (10 * s, 5 * s, 100 * s, 22 * s).toNearestInt(),
                      juce::Justification::centredLeft, 1);
    g.setFont (embeddedFont (typefaceScript, 18 * s));
    g.drawFittedText ("QARN", Rectangle<float> (100 * s, 7 * s, 50 * s, 18 * s).toNearestInt(),
                      juce::Justification::centredLeft, 1);
    return out;
}
} // namespace

juce::Image makeContactSheet (const std::vector<ArtworkImage>& all)
{
    // The sheet is 1960 pixels wide. margin is the gap around and between cells, and caption is
    // the 16-pixel text band above each image.
    constexpr int sheetWidth = 1960, margin = 16, caption = 16;
    // A cell holds a captioned image, a whole-number zoom, and whether a checkerboard goes behind
    // it to show transparency.
    struct Cell
    {
        juce::String caption;
        juce::Image image;
        int scale;
        bool checker;
    };
    std::vector<Cell> cells;
    for (const auto& a : all)
    {
        const auto& img = a.image;
        // Reflection panels and top strips are skipped here. The panels whose names end in "1.png"
        // appear only inside the previews, and the others are added after the previews.
        if (a.fileName.startsWith ("VUreflection") || a.fileName.startsWith ("Top"))
            continue; // shown in the previews and below
        // A height of 18000 is 144 frames of 125 pixels, which marks a filmstrip. A filmstrip is
        // shown as a five-frame sample instead of one tall strip. Strips whose names start with
        // "Knob.Inner" are also shown as the inner layer over the black grip strip.
        if (img.getHeight() == 18000)
        {
            const auto base = a.fileName.startsWith ("Knob.Inner") ? find (all, "GripSharpBlack.png") : juce::Image();
            cells.push_back ({ a.fileName, filmstripSample (img, {}, {}, {}), 1, true });
            if (base.isValid())
                cells.push_back ({ a.fileName + " on GripSharpBlack", filmstripSample (base, {}, img, {}), 1, true });
            continue;
        }
        // Images no larger than 75 x 75 are doubled, and their captions give their size in pixels.
        // Images whose names start with "Brushed" get no checkerboard.
        const auto scale = img.getWidth() <= 75 && img.getHeight() <= 75 ? 2 : 1;
        cells.push_back ({ a.fileName + " " + juce::String (img.getWidth()) + "x" + juce::String (img.getHeight()), img,
                           scale, ! a.fileName.startsWith ("Brushed") });
    }
    // The knob of each image skin, composed as the knob paints it, at three times its size.
    {
        // Four 125-pixel knob cells at frame 100, layered in the same order as the trim knob in
        // skinPreview. The cell is shown at zoom 3, so it takes 1500 x 375 pixels on the sheet.
        auto knobs = makeArgb (125 * 4, 125);
        juce::Graphics kg (knobs);
        const char* overlays[] = { "", "IndicatorLineSilver.png", "IndicatorLineGold.png", "IndicatorCircleCreme.png" };
        for (int skin = 0; skin < 4; ++skin)
        {
            kg.drawImage (find (all, skin == 0 ? "KnobTCcremeDark.png" : "GripSharpBlack.png"), skin * 125, 0, 125, 125,
                          0, 100 * 125, 125, 125);
            if (skin > 0)
            {
                kg.drawImageAt (find (all, overlays[skin]), skin * 125, 0);
                kg.drawImage (find (all, "Knob.Inner." + juce::String (skin + 1) + ".png"), skin * 125, 0, 125, 125, 0,
                              100 * 125, 125, 125);
            }
        }
        cells.push_back ({ "knobs of skins 0-3, frame 100, 3x", knobs, 3, true });
    }
    for (int skin = 0; skin < 4; ++skin)
        cells.push_back ({ "preview skin " + juce::String (skin), skinPreview (all, skin), 1, false });
    for (int skin = 0; skin < 4; ++skin)
        cells.push_back ({ "meters-only skin " + juce::String (skin), metersOnlyPreview (all, skin), 1, false });
    for (const auto& a : all)
        if (a.fileName.startsWith ("VUreflection") && a.fileName.endsWith ("2.png"))
            cells.push_back ({ a.fileName, a.image, 1, true });
    for (const auto& a : all)
        if (a.fileName.startsWith ("Top"))
            cells.push_back ({ a.fileName, a.image, 1, false });

    // Flow layout.
    std::vector<Rectangle<int>> places;
    // Places cells left to right and wraps when a cell would pass the right margin. The x > margin
    // test keeps a row from wrapping before its first cell, so a cell wider than the sheet still
    // gets placed alone at a row start. For example, with x = 900 the 1500-wide knob cell needs
    // 2400 > 1944, so it starts a new row. Each row is as tall as its tallest cell.
    int x = margin, y = margin, rowHeight = 0;
    for (const auto& c : cells)
    {
        const auto w = c.image.getWidth() * c.scale, h = c.image.getHeight() * c.scale + caption;
        if (x + w > sheetWidth - margin && x > margin)
        {
            x = margin;
            y += rowHeight + margin;
            rowHeight = 0;
        }
        places.push_back ({ x, y, w, h });
        x += w + margin;
        rowHeight = std::max (rowHeight, h);
    }
    // The sheet height follows from the last row, so it grows with the number and size of the
    // cells.
    const auto sheetHeight = y + rowHeight + margin;

    // The sheet is an opaque dark grey image.
    auto sheet = makeRgb (sheetWidth, sheetHeight, Colour (0xff303030));
    juce::Graphics g (sheet);
    g.setFont (embeddedFont (typefaceStandard, 12.0f));
    for (size_t i = 0; i < cells.size(); ++i)
    {
        const auto& c = cells[i];
        // Each image is stretched into its place below the caption band. Its size there was
        // already multiplied by the cell's zoom.
        const auto area = places[i].withTrimmedTop (caption);
        if (c.checker)
            checkerboard (g, area);
        // Low resampling quality in JUCE uses nearest-neighbour scaling, so the zoomed small
        // images and knobs show their pixels sharply.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (c.image, area.toFloat());
        g.setColour (juce::Colours::white);
        g.drawText (c.caption, places[i].withHeight (caption), juce::Justification::centredLeft);
    }
    return sheet;
}
} // namespace qarn::artwork
