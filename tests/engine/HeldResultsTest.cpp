#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace qarn::test;

namespace
{
// 0.1 s at 48 kHz, the shortest hold: sampleRate x seconds in single precision, truncated.
constexpr int holdN = 4800;

void feed (Processor& p, int samples, double left, double right)
{
    runSignal<double> (p, samples, 512, [=] (int, int ch) { return ch == 0 ? left : right; });
}

Processor& shortHolds (Processor& p)
{
    prepare (p);
    for (auto index : { Setting::VUholdTime, Setting::LEDclipHoldTime, Setting::ReadoutHoldTime })
        setSetting (p, index, 0.1f);
    return p;
}
} // namespace

TEST (HeldResults, TimedHoldsRestartEveryNPlusOneSamples)
{
    // One loud sample, then a quiet signal. Every hold runs on one counter per hold shared by the
    // two channels, so in the dual view the clip and readout holds also expire after N + 1 samples.
    Processor p;
    shortHolds (p);
    feed (p, 1, 1.5, 1.5);
    feed (p, holdN - 1, 0.1, 0.1); // samples 1 .. N-1: everything still held
    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_DOUBLE_EQ (p.peakHold[ch].load(), 1.5);
        EXPECT_TRUE (p.clipLed[ch].load());
        EXPECT_DOUBLE_EQ (p.peakReadout[ch].load(), 1.5);
    }
    feed (p, 1, 0.1, 0.1); // sample N: the counters have reached N and restart
    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_DOUBLE_EQ (p.peakHold[ch].load(), 0.1);
        EXPECT_FALSE (p.clipLed[ch].load());
        EXPECT_DOUBLE_EQ (p.peakReadout[ch].load(), 1.5); // the shown readout lags one sample
        EXPECT_EQ (p.needleMax[ch], 0.0);
    }
    feed (p, 1, 0.1, 0.1);
    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_DOUBLE_EQ (p.peakReadout[ch].load(), 0.1);
        EXPECT_GT (p.needleMax[ch], 0.0);
    }
    EXPECT_EQ (p.clipHoldCounter, 1);
    EXPECT_EQ (p.readoutHoldCounter, 1);
}

TEST (HeldResults, HoldNeedleNeverDropsWhileHeldThenFallsBack)
{
    Processor p;
    shortHolds (p);
    setSetting (p, Setting::VUholdTime, 1.0f);
    feed (p, 24000, 0.5, 0.5);
    const double high = p.holdNeedlePosition[0];
    feed (p, 12000, 0.0, 0.0); // the needle falls, the hold needle stays
    EXPECT_DOUBLE_EQ (p.holdNeedlePosition[0].load(), high);
    EXPECT_LT (p.needlePosition[0].load(), high - 0.2);
    feed (p, 48000, 0.0, 0.0); // after the hold it decays to the needle (0.1 s time constant)
    EXPECT_NEAR (p.holdNeedlePosition[0].load(), p.needlePosition[0].load(), 0.01);
}

TEST (HeldResults, InfiniteHoldsKeepTheirMaximaUntilReset)
{
    struct Case
    {
        const char* name;
        int infSetting;
        RelaxedAtomic<bool> Processor::*request;
    };
    const Case cases[] = {
        { "hold needle", Setting::VUholdTimeInf, &Processor::resetHoldNeedle },
        { "clip LED", Setting::LEDclipHoldInf, &Processor::resetClipLed },
        { "readouts", Setting::ReadoutHoldTimeInf, &Processor::resetReadouts },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Processor p;
        shortHolds (p);
        setSetting (p, c.infSetting, 1.0f);
        feed (p, 1, 1.5, 1.2);
        feed (p, 5 * holdN, 0.1, 0.1);

        auto held = [&] (int ch) {
            if (c.infSetting == Setting::VUholdTimeInf)
                return p.peakHold[ch].load();
            if (c.infSetting == Setting::LEDclipHoldInf)
                return p.clipLed[ch].load() ? 1.5 : 0.1;
            return p.peakReadout[ch].load();
        };
        EXPECT_DOUBLE_EQ (held (0), 1.5);
        EXPECT_DOUBLE_EQ (held (1), c.infSetting == Setting::LEDclipHoldInf ? 1.5 : 1.2);

        // A request is consumed whole by the next sample, which restarts the maxima of both channels.
        (p.*c.request) = true;
        feed (p, 0, 0.1, 0.1); // an empty block does not take it
        EXPECT_TRUE ((p.*c.request).load());
        feed (p, 1, 0.1, 0.1);
        EXPECT_FALSE ((p.*c.request).load());
        if (c.infSetting == Setting::ReadoutHoldTimeInf)
        {
            EXPECT_EQ (p.peakReadout[0].load(), 0.0); // the infinite readouts are cleared at once
            feed (p, 1, 0.1, 0.1);
        }
        EXPECT_DOUBLE_EQ (held (0), 0.1);
        EXPECT_DOUBLE_EQ (held (1), 0.1);
    }
}

TEST (HeldResults, RequestsInTimedHoldsRestartOnTheSampleThatTakesThem)
{
    // Default 5 s holds: only the requests can restart anything here.
    Processor p;
    prepare (p);
    feed (p, 4800, 0.8, 0.6);
    feed (p, 480, 0.1, 0.1);
    const double holdBefore = p.holdNeedlePosition[0];
    ASSERT_GT (p.needleMax[0], 0.5);

    p.resetHoldNeedle = true;
    p.resetClipLed = true;
    p.resetReadouts = true;
    feed (p, 1, 0.1, 0.05);
    EXPECT_FALSE (p.resetHoldNeedle.load() || p.resetClipLed.load() || p.resetReadouts.load());
    const double magnitudes[] = { 0.1, 0.05 };
    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ (p.needleMax[ch], 0.0);
        EXPECT_EQ (p.peakHold[ch].load(), magnitudes[ch]); // restarts from this sample, together with needleMax
        EXPECT_EQ (p.clipPeak[ch], magnitudes[ch]);
        EXPECT_EQ (p.peakReadoutMax[ch], 0.0);
    }
    EXPECT_DOUBLE_EQ (p.peakReadout[0].load(), 0.8); // the shown readout takes the restart one sample later
    // The hold needle falls from where it was with its 0.1 s time constant: e^(-1/4800) per sample
    // at 48 kHz.
    EXPECT_NEAR (p.holdNeedlePosition[0].load() / holdBefore, 0.9997916884, 1e-10);
    EXPECT_EQ (p.holdNeedleCounter, 0);
    EXPECT_EQ (p.peakHoldCounter, 0);
    EXPECT_EQ (p.clipHoldCounter, 0);
    EXPECT_EQ (p.readoutHoldCounter, 0);

    feed (p, 1, 0.1, 0.05);
    EXPECT_DOUBLE_EQ (p.peakReadout[0].load(), 0.1);
    EXPECT_DOUBLE_EQ (p.peakReadout[1].load(), 0.05);
    EXPECT_EQ (p.needleMax[0], p.needlePosition[0].load());
    EXPECT_EQ (p.holdNeedleCounter, 1);
    EXPECT_EQ (p.readoutHoldCounter, 1);
}

TEST (HeldResults, ChangesOfViewAndMeterTypeRequestResets)
{
    Processor p;
    prepare (p);
    setSetting (p, Setting::VUholdTimeInf, 1.0f);
    setSetting (p, Setting::ReadoutHoldTimeInf, 1.0f);
    setSetting (p, Setting::LEDclipHoldInf, 1.0f);
    feed (p, 4800, 1.5, 1.5);
    feed (p, 4800, 0.01, 0.01);

    p.displayDuo = displayDuoMS; // clears the needles and hold needles of both channels at once
    feed (p, 0, 0.0, 0.0);
    EXPECT_EQ (p.needlePosition[0].load(), 0.0);
    EXPECT_EQ (p.holdNeedlePosition[1].load(), 0.0);
    feed (p, 1, 0.01, 0.01);
    EXPECT_DOUBLE_EQ (p.peakHold[0].load(), 0.01);
    EXPECT_DOUBLE_EQ (p.peakReadout[0].load(), 1.5); // readouts are not touched by a view change

    p.meterType = meterTypeDIN; // hold and readouts restart, the clip LED keeps its state
    feed (p, 1, 0.01, 0.0);
    EXPECT_EQ (p.needlePosition[0].load(), 0.0); // the first sample of a new meter type shows 0
    EXPECT_EQ (p.peakReadout[0].load(), 0.0);
    EXPECT_DOUBLE_EQ (p.peakHold[0].load(), 0.005); // mid of the MS view
    EXPECT_TRUE (p.clipLed[0].load());
    feed (p, 480, 0.01, 0.0);
    EXPECT_GT (p.needlePosition[0].load(), 0.106);
}

TEST (HeldResults, ClipThresholdIsStrictlyGreater)
{
    struct Case { float clipLevelDb; double magnitude; bool lit; };
    const Case cases[] = {
        { 0.0f, 1.0, false }, { 0.0f, 1.0000001, true }, { -0.5f, 0.95, true }, { -0.5f, 0.94, false }, { -12.0f, 0.26, true },
    };
    for (const auto& c : cases)
    {
        Processor p;
        prepare (p);
        setSetting (p, Setting::LEDclipLevel, c.clipLevelDb);
        feed (p, 16, 0.0, -c.magnitude);
        EXPECT_FALSE (p.clipLed[0].load());
        EXPECT_EQ (p.clipLed[1].load(), c.lit) << c.clipLevelDb << " dB, " << c.magnitude;
    }
}

TEST (HeldResults, SingleViewWritesIndexZeroOnly)
{
    // Single view: LED, clip, hold needle and readouts of both needles go to index 0.
    for (int solo : { displaySoloMono, displaySoloLR, displaySoloMS })
    {
        SCOPED_TRACE (solo);
        Processor p;
        prepare (p);
        setSetting (p, Setting::ShowDualMeters, 0.0f);
        p.meterType = meterTypeRMS; // a steady level once the window is full: its maximum is the level
        p.lastMeterType = meterTypeRMS;
        setSetting (p, Setting::RMSanalog, 0.0f);
        p.displaySolo = solo;
        p.lastDisplaySolo = solo;
        const double sentinel = 0.123;
        p.ledLevel[1] = sentinel;
        p.peakReadout[1] = sentinel;
        p.valueReadout[1] = sentinel;
        p.holdNeedlePosition[1] = sentinel;
        feed (p, 24000, 0.2, -1.5);
        EXPECT_DOUBLE_EQ (p.ledLevel[1].load(), sentinel);
        EXPECT_DOUBLE_EQ (p.peakReadout[1].load(), sentinel);
        EXPECT_DOUBLE_EQ (p.valueReadout[1].load(), sentinel);
        EXPECT_DOUBLE_EQ (p.holdNeedlePosition[1].load(), sentinel);
        EXPECT_FALSE (p.clipLed[1].load());

        // The needle signals: M shows mid twice, LR left and right, MS mid and side.
        EXPECT_EQ (p.clipLed[0].load(), solo == displaySoloLR);
        EXPECT_DOUBLE_EQ (p.ledLevel[0].load(), solo == displaySoloMono ? 0.65 : (solo == displaySoloLR ? 1.5 : 0.85));
        EXPECT_DOUBLE_EQ (p.peakReadout[0].load(), p.ledLevel[0].load());
        // The value readout: model 0 only in "M", the larger of the two models otherwise.
        const double larger = std::max (p.needleModels[0].level, p.needleModels[1].level);
        EXPECT_DOUBLE_EQ (p.valueReadout[0].load(), solo == displaySoloMono ? p.needleModels[0].level : larger);
        EXPECT_DOUBLE_EQ (p.holdNeedlePosition[0].load(), std::max (p.needleMax[0], p.needleMax[1]));
    }
}

TEST (HeldResults, KScalePeakReadoutAndAuxPeak)
{
    Processor p;
    prepare (p);
    p.meterType = meterTypeRMS;
    setSetting (p, Setting::RmsOffset, 4.0f); // K-20
    feed (p, 4800, 1.0, -0.5);
    EXPECT_NEAR (p.peakReadout[0].load(), 10.0, 1e-5);
    EXPECT_NEAR (p.peakReadout[1].load(), 5.0, 1e-5);
    EXPECT_DOUBLE_EQ (p.auxPeak[0].load(), 1.0);
    EXPECT_DOUBLE_EQ (p.auxPeak[1].load(), 0.5);

    // auxPeak keeps its last value while another meter type is shown.
    p.meterType = meterTypeVU;
    feed (p, 4800, 0.0, 0.0);
    EXPECT_DOUBLE_EQ (p.auxPeak[0].load(), 1.0);
}
