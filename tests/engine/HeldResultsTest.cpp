#include "EngineTestSupport.h"
#include "engine/HeldResults.h"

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

        auto held = [&] (int ch)
        {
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
    struct Case
    {
        float clipLevelDb;
        double magnitude;
        bool lit;
    };
    const Case cases[] = {
        { 0.0f, 1.0, false },   { 0.0f, 1.0000001, true }, { -0.5f, 0.95, true },
        { -0.5f, 0.94, false }, { -12.0f, 0.26, true },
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

//==============================================================================
// The held results as a class, without a processor.

namespace
{
using MeterEngine::BlockSetup;
using MeterEngine::HeldResults;
using MeterEngine::Pair;
using MeterEngine::ResetRequests;

BlockSetup holdsOf (int32_t vuHold, int32_t clipHold, int32_t readoutHold, bool infinite = false)
{
    BlockSetup b;
    b.vuHold = vuHold;
    b.clipHold = clipHold;
    b.readoutHold = readoutHold;
    b.vuInf = b.clipInf = b.readoutInf = infinite;
    b.peakScale = 2.0;
    return b;
}

HeldResults withFollowers()
{
    HeldResults h;
    h.led.release = h.holdNeedle.release = Pair { 0.999, 0.999 };
    return h;
}

// One sample through the checked step: needle positions p0, p1 and magnitudes a0, a1.
template <bool dual>
void checkedStep (HeldResults& h, const BlockSetup& b, ResetRequests& r, double p0, double p1, double a0, double a1)
{
    const double position[2] = { p0, p1 };
    h.template step<dual, true> (
        b, r, Pair { a0, a1 }, Pair { a0, a1 }, Pair { p0, p1 },
        [&] {
            h.needleMax = MeterEngine::larger (Pair { position[0], position[1] }, h.needleMax);
        },
        [] {});
}

// The state the processor keeps: in the single view, lane 1 of the per-view results is scratch.
std::vector<double> stateOf (const HeldResults& h, bool dual = true)
{
    std::vector<double> v { h.needleMax[0], h.needleMax[1], h.peakHold[0], h.peakHold[1] };
    for (const Pair* pair :
         { &h.clipPeak, &h.valueMax, &h.peakMax, &h.valueShown, &h.peakShown, &h.led.value, &h.holdNeedle.value })
    {
        v.push_back ((*pair)[0]);
        if (dual)
            v.push_back ((*pair)[1]);
    }
    for (int32_t c : { h.holdNeedleCounter, h.peakHoldCounter, h.clipHoldCounter, h.readoutHoldCounter })
        v.push_back (c);
    return v;
}
} // namespace

TEST (HeldResultsSteps, TimedHoldOfNSamplesRestartsEveryNPlusOne)
{
    const auto b = holdsOf (3, 3, 3);
    HeldResults h = withFollowers();
    ResetRequests none;
    checkedStep<true> (h, b, none, 0.9, 0.8, 0.9, 0.8); // sample 0 sets the maxima
    for (int i = 1; i < 3; ++i)
        checkedStep<true> (h, b, none, 0.2, 0.1, 0.2, 0.1);
    EXPECT_EQ (h.needleMax[0], 0.9);
    EXPECT_EQ (h.peakHold[1], 0.8);
    EXPECT_EQ (h.clipPeak[0], 0.9);
    EXPECT_EQ (h.peakShown[1], 1.6); // scaled by the peak-readout scale

    checkedStep<true> (h, b, none, 0.2, 0.1, 0.2, 0.1); // sample 3 = N: everything restarts
    EXPECT_EQ (h.needleMax[0], 0.0);
    EXPECT_EQ (h.peakHold[1], 0.1); // restarts from this sample
    EXPECT_EQ (h.clipPeak[0], 0.2);
    EXPECT_EQ (h.peakMax[1], 0.0);
    EXPECT_EQ (h.peakShown[1], 1.6); // the shown readout takes the restart one sample later
    checkedStep<true> (h, b, none, 0.2, 0.1, 0.2, 0.1);
    EXPECT_EQ (h.needleMax[0], 0.2);
    EXPECT_EQ (h.peakShown[1], 0.2);
}

namespace
{
// Runs 400 samples twice: sample by sample with checked steps only, and as the block does, with
// plain runs wherever plainRun allows them. The state must be the same after every stretch.
template <bool dual>
void comparePlainStretchesWithCheckedSteps (const BlockSetup& b, int requestEvery)
{
    HeldResults checked = withFollowers(), fast = withFollowers();
    // Lane 1 of the single view's results starts apart from lane 0, as after a change of view.
    for (auto* h : { &checked, &fast })
        h->clipPeak = h->peakMax = Pair { 0.0, 0.95 };
    ResetRequests checkedRequests, fastRequests;
    // Needle levels dip below 0 (a filter's undershoot); magnitudes do not.
    auto level = [] (int i, int ch) { return 0.5 * std::sin (i * 0.37 + ch) + (ch == 0 ? 0.1 : -0.05); };
    int i = 0;
    while (i < 400)
    {
        if (requestEvery > 0 && i % requestEvery == 0)
            checkedRequests = fastRequests = ResetRequests { true, i % 2 == 0, true };
        const int32_t run = fast.plainRun (b, fastRequests, std::min (30, 400 - i));
        const int end = run == 0 ? i + 1 : i + run;
        if (run > 0)
            fast.template startPlainRun<dual>();
        for (int j = i; j < end; ++j)
        {
            const double x0 = level (j, 0), x1 = level (j, 1);
            const double a0 = std::abs (x0), a1 = std::abs (x1);
            checkedStep<dual> (checked, b, checkedRequests, x0, x1, a0, a1);
            if (run == 0)
            {
                checkedStep<dual> (fast, b, fastRequests, x0, x1, a0, a1);
            }
            else
            {
                const double position[2] = { x0, x1 };
                fast.template step<dual, false> (
                    b, fastRequests, Pair { a0, a1 }, Pair { a0, a1 }, Pair { x0, x1 },
                    [&] {
                        fast.needleMax = MeterEngine::larger (Pair { position[0], position[1] }, fast.needleMax);
                    },
                    [] {});
            }
        }
        if (run > 0)
            fast.template endPlainRun<dual> (b, run);
        i = end;
        ASSERT_EQ (stateOf (fast, dual), stateOf (checked, dual)) << "after sample " << i;
    }
}
} // namespace

TEST (HeldResultsSteps, PlainStretchesGiveWhatCheckedStepsGive)
{
    struct Case
    {
        int32_t vuHold, clipHold, readoutHold;
        bool infinite;
        int requestEvery;
    };
    const Case cases[] = { { 5, 7, 11, false, 0 },
                           { 1, 1, 1, false, 0 },
                           { 0, 2, 3, false, 13 },
                           { 9, 9, 9, true, 17 } };
    for (const auto& c : cases)
    {
        for (const bool firstModel : { false, true })
        {
            SCOPED_TRACE (testing::Message() << c.vuHold << "/" << c.clipHold << "/" << c.readoutHold
                                             << (firstModel ? ", value from model 0" : ""));
            auto b = holdsOf (c.vuHold, c.clipHold, c.readoutHold, c.infinite);
            b.valueFromFirstModel = firstModel;
            comparePlainStretchesWithCheckedSteps<true> (b, c.requestEvery);
            comparePlainStretchesWithCheckedSteps<false> (b, c.requestEvery);
        }
    }
}

namespace
{
// A stretch of 20 plain steps of levels scale * (1 + sin), never negative, run twice: taking each
// level in turn, and leaving the levels out to take their lane-wise maximum once at the end.
template <bool dual>
void compareLevelsTakenOnce (bool firstModel)
{
    auto b = holdsOf (1000, 1000, 1000);
    b.valueFromFirstModel = firstModel;
    HeldResults eachInTurn = withFollowers();
    eachInTurn.valueMax = eachInTurn.valueShown = Pair { -0.0, -0.0 };
    HeldResults once = eachInTurn;
    ResetRequests none;
    for (const double scale : { 0.0, 0.5 }) // with all levels +0, the readout must end as +0
    {
        SCOPED_TRACE (scale);
        Pair highest = { 0.0, 0.0 };
        eachInTurn.startPlainRun<dual>();
        once.startPlainRun<dual>();
        for (int i = 0; i < 20; ++i)
        {
            const Pair y = { scale * (1.0 + std::sin (i * 0.4)), scale * (1.0 + std::cos (i * 0.3)) };
            const Pair a = { 0.1, 0.2 };
            highest = MeterEngine::larger (y, highest);
            eachInTurn.step<dual, false> (
                b, none, a, a, y, [] {}, [] {});
            once.step<dual, false, false> (
                b, none, a, a, Pair {}, [] {}, [] {});
        }
        eachInTurn.endPlainRun<dual> (b, 20);
        once.takeLevels<dual> (b, highest);
        once.endPlainRun<dual> (b, 20);
        // In the single view lane 1 is scratch.
        EXPECT_EQ (stateOf (once, dual), stateOf (eachInTurn, dual));
        EXPECT_FALSE (std::signbit (once.valueShown[0]));
    }
}
} // namespace

TEST (HeldResultsSteps, LevelsTakenOnceAfterTheStretchGiveWhatEachInTurnGives)
{
    for (const bool firstModel : { false, true })
    {
        SCOPED_TRACE (firstModel ? "value from model 0" : "value from both models");
        compareLevelsTakenOnce<true> (firstModel);
        compareLevelsTakenOnce<false> (firstModel);
    }
}

TEST (HeldResultsSteps, DualViewKeepsEachNeedleInItsOwnIndex)
{
    // Needle 0 louder in its signal, needle 1 in its level: no result may take the other's.
    auto b = holdsOf (100, 100, 100);
    HeldResults h = withFollowers();
    ResetRequests none;
    checkedStep<true> (h, b, none, 0.3, 0.6, 0.7, 0.4);
    const std::pair<const char*, Pair> results[] = {
        { "needle max", h.needleMax },        { "peak hold", h.peakHold },     { "clip peak", h.clipPeak },
        { "peak readout", h.peakMax },        { "value readout", h.valueMax }, { "LED", h.led.value },
        { "hold needle", h.holdNeedle.value }
    };
    const Pair expected[] = { { 0.3, 0.6 }, { 0.7, 0.4 }, { 0.7, 0.4 }, { 1.4, 0.8 },
                              { 0.3, 0.6 }, { 0.7, 0.4 }, { 0.3, 0.6 } };
    for (size_t k = 0; k < std::size (results); ++k)
    {
        EXPECT_EQ (results[k].second[0], expected[k][0]) << results[k].first;
        EXPECT_EQ (results[k].second[1], expected[k][1]) << results[k].first;
    }
}

TEST (HeldResultsSteps, SingleViewTakesBothNeedlesIntoIndexZeroOnly)
{
    auto b = holdsOf (100, 100, 100);
    b.valueFromFirstModel = false;
    HeldResults h = withFollowers();
    ResetRequests none;
    checkedStep<false> (h, b, none, 0.3, 0.6, 0.4, 0.7);
    EXPECT_EQ (h.clipPeak[0], 0.7);
    EXPECT_EQ (h.peakMax[0], 1.4);
    EXPECT_EQ (h.valueMax[0], 0.6); // the larger model level
    EXPECT_EQ (h.led.value[0], 0.7);
    EXPECT_EQ (h.holdNeedle.value[0], 0.6);
    // Lane 1 of these is scratch in the single view: the processor keeps its index 1 as it was
    // (HeldResults.SingleViewWritesIndexZeroOnly).
    EXPECT_EQ (h.peakHold[1], 0.7); // the peak hold is per needle in both views
}

TEST (HeldResultsSteps, RequestsRestartBothChannelsOnceAndAreCleared)
{
    const auto b = holdsOf (0, 0, 0, true);
    HeldResults h = withFollowers();
    ResetRequests none;
    checkedStep<true> (h, b, none, 0.9, 0.8, 0.9, 0.8);
    checkedStep<true> (h, b, none, 0.1, 0.1, 0.1, 0.1);
    EXPECT_EQ (h.peakHold[0], 0.9); // infinite: nothing expires

    ResetRequests all { true, true, true };
    checkedStep<true> (h, b, all, 0.1, 0.2, 0.1, 0.2);
    EXPECT_FALSE (all.any());
    EXPECT_EQ (h.needleMax[1], 0.0);
    EXPECT_EQ (h.peakHold[0], 0.1);
    EXPECT_EQ (h.clipPeak[1], 0.2);
    EXPECT_EQ (h.peakShown[0], 0.0); // infinite readouts clear at once
    EXPECT_EQ (h.holdNeedleCounter, 0);
}
