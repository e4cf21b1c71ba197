#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The peak ring of an RMS meter face: a band just inside the scale ellipse from the left end of
// the scale to the angle of the peak, shaded by zone (below the comfort zone, in it, in the red
// zone). In marker mode only a short segment at the peak angle. It shares the RMS scale's
// ellipse and dB-to-angle rule, so the ring ends where the scale prints the peak's value.
class KPeakMeter : public juce::Component
{
public:
    explicit KPeakMeter (bool markerMode);

    // A linear peak amplitude; NaN counts as 0. Repaints only when the scaled value changes, and
    // then only the part of the band that changes.
    void setPeakValue (float peak);

    void paint (juce::Graphics&) override;

    // The owner writes these directly and repaints.
    float peakValue = 0.0f; // the peak as scaled by setPeakValue
    float scale = 0.661f;   // pixels per reference unit
    float redThreshold = 0.0f;
    float comfortZone = 12.0f;
    float scaleReference = 6.0f;
    int rmsCompensation = 0; // kept for the owner; the drawing does not read it
    float peakOffset = 0.0f; // dB taken off when a peak is scaled
    const bool markerMode;
    juce::Colour mainColour { 0xff000000 };
    juce::Colour accentColour { 0xffff0000 };

private:
    // The angle of a scaled peak, and the angles the ring or marker then covers (empty: none).
    float peakAngle (float value) const noexcept;
    juce::Range<float> drawnRange (float angle) const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KPeakMeter)
};
