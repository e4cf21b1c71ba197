// Knob filmstrips, the rotating cap strips, the static scale marks and their shared geometry.
#include "tools/artwork/ArtworkFamilies.h"
#include "tools/artwork/ArtworkTools.h"

#include <cmath>

namespace qarn::artwork
{
namespace
{
using juce::Colour;
using juce::ColourGradient;
using juce::Path;

constexpr int frameCount = 144;
constexpr int frameSize = 125;
constexpr float centre = 62.5f;
constexpr float pi = juce::MathConstants<float>::pi;

// The light comes from above and a little to the left; angles here are clockwise from 12 o'clock.
constexpr float lightAngle = -0.45f;

juce::Rectangle<float> circle (float r)
{
    return { centre - r, centre - r, 2.0f * r, 2.0f * r };
}

// Trigonometry in double precision, rounded to float, so every libm gives the same pixels.
float sinOf (float a)
{
    return static_cast<float> (std::sin (static_cast<double> (a)));
}

float cosOf (float a)
{
    return static_cast<float> (std::cos (static_cast<double> (a)));
}

juce::Point<float> polar (float r, float angle)
{
    return { centre + r * sinOf (angle), centre - r * cosOf (angle) };
}

// A ring of grip teeth whose facets are lit by a fixed light while the teeth turn.
void drawGrip (juce::Graphics& g, float rotation, int teeth, float rIn, float rOut, Colour base, float sharpness)
{
    for (int k = 0; k < teeth; ++k)
    {
        const auto a0 = rotation + 2.0f * pi * static_cast<float> (k) / static_cast<float> (teeth);
        const auto step = 2.0f * pi / static_cast<float> (teeth);
        const auto aMid = a0 + step * 0.5f;
        const auto flat = step * (0.5f - 0.5f * sharpness) * 0.5f;
        // Rising and falling facet, each a quad from the valley to the crest.
        for (int side = 0; side < 2; ++side)
        {
            const auto valley = side == 0 ? a0 : a0 + step;
            const auto crest = side == 0 ? aMid - flat : aMid + flat;
            Path facet;
            facet.startNewSubPath (polar (rIn, valley));
            facet.lineTo (polar (rOut, valley + (crest - valley) * 0.35f));
            facet.lineTo (polar (rOut, crest));
            facet.lineTo (polar (rIn, crest));
            facet.closeSubPath();
            // The facet faces outward, turned a little toward its side.
            const auto normal = aMid + (side == 0 ? -0.9f : 0.9f);
            const auto light = 0.5f + 0.5f * cosOf (normal - lightAngle);
            g.setColour (base.brighter (light * 1.4f).darker ((1.0f - light) * 0.8f));
            g.fillPath (facet);
        }
        if (flat > 0.0f)
        {
            Path top;
            top.startNewSubPath (polar (rIn, aMid - flat));
            top.lineTo (polar (rOut, aMid - flat));
            top.lineTo (polar (rOut, aMid + flat));
            top.lineTo (polar (rIn, aMid + flat));
            top.closeSubPath();
            const auto light = 0.5f + 0.5f * cosOf (aMid - lightAngle);
            g.setColour (base.brighter (light * 1.1f).darker ((1.0f - light) * 0.6f));
            g.fillPath (top);
        }
    }
}

void drawFace (juce::Graphics& g, float r, Colour light, Colour dark)
{
    ColourGradient grad (light, centre - r * 0.35f, centre - r * 0.55f, dark, centre + r * 0.4f, centre + r * 0.9f,
                         true);
    g.setGradientFill (grad);
    g.fillEllipse (circle (r));
    // Bevel: bright upper edge, dark lower edge.
    ColourGradient bevel (Colour (0x90ffffff), centre, centre - r, Colour (0xa0000000), centre, centre + r, false);
    g.setGradientFill (bevel);
    g.drawEllipse (circle (r - 0.6f), 1.2f);
}

void drawContactShadow (juce::Graphics& g, float r)
{
    Path p;
    p.addEllipse (circle (r));
    drawSoftShadow (g, p, Colour (0x90000000), 2.0f, { 0.0f, 2.2f }, { 0, 0, frameSize, frameSize });
}

juce::Image drawFrame (int design, float angle)
{
    auto frame = makeArgb (frameSize, frameSize);
    juce::Graphics g (frame);
    if (design == 0)
    {
        // Charcoal body with a fine knurl and a creme cap carrying the pointer line.
        drawContactShadow (g, 52.0f);
        g.setColour (Colour (0xff1a1918));
        g.fillEllipse (circle (52.0f));
        drawGrip (g, angle, 48, 46.0f, 52.0f, Colour (0xff2f2d2a), 0.3f);
        drawFace (g, 45.5f, Colour (0xff4a4743), Colour (0xff151413));
        // Cap.
        Path cap;
        cap.addEllipse (circle (33.0f));
        drawSoftShadow (g, cap, Colour (0xa0000000), 1.6f, { 0.0f, 1.6f }, { 0, 0, frameSize, frameSize });
        drawFace (g, 33.0f, Colour (0xfff6efde), Colour (0xffb9ab8a));
        // Pointer: engraved line from near the centre to the rim, and a creme notch on the body.
        const auto inner = polar (11.0f, angle), outer = polar (30.0f, angle);
        g.setColour (Colour (0x80ffffff));
        g.drawLine ({ inner.translated (0.3f, 0.8f), outer.translated (0.3f, 0.8f) }, 3.4f);
        g.setColour (Colour (0xff2a241d));
        g.drawLine ({ inner, outer }, 3.2f);
        g.setColour (Colour (0xffe7dcc2));
        g.drawLine ({ polar (38.0f, angle), polar (44.5f, angle) }, 2.6f);
    }
    else
    {
        // Black body with sharp grip teeth; its top face is left plain for the cap strips.
        drawContactShadow (g, 48.0f);
        g.setColour (Colour (0xff0c0c0c));
        g.fillEllipse (circle (48.0f));
        drawGrip (g, angle, 30, 40.0f, 48.0f, Colour (0xff1c1c1e), 0.75f);
        drawFace (g, 39.5f, Colour (0xff3a3a3d), Colour (0xff060606));
        // Machined rings on the face catch a little light.
        g.setColour (Colour (0x0effffff));
        for (float r = 31.0f; r > 4.0f; r -= 3.0f)
            g.drawEllipse (circle (r), 0.6f);
    }
    return frame;
}

juce::Image drawInnerFrame (int skin, float angle)
{
    auto frame = makeArgb (frameSize, frameSize);
    juce::Graphics g (frame);
    const auto inner = polar (9.0f, angle), outer = polar (35.0f, angle);
    switch (skin)
    {
        case 1: // blue: a polished silver pointer
        {
            g.setColour (Colour (0x90000000));
            g.drawLine ({ inner.translated (0.0f, 1.2f), outer.translated (0.0f, 1.2f) }, 3.6f);
            g.setColour (Colour (0xffdcdcd6));
            g.drawLine ({ inner, outer }, 3.0f);
            g.setColour (Colour (0xffffffff));
            g.drawLine ({ polar (14.0f, angle), polar (34.0f, angle) }, 1.0f);
            break;
        }
        case 2: // woody: a gold pointer with a gold dot at its end
        {
            g.setColour (Colour (0x90000000));
            g.drawLine ({ inner.translated (0.0f, 1.2f), outer.translated (0.0f, 1.2f) }, 3.6f);
            g.setColour (Colour (0xffc6b569));
            g.drawLine ({ inner, outer }, 3.0f);
            g.setColour (Colour (0xfff3e7a8));
            g.drawLine ({ polar (14.0f, angle), polar (34.0f, angle) }, 0.9f);
            break;
        }
        default: // neon: a glowing blue pointer
        {
            Path p;
            p.addLineSegment ({ inner, outer }, 3.0f);
            drawSoftShadow (g, p, Colour (0xff1a96e3), 2.4f, {}, { 0, 0, frameSize, frameSize });
            g.setColour (Colour (0xff7bc9f8));
            g.fillPath (p);
            g.setColour (Colour (0xe0e8f6ff));
            g.drawLine ({ polar (12.0f, angle), polar (33.0f, angle) }, 1.0f);
            break;
        }
    }
    return frame;
}

juce::Image stackFrames (const std::function<juce::Image (float)>& drawOne)
{
    auto strip = makeArgb (frameSize, frameSize * frameCount);
    juce::Graphics g (strip);
    for (int i = 0; i < frameCount; ++i)
        g.drawImageAt (drawOne (knobAngleForFrame (i)), 0, i * frameSize);
    return strip;
}
} // namespace

float knobAngleForFrame (int frame) noexcept
{
    return static_cast<float> (frame) / static_cast<float> (frameCount - 1) * 4.28f - 2.14f;
}

juce::Image drawKnobFilmstrip (int design)
{
    return stackFrames ([design] (float angle) { return drawFrame (design, angle); });
}

juce::Image drawKnobInnerStrip (int skin)
{
    return stackFrames ([skin] (float angle) { return drawInnerFrame (skin, angle); });
}

juce::Image drawKnobIndicator (int design)
{
    // Eleven marks over the sweep, between the knob's edge and the panel's marker dots.
    auto image = makeArgb (frameSize, frameSize);
    juce::Graphics g (image);
    const Colour colours[] = { Colour (0xffe8dcc0), Colour (0xffc6b569), Colour (0xffc8ccd0) };
    const auto colour = colours[design];
    for (int i = 0; i <= 10; ++i)
    {
        const auto angle = static_cast<float> (i) / 10.0f * 4.28f - 2.14f;
        const auto major = i == 0 || i == 5 || i == 10;
        if (design == 0)
        {
            const auto p = polar (53.5f, angle);
            const auto r = major ? 1.9f : 1.3f;
            g.setColour (Colour (0x80000000));
            g.fillEllipse (p.x - r, p.y - r + 0.8f, 2.0f * r, 2.0f * r);
            g.setColour (colour);
            g.fillEllipse (p.x - r, p.y - r, 2.0f * r, 2.0f * r);
        }
        else
        {
            const juce::Line<float> line (polar (50.5f, angle), polar (major ? 57.0f : 55.0f, angle));
            g.setColour (Colour (0x80000000));
            g.drawLine (line.withShortenedStart (0.0f).withShortenedEnd (0.0f), major ? 2.6f : 1.9f);
            g.setColour (colour);
            g.drawLine (line, major ? 1.8f : 1.2f);
        }
    }
    return image;
}
} // namespace qarn::artwork
