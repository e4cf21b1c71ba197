#include "EngineTestSupport.h"
#include "engine/RmsDetector.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace qarn::test;

namespace
{
Processor& rmsMeter (Processor& p, double rate, bool analog)
{
    prepare (p, rate);
    p.meterType = meterTypeRMS;
    setSetting (p, Setting::RMSanalog, analog ? 1.0f : 0.0f);
    return p;
}

double square (int i, int)
{
    return (i & 1) != 0 ? 1.0 : -1.0;
}
} // namespace

TEST (RmsDetector, WindowFillsInExactlyItsLength)
{
    // 600 ms at 44100 Hz is 26460 samples: a full-scale square from silence reaches 1 then, not before.
    Processor p;
    rmsMeter (p, 44100.0, false);
    runSignal<double> (p, 26459, 441, square);
    EXPECT_LT (p.rmsSmoother[0].value, 1.0);
    EXPECT_NEAR (p.rmsSmoother[0].value, std::sqrt (26459.0 / 26460.0), 1e-12);
    runSignal<double> (p, 1, 1, square);
    EXPECT_EQ (p.rmsSmoother[0].value, 1.0);
    runSignal<double> (p, 44100, 441, square);
    EXPECT_EQ (p.rmsSmoother[1].value, 1.0);
}

TEST (RmsDetector, AnalogSmoothingRisesIn5MsAndFallsWithTheWindowsTimeConstant)
{
    // The fall time constant of the analogue smoothing is not monotonic in the window length:
    // 150 ms gives 75.0 ms, 600 (the default) 286.5, 1000 379.3, 3000 115.4.
    struct Case
    {
        float windowMs;
        double fallMs;
    };
    const Case cases[] = { { 150.0f, 75.0 },   { 300.0f, 149.7 },  { 600.0f, 286.5 }, { 1000.0f, 379.3 },
                           { 1500.0f, 329.6 }, { 2000.0f, 233.5 }, { 3000.0f, 115.4 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.windowMs);
        Processor p;
        rmsMeter (p, 48000.0, true);
        setSetting (p, Setting::RmsWindow, c.windowMs);
        const auto window = static_cast<int> (c.windowMs * 48.0f);
        runSignal<double> (p, window + 4800, 480, square);
        EXPECT_NEAR (p.rmsSmoother[0].value, 1.0, 1e-9);

        // Once the window holds only silence, the smoothed value decays exponentially: its time
        // constant is what 50 ms of that decay shows.
        runSignal<double> (p, window, 480, dc (0.0));
        const double start = p.rmsSmoother[0].value;
        ASSERT_GT (start, 0.0);
        runSignal<double> (p, 2400, 480, dc (0.0));
        EXPECT_NEAR (-50.0 / std::log (p.rmsSmoother[0].value / start), c.fallMs, 0.06);
    }

    // The rise, 5 ms: with the window full of a full-scale square, a smoothed value started from
    // 0 covers 1 - 1/e of the way in 5 ms.
    Processor q;
    rmsMeter (q, 48000.0, true);
    setSetting (q, Setting::RmsWindow, 150.0f);
    runSignal<double> (q, 9600, 480, square);
    q.rmsSmoother[0].value = 0.0;
    runSignal<double> (q, 240, 240, square);
    EXPECT_NEAR (-5.0 / std::log (1.0 - q.rmsSmoother[0].value), 5.0, 0.01);
}

TEST (RmsDetector, SineReadsMinus3dBAndAes17CompensatesIt)
{
    Processor p;
    rmsMeter (p, 48000.0, false);
    setSetting (p, Setting::RmsOffset, 1.0f);
    runSignal<double> (p, 96000, 480, [] (int i, int) { return std::sin (2.0 * M_PI * 1000.0 * i / 48000.0); });
    EXPECT_NEAR (p.rmsSmoother[0].value, 1.0 / std::sqrt (2.0), 1e-6);
    EXPECT_NEAR (20.0 * std::log10 (p.needleModels[0].level), -0.01, 0.005);
}

TEST (RmsDetector, WindowOrModeChangeRestartsTheWindows)
{
    struct Case
    {
        const char* name;
        int setting;
        float value;
    };
    const Case cases[] = { { "RMSanalog", Setting::RMSanalog, 1.0f }, { "RmsWindow", Setting::RmsWindow, 900.0f } };
    for (const auto& c : cases)
    {
        Processor p;
        rmsMeter (p, 48000.0, false);
        runSignal<double> (p, 96000, 480, square);
        ASSERT_EQ (p.rmsSmoother[0].value, 1.0);
        setSetting (p, c.setting, c.value);
        runSignal<double> (p, 480, 480, square);
        EXPECT_NEAR (p.rmsSum[0], 480.0, 1e-9) << c.name; // the sum holds only the new block
        // The needle drops (slowly with the analog smoothing now on) and climbs back over a window.
        EXPECT_LT (p.rmsSmoother[0].value, c.setting == Setting::RMSanalog ? 0.99 : 0.2) << c.name;
    }
}

TEST (RmsDetector, NewSampleRateResizesAndRefills)
{
    Processor p;
    rmsMeter (p, 48000.0, false);
    EXPECT_EQ (p.rmsWindows[0].capacity(), 192000u);
    runSignal<double> (p, 96000, 480, square);
    prepare (p, 96000.0);
    EXPECT_EQ (p.rmsWindows[1].capacity(), 384000u);
    runSignal<double> (p, 960, 480, square);
    EXPECT_NEAR (p.rmsSum[0], 960.0, 1e-9);
    runSignal<double> (p, 96000, 480, square);
    EXPECT_EQ (p.rmsSmoother[0].value, 1.0);
    EXPECT_EQ (p.lastWindowLength, 57600u);
}

TEST (RmsDetector, AHugeSampleLeavesNoTraceOnceTheWindowHasPassed)
{
    // A -15 dBFS sine, one huge sample, 2 s of silence, the sine again; 600 ms window at 48 kHz.
    // The silence must read exactly 0 and the sine exactly what it reads without the huge sample.
    const double amplitude = dbToGain (-15.0);
    auto scenario = [amplitude] (double huge)
    {
        return [amplitude, huge] (int i, int)
        {
            if (i == 48000)
                return huge;
            const bool silent = i > 48000 && i < 144000;
            return silent ? 0.0 : amplitude * std::sin (2.0 * M_PI * 1000.0 * i / 48000.0);
        };
    };

    Processor reference;
    rmsMeter (reference, 48000.0, false);
    runSignal<float> (reference, 144000, 480, scenario (0.0));
    ASSERT_EQ (reference.rmsSum[0], 0.0);
    runSignal<float> (reference, 96000, 480, [&] (int i, int ch) { return scenario (0.0) (i + 144000, ch); });
    ASSERT_NEAR (reference.rmsSmoother[0].value, amplitude / std::sqrt (2.0), 1e-6);

    for (const double huge :
         { 1.0e8, -1.0e10, 1.0e20, static_cast<double> (FLT_MAX), std::numeric_limits<double>::infinity() })
    {
        SCOPED_TRACE (huge);
        Processor p;
        rmsMeter (p, 48000.0, false);
        runSignal<float> (p, 144000, 480, scenario (huge));
        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_EQ (p.rmsSum[ch], 0.0);
            EXPECT_EQ (p.rmsSmoother[ch].value, 0.0);
            EXPECT_EQ (p.needlePosition[ch].load(), 0.0);
        }
        runSignal<float> (p, 96000, 480, [&] (int i, int ch) { return scenario (huge) (i + 144000, ch); });
        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_EQ (p.rmsSum[ch], reference.rmsSum[ch]);
            EXPECT_EQ (p.rmsSmoother[ch].value, reference.rmsSmoother[ch].value);
            EXPECT_EQ (p.needlePosition[ch].load(), reference.needlePosition[ch].load());
        }
    }
}

//==============================================================================
// The detector as a class, on windows of its own.

namespace
{
using MeterEngine::Pair;
using MeterEngine::RmsChannelState;
using MeterEngine::RmsDetector;

// One channel's state: a window of eight values, smoothing off.
struct Channel
{
    RmsWindowState window;
    double sum = 0.0;
    PeakFollower smoother, peak;

    Channel() { window.setCapacity (8); }
    RmsChannelState state() { return { &window, &sum, &smoother, &peak }; }
};
} // namespace

TEST (RmsDetectorLanes, MovingWindowOfKnownSquares)
{
    // Window of 4: after 1, 2, 3, 4 the mean square is 30/4; after 5 it is 54/4, after 6 86/4.
    Channel c;
    RmsDetector<double> rms (c.state(), c.state(), 4);
    const double expected[] = { std::sqrt (1.0 / 4),  std::sqrt (5.0 / 4),  std::sqrt (14.0 / 4),
                                std::sqrt (30.0 / 4), std::sqrt (54.0 / 4), std::sqrt (86.0 / 4) };
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ (rms.run (i + 1.0, i + 1.0), expected[i]) << i;
    rms.store();
    EXPECT_EQ (c.sum, 86.0);
    EXPECT_EQ (c.peak.value, 6.0);

    // The block's next detector carries on where this one stopped.
    RmsDetector<double> next (c.state(), c.state(), 4);
    EXPECT_DOUBLE_EQ (next.run (0.0, 0.0), std::sqrt (77.0 / 4));
}

TEST (RmsDetectorLanes, NoResidueOfAHugeValueOutlivesTheNextWindow)
{
    // 1e20 swallows the 1.0s summed with it; once it has left the window and the fresh sum has
    // covered a whole window, the sum is exactly the four 1.0s.
    Channel c;
    RmsDetector<double> rms (c.state(), c.state(), 4);
    rms.run (1.0e10, 1.0e10);
    for (int i = 0; i < 7; ++i)
        rms.run (1.0, 1.0);
    EXPECT_EQ (rms.run (1.0, 1.0), 1.0);
    rms.store();
    EXPECT_EQ (c.sum, 4.0);
}

TEST (RmsDetectorLanes, BothLanesRunExactlyAsOneChannelEach)
{
    Channel l, r, aloneL, aloneR;
    l.smoother = aloneL.smoother = { 0.0, 0.3, 0.9 };
    r.smoother = aloneR.smoother = { 0.0, 0.5, 0.99 };
    l.peak = aloneL.peak = r.peak = aloneR.peak = { 0.0, 0.0, 0.999 };
    for (int block = 0; block < 3; ++block)
    {
        RmsDetector<Pair> both (l.state(), r.state(), 5);
        RmsDetector<double> oneL (aloneL.state(), aloneL.state(), 5), oneR (aloneR.state(), aloneR.state(), 5);
        for (int i = 0; i < 11; ++i)
        {
            const double sl = std::sin (i + block * 11.0), sr = 0.3 * std::cos (i * 0.7);
            const Pair y = both.run (Pair { sl, sr }, Pair { std::abs (sl), std::abs (sr) });
            ASSERT_EQ (y[0], oneL.run (sl, std::abs (sl)));
            ASSERT_EQ (y[1], oneR.run (sr, std::abs (sr)));
        }
        both.store();
        oneL.store();
        oneR.store();
        EXPECT_EQ (l.sum, aloneL.sum);
        EXPECT_EQ (r.sum, aloneR.sum);
        EXPECT_EQ (r.peak.value, aloneR.peak.value);
        EXPECT_EQ (l.window.writePos, r.window.writePos); // the two windows advance together
        EXPECT_EQ (r.window.writePos, aloneR.window.writePos);
    }
}

TEST (RmsDetectorLanes, SteadyStretchesGiveWhatCheckedSamplesGive)
{
    // Stretches of 1 to 3 samples go through the steady path wherever steadyFor allows it: around
    // the window's filling, the wraps of a capacity of 8 and the fresh sums of a window of 5 it
    // must refuse, and elsewhere the outputs must be those of samples run with every check.
    Channel checkedL, checkedR, fastL, fastR;
    for (auto* c : { &checkedL, &checkedR, &fastL, &fastR })
        c->smoother = { 0.0, 0.3, 0.9 };
    RmsDetector<Pair> reference (checkedL.state(), checkedR.state(), 5), detector (fastL.state(), fastR.state(), 5);
    int steadyStretches = 0, checkedStretches = 0, i = 0;
    for (int stretch = 0; i < 200; ++stretch)
    {
        const int n = 1 + stretch % 3;
        const bool steady = detector.steadyFor (n);
        (steady ? steadyStretches : checkedStretches)++;
        for (int j = i; j < i + n; ++j)
        {
            const Pair s = { std::sin (j * 0.9) * (j % 17 == 0 ? 1.0e6 : 1.0), 0.5 * std::cos (j * 0.4) };
            const Pair m = MeterEngine::magnitude (s);
            const Pair y = steady ? detector.run<true> (s, m) : detector.run (s, m);
            const Pair expected = reference.run (s, m);
            ASSERT_EQ (y[0], expected[0]) << "sample " << j;
            ASSERT_EQ (y[1], expected[1]) << "sample " << j;
        }
        i += n;
    }
    EXPECT_GT (steadyStretches, 0);
    EXPECT_GT (checkedStretches, 0);
    detector.store();
    reference.store();
    for (const auto& [fast, checked] : { std::pair { &fastL, &checkedL }, std::pair { &fastR, &checkedR } })
    {
        EXPECT_EQ (fast->sum, checked->sum);
        EXPECT_EQ (fast->window.writePos, checked->window.writePos);
        EXPECT_EQ (fast->window.writtenSinceRefill, checked->window.writtenSinceRefill);
        EXPECT_EQ (fast->window.resum.count, checked->window.resum.count);
        EXPECT_EQ (fast->window.resum.sum, checked->window.resum.sum);
    }
}
