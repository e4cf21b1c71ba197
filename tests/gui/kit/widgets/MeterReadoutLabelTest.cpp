/*
 * Tests for the meter readout label. A table maps a value, a meter type, the peak flag and an
 * alert threshold to the text and colour shown. Further tests check that a steady value causes no
 * repaints while a threshold change alone recolours, and that the readout starts at "-inf". The
 * readout reads a shared double and int through pointers and updates only in timerCallback, which
 * the tests call directly instead of waiting on the timer.
 */
#include "WidgetTestSupport.h"

#include "gui/kit/widgets/MeterReadoutLabelComponent.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qarn::test;

namespace
{
// Two distinct colours, so the label's text colour shows whether the alert state was taken.
const juce::Colour ink (0xff3a3a34), red (0xffe62f25);

// Converts decibels to linear gain: -6 dB gives about 0.501, and 0 dB gives 1.
double gainOf (double db)
{
    return std::pow (10.0, db / 20.0);
}

// These are the meter-type codes written into meterType before a tick.
enum
{
    vu = 0,
    din = 1,
    rms = 2
};
} // namespace

// (value, meter type, peak readout?, RMS threshold) -> (text, colour).
TEST (MeterReadoutLabelComponent, TextAndColourFollowValueTypeAndThreshold)
{
    const struct
    {
        double value;
        int type;
        bool peak;
        double threshold;
        const char* text;
        bool alert;
    } cases[] = {
        { 0.0, vu, false, 0.0, "-inf", false },
        { -1.0, din, true, 0.0, "-inf", false },
        { 1.0e-6, vu, true, 0.0, "-120.0", false },
        { 1.0e-6, vu, false, 0.0, "-116.1", false }, // -120 + 20 log10 (pi / 2)
        { 1.0e-6, din, false, 0.0, "-116.1", false },
        { 1.0e-6, rms, false, 0.0, "-120.0", false },
        { 1.0e-7, vu, true, 0.0, "-inf", false },
        { gainOf (-3.9025), vu, false, 0.0, "0.0", true }, // above 0 while the text still reads 0.0
        { gainOf (-0.1), vu, true, 0.0, "-0.1", false },
        { gainOf (-3.9525), vu, false, 0.0, "0.0", false }, // -0.03 dB: no "-0.0"
        { gainOf (-0.04), din, true, 0.0, "0.0", false },
        { 10.0, rms, true, 4.0, "20.0", true }, // K-20 peak readout of a full-scale sample
        { gainOf (3.9), rms, false, 4.0, "3.9", false },
        { gainOf (4.1), rms, false, 4.0, "4.1", true },
        { gainOf (-12.34), din, true, 0.0, "-12.3", false },
    };

    RelaxedAtomic<double> value { 0.0 };
    RelaxedAtomic<int32_t> meterType { vu };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.value) + " type " + juce::String (c.type) + (c.peak ? " peak" : " value"));
        MeterReadoutLabelComponent readout (&value, &meterType, c.peak);
        readout.normalColour = ink;
        readout.alertColour = red;
        // A first tick on a different reading means the second tick changes the value, even for
        // cases that expect "-inf".
        value = 0.5; // any earlier reading
        readout.timerCallback();

        meterType = c.type;
        readout.alertThreshold = c.threshold;
        value = c.value;
        // Type, threshold and value are all set before this tick, so it evaluates them together.
        readout.timerCallback();
        EXPECT_EQ (readout.label.getText(), juce::String (c.text));
        EXPECT_EQ (readout.label.findColour (juce::Label::textColourId), c.alert ? red : ink);
    }
}

// A steady value costs nothing; a new threshold alone re-evaluates the colour.
TEST (MeterReadoutLabelComponent, ThresholdChangeReEvaluatesASteadyValue)
{
    RelaxedAtomic<double> value { gainOf (3.0) };
    RelaxedAtomic<int32_t> meterType { rms };
    MeterReadoutLabelComponent readout (&value, &meterType, false);
    Stage stage (readout, 80, 30);
    readout.alertThreshold = 4.0;
    // 3 dB sits below the threshold of 4, so the readout uses the normal colour.
    readout.timerCallback();
    EXPECT_EQ (readout.label.getText(), "3.0");
    EXPECT_EQ (readout.label.findColour (juce::Label::textColourId), readout.normalColour);

    // Repaint requests are counted only from here, after the first reading has been drawn.
    auto& counter = installRepaintCounter (readout);
    counter.reset();
    readout.timerCallback();
    readout.timerCallback();
    // With the same value and threshold, two further ticks request no repaint.
    EXPECT_EQ (counter.requests, 0);

    // The value is unchanged but the threshold drops below 3 dB, so only the colour must change,
    // and that change must repaint.
    readout.alertThreshold = 2.0;
    readout.timerCallback();
    EXPECT_EQ (readout.label.findColour (juce::Label::textColourId), readout.alertColour);
    EXPECT_GT (counter.requests, 0);
}

TEST (MeterReadoutLabelComponent, StartsAsMinusInfOnAShadedLabel)
{
    RelaxedAtomic<double> value { 0.0 };
    RelaxedAtomic<int32_t> meterType { vu };
    MeterReadoutLabelComponent readout (&value, &meterType, true);
    readout.setSize (80, 30);
    EXPECT_EQ (readout.label.getText(), "-inf");
    EXPECT_EQ (readout.label.getBounds(), readout.getLocalBounds());
    // The label draws this fixed shaded background as soon as it is constructed.
    EXPECT_EQ (readout.label.findColour (juce::Label::backgroundColourId), juce::Colour (0x25000000));
    readout.timerCallback(); // silence again: nothing changed, nothing rewritten
    EXPECT_EQ (readout.label.getText(), "-inf");
}
