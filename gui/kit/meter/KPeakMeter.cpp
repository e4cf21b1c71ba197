#include "gui/kit/meter/KPeakMeter.h"

#include "engine/Nepers.h"
#include "gui/kit/meter/MeterFaceGeometry.h"

#include <cmath>

namespace
{
constexpr float ringInnerProportion = 0.94f;
constexpr float markerLength = 0.025f;
constexpr float markerLatestStart = 0.96f;
constexpr juce::uint8 belowComfortAlpha = 89, zoneAlpha = 178, quietMarkerAlpha = 128;

// Corner spacing of the band's outline, in radians.
constexpr float bandStep = 0.05f;

// A band between the ellipse and its copy shrunk about the centre by the proportion, from one
// angle to another. Unlike a pie segment, both edges have their corners at fixed angles from the
// start, so a band that grows or shrinks at its end keeps every other pixel: a moving ring can
// repaint just the part that changed.
void addRingBand (juce::Path& path, juce::Rectangle<float> ellipseBounds, float fromAngle, float toAngle,
                  float proportion)
{
    if (! (toAngle > fromAngle))
        return;

    const auto centre = ellipseBounds.getCentre();
    const auto rx = ellipseBounds.getWidth() * 0.5f, ry = ellipseBounds.getHeight() * 0.5f;
    const auto corners = static_cast<int> (std::ceil ((toAngle - fromAngle) / bandStep));
    const auto angleAt = [&] (int i) { return i < corners ? fromAngle + (float) i * bandStep : toAngle; };

    path.startNewSubPath (centre.getPointOnCircumference (rx, ry, fromAngle));
    for (int i = 1; i <= corners; ++i)
        path.lineTo (centre.getPointOnCircumference (rx, ry, angleAt (i)));
    for (int i = corners; i >= 0; --i)
        path.lineTo (centre.getPointOnCircumference (rx * proportion, ry * proportion, angleAt (i)));
    path.closeSubPath();
}
} // namespace

KPeakMeter::KPeakMeter (bool marker)
    : markerMode (marker)
{
}

void KPeakMeter::setPeakValue (float peak)
{
    if (std::isnan (peak))
        peak = 0.0f;

    const auto value = peak * std::exp ((scaleReference - peakOffset) * Nepers::perDbF);
    if (value == peakValue)
        return;

    // Only the band between the old and the new drawn extent changes.
    const auto before = drawnRange (peakAngle (peakValue));
    const auto after = drawnRange (peakAngle (value));
    peakValue = value;
    if (before == after)
        return;

    const auto bandBounds = [this] (juce::Range<float> angles)
    {
        juce::Path band;
        addRingBand (band, meterface::ellipse (scale), angles.getStart(), angles.getEnd(), ringInnerProportion);
        // Anti-aliased edges reach into the next pixel.
        return band.getBounds().getSmallestIntegerContainer().expanded (2);
    };
    if (markerMode)
    {
        // The marker moves and may change colour: the old and the new segment.
        if (before.isEmpty() || after.isEmpty())
            repaint (bandBounds (before.isEmpty() ? after : before));
        else
            repaint (bandBounds (before).getUnion (bandBounds (after)));
        return;
    }
    // The ring grows or shrinks from the left end: the part between the two ends.
    // The last corner before the nearer end moves with it: start one corner step earlier.
    const auto endOf = [] (juce::Range<float> r) { return r.isEmpty() ? meterface::sweepStart : r.getEnd(); };
    const auto nearer = juce::jmin (endOf (before), endOf (after)),
               farther = juce::jmax (endOf (before), endOf (after));
    repaint (bandBounds ({ juce::jmax (meterface::sweepStart, nearer - bandStep), farther }));
}

float KPeakMeter::peakAngle (float value) const noexcept
{
    using namespace meterface;
    // The peak's angle: 32 dB of scale below the reference, the low end squeezed like the scale's.
    auto t = (std::log (std::abs (value)) * Nepers::dbPerNeperF + 32.0f - scaleReference) * 0.03125f;
    t = juce::jmax (t, -20.0f);
    t = compressLowEnd (t, 0.25f, 0.125f);
    return t * 1.97f + sweepStart;
}

juce::Range<float> KPeakMeter::drawnRange (float u) const noexcept
{
    using namespace meterface;
    if (! (u > sweepStart))
        return {};
    if (markerMode)
        return { juce::jmax (sweepStart, juce::jmin (markerLatestStart, u - markerLength)), juce::jmin (u, sweepEnd) };
    return { sweepStart, juce::jmin (u, sweepEnd) };
}

void KPeakMeter::paint (juce::Graphics& g)
{
    using namespace meterface;

    const auto redStart = juce::jmax (sweepStart, zoneAngle (redThreshold - scaleReference));
    const auto comfortStart = juce::jmax (sweepStart, zoneAngle (redThreshold - scaleReference - comfortZone));

    const auto u = peakAngle (peakValue);

    const auto bounds = ellipse (scale);
    const auto fillSegment = [&] (juce::Colour colour, float from, float to)
    {
        juce::Path segment;
        addRingBand (segment, bounds, from, to, ringInnerProportion);
        g.setColour (colour);
        g.fillPath (segment);
    };

    if (! markerMode)
    {
        if (! (u > sweepStart))
            return;
        fillSegment (mainColour.withAlpha (belowComfortAlpha), sweepStart, juce::jmin (comfortStart, u));
        if (u > comfortStart)
            fillSegment (mainColour.withAlpha (zoneAlpha), comfortStart,
                         juce::jmin (juce::jmax (redStart, comfortStart), u));
        if (u > redStart)
            fillSegment (accentColour.withAlpha (zoneAlpha), redStart, juce::jmax (redStart, juce::jmin (u, sweepEnd)));
        return;
    }

    const auto colour = u > redStart       ? accentColour
                        : u > comfortStart ? mainColour
                                           : mainColour.withAlpha (quietMarkerAlpha);
    if (u > sweepStart)
        fillSegment (colour, juce::jmax (sweepStart, juce::jmin (markerLatestStart, u - markerLength)),
                     juce::jmin (u, sweepEnd));
}
