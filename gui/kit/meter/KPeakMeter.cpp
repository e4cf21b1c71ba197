#include "gui/kit/meter/KPeakMeter.h"

#include "gui/kit/meter/MeterFaceGeometry.h"

#include <cmath>

namespace
{
constexpr float ringInnerProportion = 0.94f;
constexpr float markerLength = 0.025f;
constexpr float markerLatestStart = 0.96f;
constexpr juce::uint8 belowComfortAlpha = 89, zoneAlpha = 178, quietMarkerAlpha = 128;

constexpr float dbPerNeper = 8.685889f;     // 20 / ln 10
constexpr float nepersPerDb = 0.115129255f; // ln 10 / 20
} // namespace

KPeakMeter::KPeakMeter (bool marker) : markerMode (marker) {}

void KPeakMeter::setPeakValue (float peak)
{
    if (std::isnan (peak))
        peak = 0.0f;

    const auto value = peak * std::exp ((scaleReference - peakOffset) * nepersPerDb);
    if (value == peakValue)
        return;

    peakValue = value;
    repaint ();
}

void KPeakMeter::paint (juce::Graphics& g)
{
    using namespace meterface;

    const auto redStart = juce::jmax (sweepStart, zoneAngle (redThreshold - scaleReference));
    const auto comfortStart = juce::jmax (sweepStart, zoneAngle (redThreshold - scaleReference - comfortZone));

    // The peak's angle: 32 dB of scale below the reference, the low end squeezed like the scale's.
    auto t = (std::log (std::abs (peakValue)) * dbPerNeper + 32.0f - scaleReference) * 0.03125f;
    t = juce::jmax (t, -20.0f);
    t = compressLowEnd (t, 0.25f, 0.125f);
    const auto u = t * 1.97f + sweepStart;

    const auto bounds = ellipse (scale);
    const auto fillSegment = [&] (juce::Colour colour, float from, float to)
    {
        juce::Path segment;
        addBand (segment, bounds, from, to, ringInnerProportion);
        g.setColour (colour);
        g.fillPath (segment);
    };

    if (!markerMode)
    {
        if (!(u > sweepStart))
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
