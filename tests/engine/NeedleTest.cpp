#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace qarn::test;

namespace
{
// 20 * log10 (pi / 2): VU and DIN readings show a sine's peak level, not its rectified mean.
constexpr double sinePeakOffsetDb = 3.9225;

void configureMeter (Processor& p, int type, int vuMode = 1, int rmsOffset = 1)
{
    p.meterType = type;
    setSetting (p, Setting::VUmode, static_cast<float> (vuMode));
    setSetting (p, Setting::RmsOffset, static_cast<float> (rmsOffset));
}

double settledPosition (Processor& p, double input, double seconds = 2.0)
{
    runSignal<double> (p, static_cast<int> (48000 * seconds), 512, dc (input));
    return p.needlePosition[0];
}

struct Column
{
    const char* name;
    int type, vuMode, rmsOffset;
    double calibrationDb; // input level in dBFS that reads 0
    double readingOffsetDb;
};

const double readings[] = { -50, -40, -30, -20, -10, -5, 0, 3, 5 };
} // namespace

TEST (Needle, SilenceRestsEachMeterType)
{
    const std::pair<int, double> rests[] = { { meterTypeVU, 0.101 }, { meterTypeDIN, 0.106 }, { meterTypeRMS, 0.0 } };
    for (auto [type, rest] : rests)
        for (int vuMode = 0; vuMode < 3; ++vuMode)
        {
            Processor p;
            prepare (p);
            configureMeter (p, type, vuMode);
            EXPECT_DOUBLE_EQ (settledPosition (p, 0.0, 0.5), rest) << type << " " << vuMode;
            EXPECT_DOUBLE_EQ (p.needlePosition[1].load(), rest);
        }
}

TEST (Needle, SteadyPositionsMatchTheReferenceTable)
{
    // Calibration: VU reads 0 at CalVU (-18), DIN at CalDIN + 9.1; the RMS readings carry the
    // compensation (+3 dB for AES-17, +15/+17/+23 dB for the K scales).
    const Column columns[] = {
        { "VU QARN 1", meterTypeVU, 0, 1, -18.0, sinePeakOffsetDb },
        { "VU QARN 2", meterTypeVU, 1, 1, -18.0, sinePeakOffsetDb },
        { "VU ideal", meterTypeVU, 2, 1, -18.0, sinePeakOffsetDb },
        { "DIN", meterTypeDIN, 1, 1, -18.0 + 9.1, sinePeakOffsetDb },
        { "RMS no compensation", meterTypeRMS, 1, 0, 0.0, 0.0 },
        { "RMS AES-17", meterTypeRMS, 1, 1, -3.0, 0.0 },
        { "RMS K-12", meterTypeRMS, 1, 2, -15.0, 0.0 },
        { "RMS K-14", meterTypeRMS, 1, 3, -17.0, 0.0 },
        { "RMS K-20", meterTypeRMS, 1, 4, -23.0, 0.0 },
    };
    // Rows: the readings above; columns VU, DIN, RMS B = 7, 15, 17, 23.
    const double table[9][6] = {
        { 0.101, 0.124, 0, 0, 0, 0 },
        { 0.101, 0.160, 0.059, 0, 0, 0 },
        { 0.101, 0.211, 0.151, 0.078, 0.059, 0.004 },
        { 0.120, 0.340, 0.278, 0.170, 0.151, 0.096 },
        { 0.211, 0.520, 0.554, 0.333, 0.278, 0.195 },
        { 0.358, 0.635, 0.692, 0.471, 0.415, 0.264 },
        { 0.637, 0.748, 0.830, 0.609, 0.554, 0.388 },
        { 0.899, 0.814, 0.913, 0.692, 0.636, 0.471 },
        { 1, 0.862, 0.968, 0.747, 0.692, 0.526 },
    };
    const int tableColumn[] = { 0, 0, 0, 1, 2, 2, 3, 4, 5 };

    for (size_t c = 0; c < std::size (columns); ++c)
    {
        const auto& col = columns[c];
        for (size_t r = 0; r < std::size (readings); ++r)
        {
            SCOPED_TRACE (testing::Message() << col.name << " at " << readings[r] << " dB");
            Processor p;
            prepare (p);
            configureMeter (p, col.type, col.vuMode, col.rmsOffset);
            // The DC level whose reading is R: the reading is 20 log10 of the calibrated level plus
            // the sine offset, and the calibrated level is the input over the calibration level.
            const double input = dbToGain (readings[r] - col.readingOffsetDb + col.calibrationDb);
            const double expected = table[r][tableColumn[c]];
            EXPECT_NEAR (settledPosition (p, input), expected, 0.0005);
        }
    }
}

TEST (Needle, SineOnTheVuMeterReadsItsPeak)
{
    // A 1 kHz sine whose peak is at CalVU stands at 2/pi and reads 0 after the sine offset.
    for (int vuMode = 0; vuMode < 3; ++vuMode)
    {
        Processor p;
        prepare (p);
        configureMeter (p, meterTypeVU, vuMode);
        const double peak = dbToGain (-18.0);
        runSignal<double> (p, 96000, 480,
                           [peak] (int i, int) { return peak * std::sin (2.0 * M_PI * 1000.0 * i / 48000.0); });
        EXPECT_NEAR (p.needlePosition[0].load(), 2.0 / M_PI, 0.002) << vuMode;
        EXPECT_NEAR (20.0 * std::log10 (p.needleModels[0].level) + sinePeakOffsetDb, 0.0, 0.05);
    }
}

namespace
{
struct StepTimes
{
    double riseMs, fallMs; // 99 % of the step up, down to 1 % after the step down
};

// Level of needle model 0 on a DC step up and, once settled, a step down.
StepTimes measureStep (double rate, int type, int vuMode)
{
    Processor p;
    prepare (p, rate);
    configureMeter (p, type, vuMode);
    const auto settle = static_cast<int> (rate * 6.0);
    // The crossing time, interpolated between the two samples around it.
    auto firstCrossing = [&] (double target, bool rising)
    {
        juce::AudioBuffer<double> one (2, 1);
        juce::MidiBuffer midi;
        double previous = p.needleModels[0].level;
        for (int i = 0; i < settle; ++i)
        {
            one.setSample (0, 0, rising ? 0.1 : 0.0);
            one.setSample (1, 0, rising ? 0.1 : 0.0);
            p.processBlock (one, midi);
            const double level = p.needleModels[0].level;
            if (rising ? level >= target : level <= target)
                return (i + (target - previous) / (level - previous)) * 1000.0 / rate;
            previous = level;
        }
        return -1.0;
    };
    runSignal<double> (p, static_cast<int> (rate), 512, dc (0.0));
    // The settled level of a DC input is the calibrated input itself: 0.1 raised by 18 dB for the
    // VU (CalVU -18), by 18 - 9.1 = 8.9 dB for the DIN meter (CalDIN -18 and the DIN meter's 9.1 dB).
    const double calibrated = type == meterTypeVU ? 0.7943282 : 0.2786121;
    StepTimes t;
    t.riseMs = firstCrossing (0.99 * calibrated, true);
    runSignal<double> (p, settle, 512, dc (0.1));
    t.fallMs = firstCrossing (0.01 * calibrated, false);
    return t;
}
} // namespace

TEST (Needle, RiseAndFallTimesOnADcStep)
{
    // 99 % rise at 48 kHz with the defaults: "QARN 1" 304.4 ms, "QARN 2" 260.5, "ideal" 288.3,
    // DIN 6.23 ms. The one-filter variants have equal rise and fall coefficients, so they fall as
    // they rise; DIN falls with its single follower: 1800 ms x (1 + 0.22 sqrt (1600/3400)).
    struct Case
    {
        const char* name;
        int type, vuMode;
        double rise, fall, tolerance;
    };
    const Case cases[] = {
        { "QARN 1", meterTypeVU, 0, 304.4, -1.0, 0.1 },
        { "QARN 2", meterTypeVU, 1, 260.5, 260.5, 0.1 },
        { "ideal", meterTypeVU, 2, 288.3, 288.3, 0.1 },
        { "DIN", meterTypeDIN, 1, 6.23, 1800.0 * (1.0 + 0.22 * std::sqrt (1600.0 / 3400.0)), 0.02 },
    };
    for (const auto& c : cases)
    {
        const auto t = measureStep (48000.0, c.type, c.vuMode);
        EXPECT_NEAR (t.riseMs, c.rise, c.tolerance) << c.name;
        if (c.fall > 0.0)
        {
            // DIN's 200 Hz filter adds about a millisecond in front of the follower.
            EXPECT_NEAR (t.fallMs, c.fall, c.type == meterTypeDIN ? 2.0 : c.tolerance) << c.name;
        }
        else
        {
            EXPECT_GT (t.fallMs, t.riseMs) << c.name; // its release times are longer than its rise
        }
    }
}

TEST (Needle, StepTimesDoNotDependOnTheSampleRate)
{
    const double rates[] = { 8000.0, 22050.0, 44100.0, 96000.0, 192000.0, 384000.0 };
    const std::pair<int, int> meters[] = { { meterTypeVU, 0 },
                                           { meterTypeVU, 1 },
                                           { meterTypeVU, 2 },
                                           { meterTypeDIN, 1 } };
    for (auto [type, vuMode] : meters)
    {
        const auto at48 = measureStep (48000.0, type, vuMode);
        // A needle that never settles has no step time at any rate: that must not pass as equal.
        ASSERT_GT (at48.riseMs, 0.0) << type << "/" << vuMode;
        ASSERT_GT (at48.fallMs, 0.0) << type << "/" << vuMode;
        for (double rate : rates)
        {
            const auto t = measureStep (rate, type, vuMode);
            const double samplePeriodMs = 1000.0 / std::min (rate, 48000.0);
            EXPECT_NEAR (t.riseMs, at48.riseMs, samplePeriodMs) << type << "/" << vuMode << " at " << rate;
            EXPECT_NEAR (t.fallMs, at48.fallMs, samplePeriodMs) << type << "/" << vuMode << " at " << rate;
        }
    }
}
