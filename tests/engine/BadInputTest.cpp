/*
 * Feeds the processor what a host might send: NaN, infinities, huge values, odd block sizes,
 * buffers with fewer channels than the bus, no prepareToPlay, and extreme or changed rates. It
 * checks that each value the GUI reads stays finite. guiFields flattens seven atomics per channel
 * into one vector. That lets a whole state be compared exactly with a single EXPECT_EQ, or scanned
 * by expectAllFinite.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace qarn::test;

namespace
{
// Seven fields for channel 0, then the same seven for channel 1: 14 values in a fixed order, so
// two vectors compare field by field.
std::vector<double> guiFields (const Processor& p)
{
    std::vector<double> v;
    for (int ch = 0; ch < 2; ++ch)
        for (double x :
             { p.needlePosition[ch].load(), p.valueReadout[ch].load(), p.holdNeedlePosition[ch].load(),
               p.peakHold[ch].load(), p.ledLevel[ch].load(), p.auxPeak[ch].load(), p.peakReadout[ch].load() })
            v.push_back (x);
    return v;
}

// An ASSERT inside a helper returns only from the helper; the calling test carries on.
void expectAllFinite (const Processor& p, const std::string& where)
{
    for (double x : guiFields (p))
        ASSERT_TRUE (std::isfinite (x)) << where;
}

// VU in vuMode 0, 1 and 2, then DIN and RMS, each with the vuMode shown.
const int meterSetups[][2] = { { meterTypeVU, 0 },
                               { meterTypeVU, 1 },
                               { meterTypeVU, 2 },
                               { meterTypeDIN, 1 },
                               { meterTypeRMS, 1 } };
} // namespace

// A bad sample every 5000 samples at offset 100, on channel 0 only, gives 10 hits in 48000 samples
// (100, 5100, …, 45100). The twin gets 0.0 in the same places, so equal GUI fields show that bad
// samples meter as silence. The clip LED must light for ±inf but not for NaN, and never on channel
// 1.
TEST (BadInput, NonFiniteSamplesCountAsSilenceButLightTheClipLed)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double poison[] = { std::numeric_limits<double>::quiet_NaN(), inf, -inf };
    const auto base = noise (0.3, 5);
    for (auto [type, vuMode] : meterSetups)
        for (double bad : poison)
        {
            SCOPED_TRACE (testing::Message() << "type " << type << "/" << vuMode << " sample " << bad);
            // The same stream twice: once with bad samples in it, once with zeros in their place.
            auto stream = [&] (bool withBad)
            {
                // withBad is captured by value because the outer lambda's parameter ends when
                // stream returns.
                return [&, withBad] (int i, int ch)
                { return (i % 5000 == 100 && ch == 0) ? (withBad ? bad : 0.0) : base (i, ch); };
            };
            Processor poisoned, clean;
            for (auto* p : { &poisoned, &clean })
            {
                prepare (*p);
                p->meterType = type;
                setSetting (*p, Setting::VUmode, static_cast<float> (vuMode));
                setSetting (*p, Setting::LEDclipHoldInf, 1.0f);
            }
            runSignal<float> (poisoned, 48000, 512, stream (true));
            runSignal<float> (clean, 48000, 512, stream (false));
            expectAllFinite (poisoned, "after bad samples");
            EXPECT_EQ (guiFields (poisoned), guiFields (clean));
            EXPECT_EQ (poisoned.clipLed[0].load(), ! std::isnan (bad));
            EXPECT_FALSE (poisoned.clipLed[1].load());
        }
}

TEST (BadInput, HugeSamplesKeepEveryResultFinite)
{
    for (auto [type, vuMode] : meterSetups)
    {
        Processor p;
        prepare (p);
        p.meterType = type;
        setSetting (p, Setting::VUmode, static_cast<float> (vuMode));
        *p.trimL = 24.0f;
        // With +24 dB of trim, alternating 1e300 and -3e38 go far beyond float range in the double
        // overload; the clip LED must light.
        runSignal<double> (p, 4800, 512, [] (int i, int) { return (i % 7) == 0 ? 1.0e300 : -3.0e38; });
        expectAllFinite (p, "type " + std::to_string (type));
        EXPECT_TRUE (p.clipLed[0].load());
        // 3e38 is close to the largest float, so the float path is pushed to its limit too.
        runSignal<float> (p, 4800, 512, dc (3.0e38));
        expectAllFinite (p, "float, type " + std::to_string (type));
    }
}

// On RMS, the same 12288 samples are split into 24 blocks of 512, 4096 blocks of 3 or 3 blocks of
// 4096. All three must leave bit-identical GUI fields, even though the processor was prepared for
// 64.
TEST (BadInput, AnyBlockSizeIsMeteredWhole)
{
    // Prepared for 64 samples, then blocks of 0, 3 and 4096: the same results as blocks of 512.
    auto run = [] (int blockSize)
    {
        Processor p;
        prepare (p, 48000.0, 64);
        p.meterType = meterTypeRMS;
        // runSignal with total 0 makes exactly one call with a zero-length buffer.
        runSignal<float> (p, 0, 512, noise (0.5));
        runSignal<float> (p, 12288, blockSize, noise (0.5));
        return guiFields (p);
    };
    const auto reference = run (512);
    EXPECT_EQ (run (3), reference);
    EXPECT_EQ (run (4096), reference);
}

TEST (BadInput, BufferWithFewerChannelsThanTheBus)
{
    Processor p;
    prepare (p);
    *p.trimL = -6.0f;
    juce::MidiBuffer midi;
    // A processor prepared for stereo gets one-channel buffers, then zero-channel ones: 40 blocks
    // of 256 each, with a 0.5 impulse at the start of every one-channel block.
    for (int channels : { 1, 0 })
    {
        juce::AudioBuffer<float> buffer (channels, 256);
        for (int i = 0; i < 256 * 40; i += 256)
        {
            // With zero channels, clear and setSample are skipped, since channel 0 does not exist.
            if (channels > 0)
                buffer.clear();
            if (channels > 0)
                buffer.setSample (0, 0, 0.5f);
            p.processBlock (buffer, midi);
        }
        expectAllFinite (p, std::to_string (channels) + " channels");
    }
    // peakHold[0] above zero shows the one-channel blocks were metered.
    EXPECT_GT (p.peakHold[0].load(), 0.0);
}

TEST (BadInput, NoPrepareToPlayAndRateZero)
{
    // Before any prepareToPlay the host rate is 0: the ballistics stay designed at 44100 Hz.
    for (auto [type, vuMode] : meterSetups)
    {
        Processor p;
        ASSERT_EQ (p.getSampleRate(), 0.0);
        p.meterType = type;
        setSetting (p, Setting::VUmode, static_cast<float> (vuMode));
        runSignal<float> (p, 4800, 480, noise (0.5));
        EXPECT_FLOAT_EQ (p.sampleRate.load(), 44100.0f);
        // Every ballistics and filter coefficient designed at the fallback rate must be finite.
        const auto& m = p.needleModels[0];
        for (double c : { m.attackCoeff1, m.releaseCoeff1, m.attackCoeff2, m.releaseCoeff2, m.dinAttackCoeff,
                          m.dinReleaseCoeff, m.stage0.b0, m.stage0.a1, m.stage2.a2, p.ledFollower[0].releaseCoeff })
            EXPECT_TRUE (std::isfinite (c));
        expectAllFinite (p, "unprepared type " + std::to_string (type));
        if (type != meterTypeRMS)
        {
            EXPECT_GT (p.needlePosition[0].load(), 0.1);
        }
    }
}

TEST (BadInput, RateChangedWithoutPrepareAndOddRates)
{
    // The host switches to a higher rate without preparing again: the window store stays in bounds.
    Processor p;
    prepare (p, 8000.0);
    p.meterType = meterTypeRMS;
    setSetting (p, Setting::RmsWindow, 3000.0f);
    // The rate jumps 48-fold (8000 to 384000) without prepareToPlay, while the RMS window is set
    // to 3000.
    p.setRateAndBufferSizeDetails (384000.0, 512);
    runSignal<float> (p, 48000, 512, noise (0.5));
    expectAllFinite (p, "rate raised without prepare");
    EXPECT_GT (p.needlePosition[0].load(), 0.0);

    // At 1 Hz, 100 Hz and 10 MHz, one processor cycles through VU, DIN and RMS, so each type
    // starts from the state the previous one left.
    for (double rate : { 1.0, 100.0, 1.0e7 })
    {
        Processor q;
        prepare (q, rate);
        for (int type : { meterTypeVU, meterTypeDIN, meterTypeRMS })
        {
            q.meterType = type;
            runSignal<float> (q, 2048, 512, noise (0.5));
            expectAllFinite (q, "rate " + std::to_string (rate));
        }
    }
}
