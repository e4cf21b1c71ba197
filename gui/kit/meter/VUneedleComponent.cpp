/*
 * Draws one meter needle as a filled outline over an optional image, both placed by a rotation
 * about a drifting pivot. setNeedleStyle chooses the outline, its width and the image, and
 * rebuilds the path. buildNeedlePath depends on the current size, so it must run again after
 * bounds change. setNeedlePosition clamps the value to 0..1 and holds the drawn needle within the
 * end stops. It repaints only the union of the old and new needle areas, which drawnBounds and
 * paint both derive from the same transform.
 */
#include "gui/kit/meter/VUneedleComponent.h"

#include "BinaryData.h"

#include <cmath>

namespace
{
// The needle's travel: the end stops in position, and the angle at position 0 and its span.
constexpr float lowestPosition = 0.056f, highestPosition = 0.958f;
constexpr float angleSpan = 2.47f, angleAtZero = -1.235f;
// For example, the pivot sits at 0.45 of the width at position 0, at the middle at 0.5, and at
// 0.55 at position 1.
constexpr float pivotDrift = 0.2f; // the pivot's sideways travel, as a fraction of half the width

// A factor of 1 on a 600-pixel-wide component gives a bar 6 pixels wide, because the styles use
// half this value.
constexpr float standardWidth = 0.02f; // width factor 1 in fractions of the component width

// The image lies across the needle's axis, a tenth of its length wide.
constexpr float imageLeft = -0.0525f;

// Kinds 1 to 3 come from embedded image data through the image cache; any other kind yields an
// invalid image, so nothing is drawn.
juce::Image needleImageOfKind (int kind)
{
    switch (kind)
    {
        case 1: return juce::ImageCache::getFromMemory (BinaryData::needleShadow_png, BinaryData::needleShadow_pngSize);
        case 2:
            return juce::ImageCache::getFromMemory (BinaryData::needleShadowSpitz_png,
                                                    BinaryData::needleShadowSpitz_pngSize);
        case 3: return juce::ImageCache::getFromMemory (BinaryData::needleGlow_png, BinaryData::needleGlow_pngSize);
        default: return {};
    }
}

// Design points are scaled by unit and joined into one closed subpath, starting at the first
// point.
juce::Path polygon (std::initializer_list<juce::Point<float>> corners, float unit)
{
    juce::Path p;
    bool first = true;
    for (auto c : corners)
    {
        if (first)
            p.startNewSubPath (c * unit);
        else
            p.lineTo (c * unit);
        first = false;
    }
    p.closeSubPath();
    return p;
}
} // namespace

VUneedleComponent::VUneedleComponent()
    : juce::Component ("VU Needle Component")
{
    // The buffered image keeps each repaint to the needle's own pixels rather than its parent's.
    setBufferedToImage (true);
}

std::unique_ptr<VUneedleComponent> makeVUneedleComponent()
{
    return std::make_unique<VUneedleComponent>();
}

void VUneedleComponent::setNeedlePosition (float newPosition)
{
    // NaN is tested first because comparisons with NaN are false and would let it through both
    // clamps.
    if (std::isnan (newPosition) || newPosition < 0.0f)
        newPosition = 0.0f;
    else if (newPosition > 1.0f)
        newPosition = 1.0f;

    if (newPosition == position)
        return;

    // Only the pixels under the old and the new needle change, and none at all while the
    // needle rests against an end stop.
    const auto oldDrawn = juce::jlimit (lowestPosition, highestPosition, position);
    const auto newDrawn = juce::jlimit (lowestPosition, highestPosition, newPosition);
    position = newPosition;
    // For example, moving from 0.0 to 0.03 keeps the needle drawn at 0.056, so nothing is
    // repainted.
    if (oldDrawn == newDrawn)
        return;
    // The union covers the old needle that must be erased and the new one that must be drawn.
    repaint (drawnBounds (oldDrawn).getUnion (drawnBounds (newDrawn)));
}

juce::AffineTransform VUneedleComponent::needleTransform (float drawnPosition) const
{
    const auto w = (float) getWidth();
    const auto angle = drawnPosition * angleSpan + angleAtZero;
    const auto pivotX = ((drawnPosition - 0.5f) * pivotDrift + 1.0f) * w / 2.0f;
    const auto pivotY = w / 2.0f;
    // The added half turn sends the frame's +y upward at angle 0. The pivot lies w/2 below the
    // top, so the tip reaches w/2 - h.
    return juce::AffineTransform::rotation (angle + juce::MathConstants<float>::pi).translated (pivotX, pivotY);
}

juce::Rectangle<int> VUneedleComponent::drawnBounds (float drawnPosition) const
{
    const auto h = getHeight();
    auto area = needlePath.getBoundsTransformed (needleTransform (drawnPosition));
    // The image box must match the one paint draws: x = h * imageLeft, h/10 wide, h tall, in the
    // needle frame.
    if (needleImage.isValid())
        area = area.getUnion (
            juce::Rectangle<float> ((float) (int) ((float) h * imageLeft), 0.0f, (float) (h / 10), (float) h)
                .transformedBy (needleTransform (drawnPosition)));
    // Anti-aliased edges reach into the next pixel.
    return area.getSmallestIntegerContainer().expanded (2);
}

void VUneedleComponent::setNeedleStyle (int style, int newDrawMode, int imageKind, bool flag, float newWidthFactor,
                                        float scale)
{
    needleStyle = style;
    drawMode = newDrawMode;
    styleFlag = flag;
    // Stores the fraction of the width rather than the factor, so buildNeedlePath can multiply it
    // straight by the width.
    widthFactor = newWidthFactor * standardWidth;
    drawScale = scale;
    // The path is rebuilt here with the current size; a later size change needs another
    // buildNeedlePath call.
    buildNeedlePath();

    // Kinds outside 0 to 3 leave the current image in place.
    if (imageKind == 0)
        needleImage = {};
    else if (imageKind >= 1 && imageKind <= 3)
        needleImage = needleImageOfKind (imageKind);
}

void VUneedleComponent::buildNeedlePath()
{
    needlePath.clear();

    const auto w = (float) getWidth(), h = (float) getHeight();
    // Design units make the needle length 800 units, so shapes drawn to 1000 units reach a quarter
    // of the length behind the pivot.
    const auto u = h / 800.0f;

    // Shapes are drawn tip-up in a design frame; "flipped" puts design y 0 at the tip, and
    // design points beyond h form a tail behind the pivot.
    const auto shifted = [] (float dx) { return juce::AffineTransform::translation (dx, 0.0f); };
    const auto flippedAndShifted = [h] (float dx) { return juce::AffineTransform (1.0f, 0.0f, dx, 0.0f, -1.0f, h); };

    juce::Path shape;
    juce::AffineTransform place;

    switch (needleStyle)
    {
        case 0:
        case 2:
        {
            // Style 0 is a plain bar and style 2 a rounded one, both shifted by half their width
            // so they centre on the axis.
            const auto c = w * widthFactor / 2.0f;
            if (needleStyle == 0)
                shape.addRectangle (0.0f, 0.0f, c, h);
            else
                shape.addRoundedRectangle (0.0f, 0.0f, c, h, c / 2.0f);
            place = shifted (-c / 2.0f);
            break;
        }
        case 1:
            shape.startNewSubPath (0.02f * h, 0.02f * h);
            shape.cubicTo (0.02f * h, 0.0f, 0.04f * h, 0.0f, 0.04f * h, 0.02f * h);
            shape.lineTo (0.05f * h, h);
            shape.lineTo (0.01f, h);
            shape.closeSubPath();
            // The flip puts design y 0 at distance h, the tip, and design y h at the pivot.
            place = flippedAndShifted (-0.015f * w);
            break;
        case 3:
            shape.startNewSubPath (20 * u, 20 * u);
            shape.cubicTo (20 * u, -5 * u, 40 * u, -5 * u, 40 * u, 20 * u);
            shape.lineTo (40 * u, 60 * u);
            shape.quadraticTo (78 * u, 90 * u, 41 * u, 115 * u);
            shape.lineTo (50 * u, 1000 * u);
            shape.lineTo (10 * u, 1000 * u);
            shape.lineTo (19 * u, 115 * u);
            shape.quadraticTo (-17 * u, 90 * u, 20 * u, 60 * u);
            shape.closeSubPath();
            place = flippedAndShifted (-0.02f * w);
            break;
        case 4:
        {
            // Design height is 1.3 lengths, so after the flip the tail reaches 0.3 h behind the
            // pivot.
            const auto b = 1.3f * h;
            shape.startNewSubPath (0.015f * b, b);
            shape.lineTo (0.045f * b, b);
            shape.lineTo (0.045f * b, 0.1f * b);
            shape.quadraticTo (0.07f * b, 0.095f * b, 0.055f * b, 0.065f * b);
            shape.quadraticTo (0.035f * b, 0.029f * b, 0.03f * b, 0.0f);
            shape.quadraticTo (0.025f * b, 0.029f * b, 0.005f * b, 0.065f * b);
            shape.quadraticTo (-0.01f * b, 0.095f * b, 0.02f * b, 0.1f * b);
            shape.closeSubPath();
            place = flippedAndShifted (-0.02f * w);
            break;
        }
        case 5:
            // All corners are rounded with a radius of 0.0125 h, which is 10 pixels at a height of
            // 800.
            shape = polygon ({ { 30, 0 },
                               { 60, 100 },
                               { 40, 110 },
                               { 40, 520 },
                               { 55, 550 },
                               { 60, 1000 },
                               { 0, 1000 },
                               { 5, 550 },
                               { 20, 520 },
                               { 20, 110 },
                               { 0, 100 } },
                             u)
                        .createPathWithRoundedCorners (0.0125f * h);
            place = flippedAndShifted (-0.02f * w);
            break;
        case 6:
        {
            auto outline = polygon ({ { 30, 0 }, { 50, 80 }, { 45, 1000 }, { 15, 1000 }, { 10, 80 } }, u);
            // Both outlines go into one path, which is rounded and filled as one.
            outline.addPath (polygon ({ { 30, 20 }, { 45, 80 }, { 40, 1000 }, { 30, 1000 }, { 15, 80 } }, u));
            shape = outline.createPathWithRoundedCorners (0.0125f * h);
            place = flippedAndShifted (-0.02f * w);
            break;
        }
        case 7:
        {
            auto outline = polygon ({ { 30, 0 }, { 45, 100 }, { 45, 1000 }, { 15, 1000 }, { 15, 100 } }, u);
            outline.addPath (polygon ({ { 25, 100 }, { 35, 100 }, { 35, 1000 }, { 25, 1000 } }, u));
            shape = outline.createPathWithRoundedCorners (0.0125f * h);
            place = flippedAndShifted (-0.02f * w);
            break;
        }
        // needlePath stays empty from the clear above.
        default: return; // no outline: only the image, if any, is drawn
    }

    shape.applyTransform (place);
    needlePath = shape;
}

void VUneedleComponent::paint (juce::Graphics& g)
{
    g.setColour (needleColour);

    const auto h = getHeight();
    // The drawn position is clamped to the end stops, the same as in setNeedlePosition, so the
    // repaint areas match what is drawn.
    const auto c = juce::jlimit (lowestPosition, highestPosition, position);

    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    // The needle's own frame: +y runs from the pivot to the tip.
    g.addTransform (needleTransform (c));

    if (needleImage.isValid())
        g.drawImage (needleImage, (int) ((float) h * imageLeft), 0, h / 10, h, 0, 0, needleImage.getWidth(),
                     needleImage.getHeight());

    g.fillPath (needlePath);
}
