// Glass buttons, LEDs, the common reflection, the meter glass, needle images and the knob shadow.
#include "tools/artwork/ArtworkFamilies.h"
#include "tools/artwork/ArtworkTools.h"

#include <algorithm>
#include <cmath>

namespace qarn::artwork
{
namespace
{
using juce::Colour;
using juce::ColourGradient;
using juce::Path;
using juce::Rectangle;

Path roundedPath (Rectangle<float> r, float corner)
{
    Path p;
    p.addRoundedRectangle (r, std::min (corner, std::min (r.getWidth(), r.getHeight()) * 0.5f));
    return p;
}

struct GlassGeometry
{
    int width, height;
    float inset, corner;
};

GlassGeometry geometryFor (GlassForm form)
{
    switch (form)
    {
        case GlassForm::square: return { 110, 110, 5.0f, 16.0f };
        case GlassForm::round: return { 40, 40, 2.0f, 20.0f };
        case GlassForm::pill: return { 110, 62, 4.0f, 30.0f };
        case GlassForm::large: return { 300, 56, 4.0f, 24.0f };
    }
    return { 110, 110, 5.0f, 16.0f };
}
} // namespace

juce::Image drawGlass (GlassForm form, GlassMaterial material, Colour lamp)
{
    const auto geo = geometryFor (form);
    auto image = makeArgb (geo.width, geo.height);
    juce::Graphics g (image);

    const auto lit = ! lamp.isTransparent();
    const auto bright = material == GlassMaterial::bright;
    const auto size = std::min (geo.width, geo.height);
    const auto outer = image.getBounds().toFloat().reduced (geo.inset);
    const auto corner = std::min (geo.corner, outer.getHeight() * 0.5f);
    const auto rim = std::max (1.6f, static_cast<float> (size) * 0.035f);
    const auto inner = outer.reduced (rim);
    const auto innerCorner = std::max (0.0f, corner - rim);
    const auto outerPath = roundedPath (outer, corner);
    const auto innerPath = roundedPath (inner, innerCorner);

    // Seat: a soft dark contact shadow under the glass, and a glow around it when lit.
    drawSoftShadow (g, outerPath, Colour (0x66000000), static_cast<float> (size) * 0.025f + 0.6f,
                    { 0.0f, static_cast<float> (size) * 0.012f + 0.4f }, image.getBounds());
    if (lit)
        drawSoftShadow (g, outerPath, lamp.withAlpha (0.55f), geo.inset * 0.8f, {}, image.getBounds());

    // Rim: the thick edge of the glass, darker at the bottom.
    {
        const auto top = bright ? Colour (0xffa49a84) : Colour (0xff2a221b);
        const auto bottom = bright ? Colour (0xff5e5646) : Colour (0xff0b0806);
        ColourGradient grad (top.withAlpha (bright ? 0.5f : 0.85f), 0.0f, outer.getY(),
                             bottom.withAlpha (bright ? 0.62f : 0.95f), 0.0f, outer.getBottom(), false);
        g.setGradientFill (grad);
        g.fillPath (outerPath);
    }

    // Body.
    if (lit)
    {
        // A round lamp glow, stretched to the body's aspect ratio.
        const auto centre = inner.getCentre().translated (0.0f, inner.getHeight() * 0.12f);
        const auto radius = inner.getHeight() * 0.78f;
        ColourGradient grad (lamp.brighter (0.7f), centre.x, centre.y, lamp.darker (0.55f), centre.x, centre.y - radius,
                             true);
        grad.addColour (0.55, lamp);
        const auto stretch = std::max (1.0f, inner.getWidth() / inner.getHeight() * 0.8f);
        juce::FillType fill (grad);
        fill.transform = juce::AffineTransform::scale (stretch, 1.0f, centre.x, centre.y);
        g.saveState();
        g.reduceClipRegion (innerPath);
        g.setFillType (fill);
        g.fillPath (innerPath);
        g.restoreState();
    }
    else
    {
        const auto tint = bright ? Colour (0xfff6f0e0) : Colour (0xff2b1f16);
        ColourGradient grad (tint.withAlpha (bright ? 0.42f : 0.78f), 0.0f, inner.getY(),
                             tint.darker (bright ? 0.1f : 0.4f).withAlpha (bright ? 0.3f : 0.88f), 0.0f,
                             inner.getBottom(), false);
        g.setGradientFill (grad);
        g.fillPath (innerPath);
    }

    // Depth: the rim shades the top of the body.
    {
        g.saveState();
        g.reduceClipRegion (innerPath);
        const auto depth = std::max (3.0f, inner.getHeight() * 0.22f);
        ColourGradient grad (Colour (0x00000000).withAlpha (lit ? 0.28f : 0.3f), 0.0f, inner.getY(),
                             Colour (0x00000000), 0.0f, inner.getY() + depth, false);
        g.setGradientFill (grad);
        g.fillRect (inner);
        // Light gathers at the bottom edge of the glass.
        const auto glowColour = lit ? lamp.brighter (0.9f).withAlpha (0.7f) : Colour (0x38ffffff);
        ColourGradient bottom (Colour (0x00ffffff), 0.0f, inner.getBottom() - inner.getHeight() * 0.25f, glowColour,
                               0.0f, inner.getBottom(), false);
        g.setGradientFill (bottom);
        g.fillRect (inner);
        g.restoreState();
    }

    // Gloss: the reflection of a broad light above, on the upper half of the glass.
    {
        const auto glossArea = Rectangle<float> (inner.getX() + rim * 0.6f, inner.getY() + rim * 0.35f,
                                                 inner.getWidth() - rim * 1.2f, inner.getHeight() * 0.47f);
        const auto glossPath = roundedPath (glossArea, std::max (0.0f, innerCorner - rim * 0.5f));
        ColourGradient grad (Colour (0xffffffff).withAlpha (lit ? 0.55f : (bright ? 0.5f : 0.3f)), 0.0f,
                             glossArea.getY(), Colour (0xffffffff).withAlpha (lit ? 0.08f : 0.04f), 0.0f,
                             glossArea.getBottom(), false);
        g.setGradientFill (grad);
        g.fillPath (glossPath);
    }

    // Edges: a crisp highlight along the top of the rim, a dark line around the outside.
    {
        g.setColour (Colour (0xffffffff).withAlpha (bright ? 0.55f : 0.3f));
        g.saveState();
        g.reduceClipRegion (Rectangle<float> (outer.getX(), outer.getY(), outer.getWidth(), outer.getHeight() * 0.5f)
                                .getSmallestIntegerContainer());
        g.strokePath (roundedPath (outer.reduced (0.6f), corner - 0.6f), juce::PathStrokeType (1.0f));
        g.restoreState();
        g.setColour (Colour (0xff000000).withAlpha (bright ? 0.35f : 0.6f));
        g.strokePath (roundedPath (outer.expanded (0.25f), corner + 0.25f), juce::PathStrokeType (0.8f));
    }
    return image;
}

juce::Image drawLed (int set, int colour)
{
    static const Colour lampColours[] = { Colour (0xff3a2a26), Colour (0xffffe53a), Colour (0xffff8a1c),
                                          Colour (0xffff2a1a) };
    const auto lamp = lampColours[std::clamp (colour, 0, 3)];
    auto image = makeArgb (75, 75);
    juce::Graphics g (image);
    const auto c = juce::Point<float> (37.5f, 37.5f);
    const auto circle = [&c] (float r) { return Rectangle<float> (c.x - r, c.y - r, 2.0f * r, 2.0f * r); };

    if (set == 0)
    {
        const auto lensR = 22.0f;
        if (colour == 0)
        {
            // Chrome bezel.
            Path bezel;
            bezel.addEllipse (circle (33.0f));
            drawSoftShadow (g, bezel, Colour (0x99000000), 2.2f, { 0.0f, 1.6f }, image.getBounds());
            ColourGradient ring (Colour (0xffe9e9e6), c.x - 20.0f, c.y - 30.0f, Colour (0xff3c3c3a), c.x + 18.0f,
                                 c.y + 32.0f, false);
            ring.addColour (0.45, Colour (0xffa9a9a4));
            ring.addColour (0.62, Colour (0xff6e6d69));
            g.setGradientFill (ring);
            g.fillEllipse (circle (33.0f));
            ColourGradient inset (Colour (0xff3a3a38), c.x, c.y - 27.0f, Colour (0xfff0f0ec), c.x, c.y + 27.0f, false);
            g.setGradientFill (inset);
            g.fillEllipse (circle (27.0f));
            g.setColour (Colour (0xff151312));
            g.fillEllipse (circle (lensR + 2.0f));
            // Dark lens.
            ColourGradient lens (lamp.brighter (0.35f), c.x, c.y + 6.0f, Colour (0xff120d0c), c.x, c.y - lensR, true);
            g.setGradientFill (lens);
            g.fillEllipse (circle (lensR));
        }
        else
        {
            // Lit lens, laid over the unlit lamp, with a halo over the bezel.
            Path halo;
            halo.addEllipse (circle (lensR + 2.0f));
            drawSoftShadow (g, halo, lamp.withAlpha (0.75f), 5.0f, {}, image.getBounds());
            ColourGradient lens (lamp.brighter (0.9f), c.x, c.y + 3.0f, lamp.darker (0.35f), c.x, c.y - lensR - 4.0f,
                                 true);
            lens.addColour (0.45, lamp.brighter (0.2f));
            g.setGradientFill (lens);
            g.fillEllipse (circle (lensR));
        }
        // Lens facets: a soft highlight in the upper half.
        ColourGradient gloss (Colour (0xb0ffffff), c.x, c.y - lensR, Colour (0x00ffffff), c.x, c.y + 2.0f, false);
        g.setGradientFill (gloss);
        g.fillEllipse (Rectangle<float> (c.x - 15.0f, c.y - lensR + 2.0f, 30.0f, 20.0f));
        return image;
    }

    // Set 1: the vector skins draw no bezel; the unlit lamp is only a faint ring.
    if (colour == 0)
    {
        g.setColour (Colour (0x1e000000));
        g.fillEllipse (circle (17.0f));
        g.setColour (Colour (0x22ffffff));
        g.drawEllipse (circle (17.0f), 1.0f);
        return image;
    }
    Path core;
    core.addEllipse (circle (17.0f));
    drawSoftShadow (g, core, lamp.withAlpha (0.8f), 7.0f, {}, image.getBounds());
    ColourGradient lens (lamp.brighter (1.0f), c.x, c.y, lamp, c.x, c.y - 17.0f, true);
    g.setGradientFill (lens);
    g.fillEllipse (circle (17.0f));
    ColourGradient gloss (Colour (0x90ffffff), c.x, c.y - 16.0f, Colour (0x00ffffff), c.x, c.y, false);
    g.setGradientFill (gloss);
    g.fillEllipse (Rectangle<float> (c.x - 11.0f, c.y - 15.0f, 22.0f, 14.0f));
    return image;
}

juce::Image drawButtonReflection()
{
    // Scaled over a whole button and shifted down by 9 %, so the bright band sits in its upper part.
    auto image = makeArgb (50, 50);
    {
        juce::Graphics g (image);
        Path upper;
        upper.startNewSubPath (0.0f, 0.0f);
        upper.lineTo (50.0f, 0.0f);
        upper.lineTo (50.0f, 19.0f);
        upper.quadraticTo (25.0f, 25.0f, 0.0f, 19.0f);
        upper.closeSubPath();
        ColourGradient grad (Colour (0xffd8d8d8).withAlpha (0.43f), 0.0f, 0.0f, Colour (0xffd0d0d0).withAlpha (0.1f),
                             0.0f, 24.0f, false);
        g.setGradientFill (grad);
        g.fillPath (upper);
        ColourGradient lower (Colour (0x00c8c8c8), 0.0f, 30.0f, Colour (0xffc8c8c8).withAlpha (0.16f), 0.0f, 50.0f,
                              false);
        g.setGradientFill (lower);
        g.fillRect (0.0f, 30.0f, 50.0f, 20.0f);
    }
    blur (image, 0.7f);
    limitAlpha (image, 111);
    return image;
}

juce::Image drawMeterGlass (int variant)
{
    // The glass in front of the meter: edge shading where the frame throws its shadow, a sheen
    // from the upper left, and a faint reflection of the room near the bottom.
    struct Look
    {
        Colour shade, sheen;
        float edge, sheenAlpha;
    };
    static const Look looks[] = {
        { Colour (0xff2a1e10), Colour (0xfffff6e0), 0.55f, 0.16f }, // creme
        { Colour (0xff0c1a20), Colour (0xffeef6ff), 0.6f, 0.15f },  // blue
        { Colour (0xff1c0c02), Colour (0xffffe2b0), 0.75f, 0.12f }, // woody
        { Colour (0xff000008), Colour (0xffbfe4ff), 0.7f, 0.09f },  // neon
    };
    const auto soft = variant >= 4;
    const auto& look = looks[variant % 4];
    const auto w = 450.0f, h = 222.0f;
    auto image = makeArgb (450, 222);
    {
        juce::Graphics g (image);
        const auto edge = look.edge * (soft ? 0.6f : 1.0f);
        const auto band = soft ? 14.0f : 20.0f;
        const auto shade = look.shade;
        // Top edge carries the deepest shadow (the frame overhangs), the sides less, the bottom least.
        g.setGradientFill (
            ColourGradient (shade.withAlpha (edge), 0, 0, shade.withAlpha (0.0f), 0, band * 1.4f, false));
        g.fillRect (0.0f, 0.0f, w, band * 1.4f);
        g.setGradientFill (
            ColourGradient (shade.withAlpha (edge * 0.7f), 0, 0, shade.withAlpha (0.0f), band, 0, false));
        g.fillRect (0.0f, 0.0f, band, h);
        g.setGradientFill (
            ColourGradient (shade.withAlpha (edge * 0.7f), w, 0, shade.withAlpha (0.0f), w - band, 0, false));
        g.fillRect (w - band, 0.0f, band, h);
        g.setGradientFill (
            ColourGradient (shade.withAlpha (edge * 0.45f), 0, h, shade.withAlpha (0.0f), 0, h - band * 0.8f, false));
        g.fillRect (0.0f, h - band * 0.8f, w, band * 0.8f);

        if (! soft)
        {
            // A broad sheen falling from the upper left, ending in a soft curved edge.
            Path sheen;
            sheen.startNewSubPath (0.0f, 0.0f);
            sheen.lineTo (w * 0.62f, 0.0f);
            sheen.cubicTo (w * 0.5f, h * 0.25f, w * 0.28f, h * 0.5f, 0.0f, h * 0.62f);
            sheen.closeSubPath();
            auto layer = makeArgb (450, 222);
            {
                juce::Graphics lg (layer);
                lg.setGradientFill (ColourGradient (look.sheen.withAlpha (look.sheenAlpha), 0, 0,
                                                    look.sheen.withAlpha (look.sheenAlpha * 0.25f), w * 0.35f, h * 0.4f,
                                                    false));
                lg.fillPath (sheen);
            }
            blur (layer, 6.0f);
            g.drawImageAt (layer, 0, 0);
        }
        // Room reflection: a thin bright line just above the bottom edge.
        g.setGradientFill (
            ColourGradient (look.sheen.withAlpha (0.0f), w * 0.1f, 0, look.sheen.withAlpha (0.0f), w * 0.9f, 0, false));
        ColourGradient line (look.sheen.withAlpha (0.0f), w * 0.15f, 0, look.sheen.withAlpha (0.0f), w * 0.85f, 0,
                             false);
        line.addColour (0.5, look.sheen.withAlpha (soft ? 0.05f : 0.09f));
        g.setGradientFill (line);
        g.fillRect (w * 0.15f, h - 9.0f, w * 0.7f, 2.0f);
    }
    dither (image, 0x5eed0000u + static_cast<uint64_t> (variant), 0.6f);
    limitAlpha (image, 235);
    return image;
}

juce::Image drawNeedleImage (int kind)
{
    // A shadow lies beside the needle, away from the light at the upper left. The needle draws
    // its image turned half a turn, so the image's left is the screen's right.
    auto image = makeArgb (32, 320);
    {
        juce::Graphics g (image);
        Path p;
        if (kind == 1)
        {
            p.startNewSubPath (9.0f, 4.0f);
            p.lineTo (15.0f, 4.0f);
            p.lineTo (12.8f, 312.0f);
            p.lineTo (12.2f, 312.0f);
            p.closeSubPath();
            g.setColour (Colour (0xcc000000));
        }
        else if (kind == 0)
        {
            p.addRoundedRectangle (10.6f, 6.0f, 3.8f, 308.0f, 1.9f);
            g.setColour (Colour (0xc0000000));
        }
        else
        {
            p.addRoundedRectangle (13.0f, 4.0f, 6.0f, 312.0f, 3.0f);
            g.setColour (Colour (0xff8fd4ff));
        }
        g.fillPath (p);
    }
    blur (image, kind == 2 ? 4.0f : 2.2f);
    if (kind == 2)
    {
        juce::Graphics g (image);
        g.setColour (Colour (0x70d8f0ff));
        g.fillRoundedRectangle (15.0f, 6.0f, 2.0f, 308.0f, 1.0f);
    }
    return image;
}

juce::Image drawKnobShadow()
{
    // Shown 175 wide under a knob whose centre lies 61 of the 220 pixels from the top: the
    // light comes from above, so the shadow falls below it.
    auto image = makeArgb (220, 220);
    {
        juce::Graphics g (image);
        Path p;
        p.addEllipse (Rectangle<float> (110.0f - 56.0f, 82.0f - 54.0f, 112.0f, 112.0f));
        g.setColour (Colour (0xe0000000));
        g.fillPath (p);
    }
    blur (image, 13.0f);
    return image;
}
} // namespace qarn::artwork
