/*
 * Checks that the processor's results are exactly reproducible three ways. The fast processBlock
 * must equal processBlockPerSampleLaw, and block sizes of 512, 13 and 1 must agree. The float and
 * double overloads must also agree. Snapshot records what the GUI or the next block reads.
 * runScenario drives one Config through 72000 samples in 4800-sample chunks, with reset requests
 * and a meter-type switch, taking a snapshot after each chunk. allConfigs yields 42
 * configurations: 7 meter setups times 6 views.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

using namespace qarn::test;

namespace
{
// Everything the block leaves behind that the GUI or the next block reads.
struct Snapshot
{
    // 13 doubles per channel, 26 in all.
    std::vector<double> values;
    // The two clip LEDs as 0 or 1, then the four hold counters.
    std::vector<int> flags;

    explicit Snapshot (const Processor& p)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            for (double v : { p.needlePosition[ch].load(), p.valueReadout[ch].load(), p.holdNeedlePosition[ch].load(),
                              p.peakHold[ch].load(), p.ledLevel[ch].load(), p.auxPeak[ch].load(),
                              p.peakReadout[ch].load(), p.needleMax[ch], p.valueReadoutMax[ch], p.peakReadoutMax[ch],
                              p.clipPeak[ch], p.needleModels[ch].level, p.rmsSum[ch] })
                values.push_back (v);
            flags.push_back (p.clipLed[ch].load() ? 1 : 0);
        }
        flags.insert (flags.end(), { p.holdNeedleCounter, p.peakHoldCounter, p.clipHoldCounter, p.readoutHoldCounter });
    }
};

// Exact == comparison of each double; the first mismatch ends the helper and names the field
// index.
void expectIdentical (const Snapshot& a, const Snapshot& b, const std::string& where)
{
    ASSERT_EQ (a.values.size(), b.values.size());
    for (size_t i = 0; i < a.values.size(); ++i)
        ASSERT_EQ (a.values[i], b.values[i]) << where << ", field " << i;
    ASSERT_EQ (a.flags, b.flags) << where;
}

// dual chooses whether displayMode goes to displayDuo or displaySolo. infinite turns on all three
// hold-forever settings. mono prepares a single channel.
struct Config
{
    int type, vuMode;
    bool rmsAnalog, dual;
    int displayMode;
    bool infinite, mono;
};

std::string describe (const Config& c)
{
    return "type " + std::to_string (c.type) + " vuMode " + std::to_string (c.vuMode) + (c.rmsAnalog ? " analog" : "")
           + (c.dual ? " dual " : " single ") + std::to_string (c.displayMode) + (c.infinite ? " infinite" : "")
           + (c.mono ? " mono" : "");
}

void configure (Processor& p, const Config& c)
{
    prepare (p, 48000.0, 512, c.mono ? 1 : 2);
    p.meterType = c.type;
    setSetting (p, Setting::VUmode, static_cast<float> (c.vuMode));
    setSetting (p, Setting::RMSanalog, c.rmsAnalog ? 1.0f : 0.0f);
    setSetting (p, Setting::ShowDualMeters, c.dual ? 1.0f : 0.0f);
    setSetting (p, Setting::RmsWindow, 150.0f);
    (c.dual ? p.displayDuo : p.displaySolo) = c.displayMode;
    for (auto index : { Setting::VUholdTime, Setting::LEDclipHoldTime, Setting::ReadoutHoldTime })
        setSetting (p, index, 0.1f);
    for (auto index : { Setting::VUholdTimeInf, Setting::LEDclipHoldInf, Setting::ReadoutHoldTimeInf })
        setSetting (p, index, c.infinite ? 1.0f : 0.0f);
    *p.trimL = 1.5f;
}

// Noise in bursts, so that the needles rise and fall and new maxima keep coming.
double burstNoise (int i, int ch)
{
    // noise caches its samples, and the static keeps one cache for every call, so every run sees
    // the same values.
    static const auto n = noise (1.0, 11);
    // There is a floor of 0.05, plus a rectified sine that is phase-shifted 1 radian per channel.
    // The sine is at full scale for one 3000-sample stretch in three and at 0.3 otherwise. For
    // example, i = 0 on channel 0 gives 0.05, and i = 3000 falls in a 0.3 stretch.
    const double envelope = 0.05 + 0.6 * std::abs (std::sin (i * 0.00021 + ch)) * (((i / 3000) % 3) == 0 ? 1.0 : 0.3);
    return envelope * n (i, ch);
}

// Runs 1.5 s with reset requests and a meter-type change half-way; snapshots after every block.
template <typename Sample>
std::vector<Snapshot> runScenario (const Config& c, int blockSize, bool perSampleLaw,
                                   std::vector<Sample>* output = nullptr)
{
    Processor p;
    configure (p, c);
    std::vector<Snapshot> snapshots;
    // 72000 samples at 48 kHz is 1.5 s, or 15 chunks of 4800, so every scenario yields 15
    // snapshots.
    const int total = 72000;
    for (int start = 0; start < total; start += 4800)
    {
        // Resets at 0.5 s. At 1.0 s a VU setup switches to DIN and any other type to VU, and the
        // original type returns at 1.2 s.
        if (start == 24000)
        {
            p.resetHoldNeedle = true;
            p.resetClipLed = true;
            p.resetReadouts = true;
        }
        if (start == 48000)
            p.meterType = c.type == meterTypeVU ? meterTypeDIN : meterTypeVU;
        if (start == 57600)
            p.meterType = c.type;
        // runSignal numbers samples from 0 in each call, so adding start keeps the signal
        // continuous across chunks.
        const auto out = runSignal<Sample> (
            p, 4800, blockSize, [start] (int i, int ch) { return burstNoise (start + i, ch); }, c.mono ? 1 : 2,
            perSampleLaw);
        snapshots.emplace_back (p);
        if (output != nullptr)
            for (const auto& channel : out)
                output->insert (output->end(), channel.begin(), channel.end());
    }
    return snapshots;
}

std::vector<Config> allConfigs()
{
    std::vector<Config> configs;
    const std::tuple<int, int, bool> meters[] = { { meterTypeVU, 0, false },
                                                  { meterTypeVU, 1, false },
                                                  { meterTypeVU, 2, false },
                                                  { meterTypeDIN, 1, false },
                                                  { meterTypeRMS, 1, true },
                                                  { meterTypeRMS, 1, false },
                                                  { 5, 1, false } };
    for (auto [type, vuMode, analog] : meters)
    {
        // Single view in modes 0 to 2, with infinite holds only in mode 1. Dual view in modes 0
        // and 1, with infinite holds only in mode 0. Then one mono run in single mode 0.
        for (int mode = 0; mode < 3; ++mode)
            configs.push_back ({ type, vuMode, analog, false, mode, mode == 1, false });
        for (int mode = 0; mode < 2; ++mode)
            configs.push_back ({ type, vuMode, analog, true, mode, mode == 0, false });
        configs.push_back ({ type, vuMode, analog, false, 0, false, true });
    }
    return configs;
}
} // namespace

TEST (BlockEquivalence, FastBlockEqualsThePerSampleForm)
{
    // The block evaluates the scale laws only where a level can raise a maximum and keeps its state
    // in locals; the results must be exactly those of the per-sample form.
    for (const auto& c : allConfigs())
    {
        const auto fast = runScenario<float> (c, 512, false);
        const auto reference = runScenario<float> (c, 512, true);
        for (size_t i = 0; i < fast.size(); ++i)
            expectIdentical (fast[i], reference[i], describe (c) + ", block " + std::to_string (i));
    }
}

// 4800 is 369 blocks of 13 plus 3 samples, so every chunk ends on a short block, and blocks of 1
// are the finest split. Both the snapshots and the full audio outputs must match those for 512.
TEST (BlockEquivalence, ResultsDoNotDependOnTheBlockSize)
{
    for (const auto& c : allConfigs())
    {
        std::vector<double> out512, out13, out1;
        const auto ref = runScenario<double> (c, 512, false, &out512);
        const auto by13 = runScenario<double> (c, 13, false, &out13);
        const auto by1 = runScenario<double> (c, 1, false, &out1);
        for (size_t i = 0; i < ref.size(); ++i)
        {
            expectIdentical (ref[i], by13[i], describe (c) + " blocks of 13");
            expectIdentical (ref[i], by1[i], describe (c) + " blocks of 1");
        }
        ASSERT_EQ (out512, out13);
        ASSERT_EQ (out512, out1);
    }
}

TEST (BlockEquivalence, FloatAndDoubleTwins)
{
    // Float-representable input, no trims, left/right view: the two overloads give the same results.
    // Mid/side and trims are worked out in single precision by the float overload, so there they
    // agree to single precision only.
    for (bool midSide : { false, true })
    {
        // Dual view, DIN meter, with displayDuo 0 or 1; the trim of 1.5 dB is applied only when
        // midSide is true.
        Config c { meterTypeDIN, 1, false, true, midSide ? 1 : 0, false, false };
        Processor pf, pd;
        configure (pf, c);
        configure (pd, c);
        *pf.trimL = midSide ? 1.5f : 0.0f;
        *pd.trimL = midSide ? 1.5f : 0.0f;
        // The input is rounded through float, so both overloads see identical sample values.
        auto input = [] (int i, int ch) { return static_cast<double> (static_cast<float> (burstNoise (i, ch))); };
        const auto outF = runSignal<float> (pf, 48000, 512, input);
        const auto outD = runSignal<double> (pd, 48000, 512, input);
        const Snapshot sf (pf), sd (pd);
        for (size_t i = 0; i < sf.values.size(); ++i)
        {
            // Outside mid/side the snapshots must match exactly. In mid/side the tolerance is
            // 1e-6, scaled by the value when it is above 1.
            if (midSide)
                EXPECT_NEAR (sf.values[i], sd.values[i], 1e-6 * std::max (1.0, std::abs (sd.values[i]))) << i;
            else
                EXPECT_EQ (sf.values[i], sd.values[i]) << i;
        }
        // Every 97th output sample is compared to 1e-7.
        for (size_t ch = 0; ch < 2; ++ch)
            for (size_t i = 0; i < outF[ch].size(); i += 97)
                EXPECT_NEAR (outF[ch][i], outD[ch][i], 1e-7);
    }
}
