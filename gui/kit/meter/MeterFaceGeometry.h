#pragma once

#include <juce_graphics/juce_graphics.h>

// What the RMS scale, the peak ring and the peak marker share on the meter face's reference
// canvas: one ellipse, the ends of the sweep, and the rule that turns a dB distance from the
// scale reference into an angle (juce::Path::addPieSegment convention: 0 straight up, clockwise).
namespace meterface
{
constexpr float ellipseX = 13.0f;
constexpr float ellipseY = 111.0f;
constexpr float ellipseWidth = 774.0f;   // 900 × 0.86
constexpr float ellipseHeight = 688.86f; // 774 × 0.89

constexpr float sweepStart = -0.985f;
constexpr float sweepEnd = 0.985f;

// The ellipse at `scale` pixels per reference unit.
inline juce::Rectangle<float> ellipse (float scale) noexcept
{
    return { ellipseX * scale, ellipseY * scale, ellipseWidth * scale, ellipseHeight * scale };
}

// The low end is squeezed twice, as the printed scale is.
inline float compressLowEnd (float v, float firstKnee, float secondKnee) noexcept
{
    if (v < firstKnee)
        v += (firstKnee - v) * 0.5f;
    if (v < secondKnee)
        v += (secondKnee - v) * 0.333f;
    return v;
}

// Angle of a zone edge that lies `db` above the scale reference (the red and comfort zones).
inline float zoneAngle (float db) noexcept
{
    const auto phi = ((db + 33.0f - 2.47f) / 33.0f) * 1.97f + sweepStart;
    return compressLowEnd (phi, -0.5f, -0.75f);
}

// A band outside (proportion > 1) or inside (< 1) the ellipse, between two angles.
inline void addBand (juce::Path& path, juce::Rectangle<float> ellipseBounds, float fromAngle, float toAngle,
                     float proportion)
{
    if (! (toAngle > fromAngle))
        return; // a zone of no length draws nothing

    if (proportion >= 1.0f)
    {
        const auto outer = ellipseBounds.withSizeKeepingCentre (ellipseBounds.getWidth() * proportion,
                                                                ellipseBounds.getHeight() * proportion);
        path.addPieSegment (outer, fromAngle, toAngle, 1.0f / proportion);
    }
    else
    {
        path.addPieSegment (ellipseBounds, fromAngle, toAngle, proportion);
    }
}
} // namespace meterface
