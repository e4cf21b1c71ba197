// Panel plates of the image skins, their meters-only top strips and the brushed-metal texture.
#include "tools/artwork/ArtworkFamilies.h"
#include "tools/artwork/ArtworkTools.h"

#include "engine/SharedStaticData.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qarn::artwork
{
namespace
{
using juce::Colour;
using juce::ColourGradient;
using juce::Path;
using juce::Rectangle;

// Per-skin materials. The plate carries the controls (its text colour is the skin's label
// colour); the frame surrounds the meter windows.
struct PanelLook
{
    Colour gap;      // what shows between the plates
    Colour plateTop; // plate colour at the top of the panel
    Colour plateBottom;
    Colour frame;
    Colour ink;    // names
    Colour accent; // pinstripe or neon line around the windows (transparent: none)
    int texture;   // 0 fine paint, 1 brushed, 2 wood grain, 3 dark brushed
};

const PanelLook& lookFor (int skin)
{
    static const PanelLook looks[] = {
        { Colour (0xff17140f), Colour (0xffe6dcc4), Colour (0xffd3c6a8), Colour (0xffc2b391), Colour (0xff2a231a),
          Colour (0x00000000), 0 },
        { Colour (0xff070a0b), Colour (0xff3e5256), Colour (0xff2c3b3e), Colour (0xff1b2628), Colour (0xffdcdcd6),
          Colour (0x00000000), 1 },
        { Colour (0xff050302), Colour (0xff4a2c16), Colour (0xff3a210f), Colour (0xff0e0a05), Colour (0xffc6b569),
          Colour (0xffc6b569), 2 },
        { Colour (0xff000000), Colour (0xff17191c), Colour (0xff0d0e10), Colour (0xff050506), Colour (0xff7bb9e0),
          Colour (0xff1a96e3), 3 },
    };
    return looks[std::clamp (skin, 0, 3)];
}

// A periodic 1-D noise: random values smoothed by a circular box, so it wraps seamlessly.
std::vector<float> periodicNoise (Rng& rng, int length, int smoothing)
{
    std::vector<float> raw (static_cast<size_t> (length)), out (raw.size());
    for (auto& v : raw)
        v = rng.bipolar();
    for (int pass = 0; pass < 3; ++pass)
    {
        for (int i = 0; i < length; ++i)
        {
            float sum = 0.0f;
            for (int k = -smoothing; k <= smoothing; ++k)
                sum += raw[static_cast<size_t> (((i + k) % length + length) % length)];
            out[static_cast<size_t> (i)] = sum / static_cast<float> (2 * smoothing + 1);
        }
        raw = out;
    }
    // Normalise to about -1..1.
    float peak = 1.0e-6f;
    for (auto v : raw)
        peak = std::max (peak, std::abs (v));
    for (auto& v : raw)
        v /= peak;
    return raw;
}

// Smooth 2-D value noise on an integer lattice, from a hash of the lattice point: no state, same
// value for the same point on every machine.
float latticeValue (int x, int y, uint64_t seed)
{
    Rng rng (seed ^ (static_cast<uint64_t> (static_cast<uint32_t> (x)) * 0x9e3779b1ull)
             ^ (static_cast<uint64_t> (static_cast<uint32_t> (y)) << 32));
    return rng.bipolar();
}

float valueNoise (float x, float y, uint64_t seed)
{
    const auto x0 = static_cast<int> (std::floor (x)), y0 = static_cast<int> (std::floor (y));
    const auto fx = x - static_cast<float> (x0), fy = y - static_cast<float> (y0);
    const auto sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    const auto top = latticeValue (x0, y0, seed) + sx * (latticeValue (x0 + 1, y0, seed) - latticeValue (x0, y0, seed));
    const auto bottom =
        latticeValue (x0, y0 + 1, seed) + sx * (latticeValue (x0 + 1, y0 + 1, seed) - latticeValue (x0, y0 + 1, seed));
    return top + sy * (bottom - top);
}

float fractalNoise (float x, float y, uint64_t seed)
{
    return 0.6f * valueNoise (x, y, seed) + 0.28f * valueNoise (x * 2.1f, y * 2.1f, seed + 1)
           + 0.12f * valueNoise (x * 4.3f, y * 4.3f, seed + 2);
}

// The plate texture at pixel size: a vertical colour ramp with the skin's surface on top.
juce::Image plateTexture (const PanelLook& look, int width, int height, uint64_t seed)
{
    auto image = makeRgb (width, height, look.plateTop);
    Rng rng (seed);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

    std::vector<float> rowShade (static_cast<size_t> (height));
    for (auto& v : rowShade)
        v = rng.bipolar();

    // Brushed streaks: a few long periodic noises shared by all rows, each row taking its own offset.
    const auto streaks = periodicNoise (rng, 2048, 24);
    const auto fine = periodicNoise (rng, 2048, 3);

    for (int y = 0; y < height; ++y)
    {
        const auto t = static_cast<float> (y) / static_cast<float> (std::max (1, height - 1));
        const auto base = mix (look.plateTop, look.plateBottom, t);
        const auto offset = static_cast<int> (rng.next01() * 2048.0f);
        const auto offset2 = static_cast<int> (rng.next01() * 2048.0f);
        for (int x = 0; x < width; ++x)
        {
            float shade = 0.0f;
            switch (look.texture)
            {
                case 0: // paint: almost smooth, a whisper of orange peel
                    shade = 0.006f * streaks[static_cast<size_t> ((x + offset) % 2048)]
                            + 0.004f * rowShade[static_cast<size_t> (y)];
                    break;
                case 1:
                case 3:
                {
                    const auto amount = look.texture == 1 ? 0.055f : 0.065f;
                    shade = amount
                            * (0.55f * streaks[static_cast<size_t> ((x + offset) % 2048)]
                               + 0.3f * fine[static_cast<size_t> ((x + offset2) % 2048)]
                               + 0.25f * rowShade[static_cast<size_t> (y)]);
                    break;
                }
                default:
                {
                    // Wood: growth rings cut lengthwise, bent by slow turbulence, with fine fibres
                    // along the grain and broad changes of colour across the board.
                    const auto fx = static_cast<float> (x), fy = static_cast<float> (y);
                    const auto bend = 22.0f * fractalNoise (fx / 260.0f, fy / 70.0f, seed + 10)
                                      + 4.0f * fractalNoise (fx / 45.0f, fy / 14.0f, seed + 20);
                    const auto ring = (fy + bend) / 11.0f;
                    const auto phase = ring - std::floor (ring);
                    const auto late = smoothStep (0.55f, 0.8f, phase) * (1.0f - smoothStep (0.88f, 1.0f, phase));
                    const auto broad = fractalNoise (fx / 380.0f, fy / 160.0f, seed + 30);
                    shade = -0.11f * late + 0.05f * broad + 0.03f * fine[static_cast<size_t> ((x + offset2) % 2048)]
                            + 0.025f * rowShade[static_cast<size_t> (y)];
                    break;
                }
            }
            const auto c = shade >= 0.0f ? base.brighter (shade * 2.0f) : base.darker (-shade * 2.0f);
            data.setPixelColour (x, y, c);
        }
    }
    return image;
}

Path roundedRect (float x, float y, float w, float h, float r)
{
    Path p;
    p.addRoundedRectangle (x, y, w, h, r);
    return p;
}

// Clears the covered pixels (anti-aliased) so the meters show through.
void cutOut (juce::Image& image, const Path& path, const juce::AffineTransform& transform)
{
    juce::Image mask (juce::Image::SingleChannel, image.getWidth(), image.getHeight(), true, juce::SoftwareImageType());
    {
        juce::Graphics mg (mask);
        mg.setColour (juce::Colours::white);
        mg.fillPath (path, transform);
    }
    const juce::Image::BitmapData m (mask, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData d (image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
        {
            const auto cover = *m.getPixelPointer (x, y);
            if (cover == 0)
                continue;
            auto* p = reinterpret_cast<juce::PixelARGB*> (d.getPixelPointer (x, y));
            p->multiplyAlpha (255 - cover);
        }
}
} // namespace

juce::Image drawPanel (int skin, bool dual)
{
    const auto& look = lookFor (skin);
    const auto refW = dual ? 1312.0f : 682.0f;
    const auto refH = dual ? 933.0f : 886.0f;
    const auto pixW = dual ? 918 : 477;
    const auto pixH = dual ? (skin == 0 ? 653 : 652) : 619;
    const auto toPixels =
        juce::AffineTransform::scale (static_cast<float> (pixW) / refW, static_cast<float> (pixH) / refH);

    auto image = makeArgb (pixW, pixH);
    juce::Graphics g (image);
    g.fillAll (look.gap);

    const auto texture =
        plateTexture (look, pixW, pixH, 0xa11ce000u + static_cast<uint64_t> (skin * 2 + (dual ? 1 : 0)));

    // Reference geometry, as the vector skins lay it out.
    const auto xw = dual ? 635.0f : 630.0f;
    const auto xo = xw + 21.0f;
    const auto frameRight = dual ? xo + (xo - 31.0f) : xo;
    const std::vector<Rectangle<float>> windows =
        dual ? std::vector<Rectangle<float>> { { 52.0f, 129.0f, xw - 52.0f, 283.0f },
                                               { 52.0f + 625.0f, 129.0f, xw - 52.0f, 283.0f } }
             : std::vector<Rectangle<float>> { { 52.0f, 129.0f, xw - 52.0f, 283.0f } };

    // Plates: the top plate and the body, with rounded corners and a bevel.
    Path plates;
    plates.addRoundedRectangle (2.0f, 2.0f, refW - 4.0f, 62.0f, 7.5f);
    plates.addRoundedRectangle (2.0f, 66.0f, refW - 4.0f, refH - 68.0f, 7.5f);
    {
        g.saveState();
        g.reduceClipRegion (plates, toPixels);
        g.drawImageAt (texture, 0, 0);
        g.restoreState();
        for (const auto& r : { Rectangle<float> (2.0f, 2.0f, refW - 4.0f, 62.0f),
                               Rectangle<float> (2.0f, 66.0f, refW - 4.0f, refH - 68.0f) })
        {
            ColourGradient bevel (Colour (0x60ffffff), 0.0f, r.getY(), Colour (0x00ffffff), 0.0f, r.getY() + 6.0f,
                                  false);
            bevel.point1 = bevel.point1.transformedBy (toPixels);
            bevel.point2 = bevel.point2.transformedBy (toPixels);
            g.setGradientFill (bevel);
            g.strokePath (
                roundedRect (r.getX() + 0.75f, r.getY() + 0.75f, r.getWidth() - 1.5f, r.getHeight() - 1.5f, 7.0f),
                juce::PathStrokeType (1.5f), toPixels);
        }
    }

    // The frame around the meters: a raised bezel with its own shadow on the plate.
    Path frame;
    frame.addRoundedRectangle (31.0f, 81.0f, frameRight - 31.0f, 433.0f - 81.0f, 6.0f);
    {
        Path shadowPath (frame);
        shadowPath.applyTransform (toPixels);
        drawSoftShadow (g, shadowPath, Colour (0xb0000000), 3.0f, { 0.0f, 2.0f }, image.getBounds());
        ColourGradient fill (look.frame.brighter (0.12f), 0.0f, 81.0f, look.frame.darker (0.15f), 0.0f, 433.0f, false);
        fill.point1 = fill.point1.transformedBy (toPixels);
        fill.point2 = fill.point2.transformedBy (toPixels);
        g.setGradientFill (fill);
        g.fillPath (frame, toPixels);
        if (look.texture != 0)
        {
            // The dark frames keep a trace of the plate's surface.
            g.saveState();
            g.reduceClipRegion (frame, toPixels);
            g.setOpacity (0.25f);
            g.drawImageAt (texture, 0, 0);
            g.restoreState();
        }
        ColourGradient edge (Colour (0x70ffffff), 0.0f, 81.0f, Colour (0x80000000), 0.0f, 433.0f, false);
        edge.point1 = edge.point1.transformedBy (toPixels);
        edge.point2 = edge.point2.transformedBy (toPixels);
        g.setGradientFill (edge);
        g.strokePath (roundedRect (31.6f, 81.6f, frameRight - 32.2f, 433.0f - 82.2f, 5.5f), juce::PathStrokeType (1.2f),
                      toPixels);
    }

    // The windows' chamfer: the lower edge catches the light, the upper lies in shadow.
    for (const auto& w : windows)
    {
        const auto chamfer = w.expanded (3.5f);
        ColourGradient grad (Colour (0xc0000000), 0.0f, chamfer.getY(), Colour (0x50ffffff), 0.0f, chamfer.getBottom(),
                             false);
        grad.point1 = grad.point1.transformedBy (toPixels);
        grad.point2 = grad.point2.transformedBy (toPixels);
        g.setGradientFill (grad);
        g.fillPath (roundedRect (chamfer.getX(), chamfer.getY(), chamfer.getWidth(), chamfer.getHeight(), 6.0f),
                    toPixels);

        if (! look.accent.isTransparent())
        {
            const auto line = w.expanded (9.0f);
            const auto linePath = roundedRect (line.getX(), line.getY(), line.getWidth(), line.getHeight(), 8.0f);
            if (look.texture == 3)
            {
                // Neon tube: a wide soft glow and a bright core.
                Path tube;
                juce::PathStrokeType (2.2f).createStrokedPath (tube, linePath, toPixels);
                drawSoftShadow (g, tube, look.accent.withAlpha (0.9f), 3.5f, {}, image.getBounds());
                g.setColour (Colour (0xffa8dcff));
                g.fillPath (tube);
            }
            else
            {
                g.setColour (look.accent.withAlpha (0.75f));
                g.strokePath (linePath, juce::PathStrokeType (1.0f), toPixels);
            }
        }
    }

    // Names, with a faint emboss so they read as printed on the plate.
    {
        const auto sx = static_cast<float> (pixW) / refW;
        const auto drawName = [&] (const juce::String& text, float height, Rectangle<float> area)
        {
            const auto font = embeddedFont (typefaceScript, height * sx);
            const auto r = area.transformedBy (toPixels).toNearestInt();
            g.setFont (font);
            if (look.texture == 3)
            {
                auto glow = makeArgb (pixW, pixH);
                {
                    juce::Graphics gg (glow);
                    gg.setFont (font);
                    gg.setColour (look.accent);
                    gg.drawFittedText (text, r, juce::Justification::centredLeft, 1);
                }
                blur (glow, 2.5f);
                g.drawImageAt (glow, 0, 0);
            }
            else
            {
                g.setColour (look.texture == 0 ? Colour (0x90ffffff) : Colour (0xc0000000));
                g.drawFittedText (text, r.translated (0, 1), juce::Justification::centredLeft, 1);
            }
            g.setColour (look.ink);
            g.drawFittedText (text, r, juce::Justification::centredLeft, 1);
        };
        drawName ("Orvandell", 42.0f, { 10.0f, 9.0f, 200.0f, 50.0f });
        if (dual)
            drawName ("QARN", 28.0f, { 180.0f, 9.0f, 80.0f, 50.0f });
        else
            drawName ("QARN", 22.0f, { 112.0f, 44.0f, 80.0f, 20.0f });
    }

    // The meter windows: cleared, then given the inner shadow of the frame and a faint reflection.
    for (const auto& w : windows)
    {
        const auto windowPath = roundedRect (w.getX(), w.getY(), w.getWidth(), w.getHeight(), 4.0f);
        cutOut (image, windowPath, toPixels);
        g.saveState();
        g.reduceClipRegion (windowPath, toPixels);
        Path ring;
        ring.addRectangle (w.expanded (30.0f));
        ring.addRoundedRectangle (w.reduced (1.0f), 4.0f);
        ring.setUsingNonZeroWinding (false);
        ring.applyTransform (toPixels);
        drawSoftShadow (g, ring, Colour (0xd0000000), 4.0f, { 0.0f, 2.5f }, image.getBounds());
        Path glare;
        glare.startNewSubPath (w.getX(), w.getY());
        glare.lineTo (w.getX() + w.getWidth() * 0.42f, w.getY());
        glare.lineTo (w.getX() + w.getWidth() * 0.18f, w.getBottom());
        glare.lineTo (w.getX(), w.getBottom());
        glare.closeSubPath();
        ColourGradient grad (Colour (0x14ffffff), w.getX(), w.getY(), Colour (0x00ffffff),
                             w.getX() + w.getWidth() * 0.3f, w.getBottom(), false);
        grad.point1 = grad.point1.transformedBy (toPixels);
        grad.point2 = grad.point2.transformedBy (toPixels);
        g.setGradientFill (grad);
        g.fillPath (glare, toPixels);
        g.restoreState();
    }
    return image;
}

juce::Image drawTopStrip (int skin)
{
    // Stretched across the meters-only view: only vertical shading, no detail along x.
    const auto& look = lookFor (skin);
    const auto height = skin < 2 ? 12 : 11;
    auto image = makeRgb (918, height, look.plateTop);
    juce::Graphics g (image);
    ColourGradient grad (look.plateTop.brighter (0.1f), 0.0f, 0.0f, look.plateBottom, 0.0f, static_cast<float> (height),
                         false);
    g.setGradientFill (grad);
    g.fillAll();
    g.setColour (Colour (0x50ffffff));
    g.fillRect (0, 0, 918, 1);
    g.setColour (Colour (0x70000000));
    g.fillRect (0, height - 1, 918, 1);
    return image;
}

juce::Image drawBrushedMetal()
{
    // Seamless in both directions: every row is a periodic noise of the image width, and rows are
    // independent, so the last row meets the first as any two rows meet.
    constexpr int size = 600;
    auto image = makeRgb (size, size, Colour (0xffb4b6b8));
    Rng rng (0xb0c4ed00u);
    const auto longStreaks = periodicNoise (rng, size, 30);
    const auto shortStreaks = periodicNoise (rng, size, 4);
    std::vector<float> rowLevel (static_cast<size_t> (size));
    for (auto& v : rowLevel)
        v = rng.bipolar();
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < size; ++y)
    {
        const auto o1 = static_cast<int> (rng.next01() * static_cast<float> (size));
        const auto o2 = static_cast<int> (rng.next01() * static_cast<float> (size));
        const auto prev = rowLevel[static_cast<size_t> ((y + size - 1) % size)];
        const auto next = rowLevel[static_cast<size_t> ((y + 1) % size)];
        const auto level = 0.5f * rowLevel[static_cast<size_t> (y)] + 0.25f * (prev + next);
        for (int x = 0; x < size; ++x)
        {
            const auto v = 0.5f * longStreaks[static_cast<size_t> ((x + o1) % size)]
                           + 0.35f * shortStreaks[static_cast<size_t> ((x + o2) % size)] + 0.45f * level;
            const auto grey = static_cast<uint8_t> (std::clamp (juce::roundToInt (180.0f + 26.0f * v), 0, 255));
            data.setPixelColour (x, y, Colour (grey, grey, static_cast<uint8_t> (std::min (255, grey + 2))));
        }
    }
    return image;
}
} // namespace qarn::artwork
