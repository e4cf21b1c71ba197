/*
 * Randomised check that a processor run through processBlock and a twin run through
 * processBlockPerSampleLaw stay bit-identical. runTrial prepares both at one rate and channel
 * count and gives them the same random settings, meter type, views and trims. Then, block after
 * block, it applies the same random changes to both, feeds each a copy of one random buffer, and
 * compares a ResultSnapshot of each and every output sample. A story string logs each choice, so a
 * failure message tells how the trial got there. Dice draws every choice from a fixed seed, so a
 * trial replays exactly.
 */
#include "EngineTestSupport.h"
#include "ResultSnapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>

using namespace qarn::test;

namespace
{
// A fixed-seed source of the random choices; its own arithmetic, so the sequence is the same
// with every standard library.
class Dice
{
public:
    explicit Dice (uint64_t seed)
        : engine (seed)
    {
    }

    double uniform (double low, double high)
    {
        // Keeps the top 53 bits of a 64-bit draw and scales them by 2^-53 into [0, 1), then maps
        // that onto [low, high). With low -24 and high 24, u = 0.5 gives 0.
        return low + (high - low) * static_cast<double> (engine() >> 11) * 0x1.0p-53;
    }
    // n must be positive, since n of 0 would be a modulo by zero.
    int below (int n) { return static_cast<int> (engine() % static_cast<uint64_t> (n)); }
    bool chance (double p) { return uniform (0.0, 1.0) < p; }
    template <typename T, size_t n>
    T pick (const T (&items)[n])
    {
        // The array size is deduced from the reference, so any fixed array can be passed.
        return items[below (static_cast<int> (n))];
    }

private:
    // The standard fixes mt19937_64's output for a given seed, and that is what keeps the sequence
    // equal across libraries.
    std::mt19937_64 engine;
};

// Rates from 8 to 192 kHz. A trial starts at one of them and may switch mid-trial.
const double rates[] = { 8000.0,  11025.0, 16000.0, 22050.0,  32000.0, 44100.0,
                         48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };

// A random value for a setting, within its range; hold times mostly short so that they expire.
float randomSetting (Dice& d, int index)
{
    const auto& row = settingsTable[static_cast<size_t> (index)];
    // Switches come out as 0 or 1 with equal odds.
    if (row.kind == paramKindSwitch)
        return d.chance (0.5) ? 1.0f : 0.0f;
    // Eight times in ten a hold comes from the short list, where 0.1 s appears twice; the rest are
    // uniform over 0.1 to 10 s.
    if (index == Setting::VUholdTime || index == Setting::LEDclipHoldTime || index == Setting::ReadoutHoldTime)
    {
        const float shortHolds[] = { 0.1f, 0.1f, 0.2f, 0.3f, 0.5f, 1.0f };
        return d.chance (0.8) ? d.pick (shortHolds) : static_cast<float> (d.uniform (0.1, 10.0));
    }
    // One time in five the value is an end of the range, which tests the edges. Otherwise it is
    // uniform within the range.
    if (d.chance (0.2))
        return d.chance (0.5) ? row.minimum : row.maximum;
    return static_cast<float> (d.uniform (row.minimum, row.maximum));
}

// The settings the audio block reads.
const int blockSettings[] = { Setting::ForceMono,
                              Setting::ShowDualMeters,
                              Setting::ShowMetersOnly,
                              Setting::RiseVU,
                              Setting::FallVU,
                              Setting::RiseDIN,
                              Setting::FallDIN,
                              Setting::RMSanalog,
                              Setting::RmsWindow,
                              Setting::RmsOffset,
                              Setting::VUmode,
                              Setting::Overshoot,
                              Setting::LEDclipLevel,
                              Setting::LEDclipHoldTime,
                              Setting::LEDclipHoldInf,
                              Setting::VUholdTime,
                              Setting::VUholdTimeInf,
                              Setting::ReadoutHoldTime,
                              Setting::ReadoutHoldTimeInf,
                              Setting::CalVU,
                              Setting::CalDIN };

float randomTrim (Dice& d)
{
    // Half the time exactly 0 dB, otherwise uniform across the full range of ±24 dB.
    return d.chance (0.5) ? 0.0f : static_cast<float> (d.uniform (-24.0, 24.0));
}

int randomMeterType (Dice& d)
{
    // VU, DIN and RMS each come up two times in seven, and the bare value 5 comes up one time in
    // seven.
    const int types[] = { meterTypeVU, meterTypeVU, meterTypeDIN, meterTypeDIN, meterTypeRMS, meterTypeRMS, 5 };
    return d.pick (types);
}

// One block of input: noise, sines, steady levels, ramps, silence, now and then a sample that is
// not finite or absurdly large.
template <typename Sample>
void fillBlock (Dice& d, juce::AudioBuffer<Sample>& buffer, uint64_t& phase)
{
    // The six shapes are 0 noise, 1 sine, 2 constant, 3 ramp, 4 silence and 5 sine times noise.
    const int kind = d.below (6);
    // The amplitude is 10^u for u in [-4, 0.3], which is roughly -80 to +6 dBFS.
    const double amplitude = std::pow (10.0, d.uniform (-4.0, 0.3));
    const double frequency = d.uniform (0.0001, 0.3);
    const double slope = d.uniform (-0.001, 0.001);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        // Channel 0 takes the amplitude as it is. Any other channel is scaled by a random 0 to
        // 1.5, so the channels differ.
        const double channelGain = ch == 0 ? 1.0 : d.uniform (0.0, 1.5);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // t counts samples across blocks through phase, so sines and ramps carry on from one
            // block to the next.
            const double t = static_cast<double> (phase + static_cast<uint64_t> (i));
            double v = 0.0;
            switch (kind)
            {
                case 0: v = d.uniform (-amplitude, amplitude); break;
                case 1: v = amplitude * std::sin (frequency * t + ch); break;
                case 2: v = amplitude; break;
                // For slope·t in [0, 2) the output runs from amplitude down to 0 and back up.
                // Because fmod keeps the sign of its argument, a negative slope·t gives values
                // between amplitude and 3·amplitude.
                case 3: v = amplitude * std::abs (std::fmod (slope * t, 2.0) - 1.0); break;
                case 4: v = 0.0; break;
                default: v = amplitude * std::sin (frequency * t) * d.uniform (-1.0, 1.0); break;
            }
            buffer.setSample (ch, i, static_cast<Sample> (v * channelGain));
        }
    }
    // phase advances once per block, after all channels, so every channel of a block shares the
    // same t.
    phase += static_cast<uint64_t> (buffer.getNumSamples());
    // About one block in fifty gets a single bad sample at a random spot. Empty blocks are
    // skipped, because below(0) would take a modulo by zero.
    if (buffer.getNumSamples() > 0 && d.chance (0.02))
    {
        const double bad[] = { std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               1.0e35,
                               -3.0e38,
                               1.0e300 };
        buffer.setSample (d.below (buffer.getNumChannels()), d.below (buffer.getNumSamples()),
                          static_cast<Sample> (d.pick (bad)));
    }
}

// One processor run as the block runs, one as the per-sample form, fed the same random settings,
// changes and audio; every result and every output sample must be bit-identical after every block.
template <typename Sample>
void runTrial (uint64_t seed, int numBlocks)
{
    // Every choice in the trial, block sizes and audio included, comes from this one Dice. The
    // draw order therefore decides what a seed replays.
    Dice d (seed);
    double rate = d.pick (rates);
    // One trial in four is mono.
    const int channels = d.chance (0.25) ? 1 : 2;
    std::ostringstream story;
    story << "seed " << seed << (sizeof (Sample) == 4 ? " float" : " double") << ", " << channels << " channel(s), "
          << rate << " Hz";

    Processor fast, reference;
    Processor* const both[] = { &fast, &reference };
    // Sets the value on both processors and appends it to the story.
    auto setBoth = [&] (int index, float value)
    {
        for (auto* p : both)
            setSetting (*p, index, value);
        story << "; " << settingsTable[static_cast<size_t> (index)].id << " " << value;
    };

    // Both are prepared for 512-sample blocks, while later blocks run up to 700 samples, so blocks
    // larger than the prepared size are exercised as well.
    for (auto* p : both)
        prepare (*p, rate, 512, channels);
    for (int index : blockSettings)
        setBoth (index, randomSetting (d, index));
    // solo takes 0 to 2 and duo takes 0 or 1.
    const int type = randomMeterType (d), solo = d.below (3), duo = d.below (2);
    const float trims[] = { randomTrim (d), randomTrim (d), randomTrim (d), randomTrim (d) };
    const bool linkOn = d.chance (0.3);
    for (auto* p : both)
    {
        p->meterType = type;
        p->displaySolo = solo;
        p->displayDuo = duo;
        *p->trimL = trims[0];
        *p->trimR = trims[1];
        *p->trimMid = trims[2];
        *p->trimSide = trims[3];
        *p->link = linkOn;
    }
    story << "; type " << type << " solo " << solo << " duo " << duo << " trims " << trims[0] << " " << trims[1] << " "
          << trims[2] << " " << trims[3] << (linkOn ? " linked" : "");

    uint64_t phase = 0;
    juce::MidiBuffer midi;
    for (int block = 0; block < numBlocks; ++block)
    {
        // Now and then something changes between blocks, for both processors alike.
        if (d.chance (0.03))
        {
            const bool hold = d.chance (0.5), clip = d.chance (0.5), readouts = d.chance (0.5);
            for (auto* p : both)
            {
                // A reset request is only ever added here, never cleared, so one still pending
                // from an earlier block stays set.
                p->resetHoldNeedle = p->resetHoldNeedle.load() || hold;
                p->resetClipLed = p->resetClipLed.load() || clip;
                p->resetReadouts = p->resetReadouts.load() || readouts;
            }
            story << "; [" << block << "] requests";
        }
        if (d.chance (0.01))
        {
            const int newType = randomMeterType (d);
            for (auto* p : both)
                p->meterType = newType;
            story << "; [" << block << "] type " << newType;
        }
        if (d.chance (0.01))
        {
            const int newSolo = d.below (3), newDuo = d.below (2);
            for (auto* p : both)
            {
                p->displaySolo = newSolo;
                p->displayDuo = newDuo;
            }
            story << "; [" << block << "] solo " << newSolo << " duo " << newDuo;
        }
        if (d.chance (0.03))
        {
            story << "; [" << block << "]";
            const int index = d.pick (blockSettings);
            setBoth (index, randomSetting (d, index));
        }
        if (d.chance (0.02))
        {
            const float trim = randomTrim (d);
            const int which = d.below (4);
            for (auto* p : both)
                *(which == 0 ? p->trimL : which == 1 ? p->trimR : which == 2 ? p->trimMid : p->trimSide) = trim;
            story << "; [" << block << "] trim " << which << " " << trim;
        }
        // About once in a thousand blocks the rate changes and both processors are prepared again
        // mid-trial.
        if (d.chance (0.001))
        {
            rate = d.pick (rates);
            for (auto* p : both)
                prepare (*p, rate, 512, channels);
            story << "; [" << block << "] rate " << rate;
        }

        // One block in ten is 0 to 3 samples long and the rest are 0 to 700, so empty and tiny
        // blocks come up often.
        const int size = d.chance (0.1) ? d.below (4) : d.below (701);
        juce::AudioBuffer<Sample> bufferFast (channels, size);
        fillBlock (d, bufferFast, phase);
        // The reference gets a copy of the same input, because each processor writes its output
        // into its own buffer.
        juce::AudioBuffer<Sample> bufferReference (bufferFast);
        fast.processBlock (bufferFast, midi);
        // The per-sample form takes no MIDI, while the block form gets the empty midi buffer.
        reference.processBlockPerSampleLaw (bufferReference);

        // The comparison runs after every block, so the failure names the first block that
        // diverges, together with the story behind it.
        const auto difference = ResultSnapshot (fast).firstDifference (ResultSnapshot (reference));
        ASSERT_TRUE (difference.empty()) << story.str() << "\nblock " << block << " of " << size
                                         << " samples: " << difference;
        for (int ch = 0; ch < channels; ++ch)
        {
            // The first size samples of each channel are copied out and compared by bits.
            const std::vector<Sample> a (bufferFast.getReadPointer (ch), bufferFast.getReadPointer (ch) + size);
            const std::vector<Sample> b (bufferReference.getReadPointer (ch),
                                         bufferReference.getReadPointer (ch) + size);
            ASSERT_EQ (firstDifferentSample (a, b), -1)
                << story.str() << "\nblock " << block << ", output channel " << ch;
        }
    }
}

// The one setting outside the processor that the block reads; restored after the test.
class ScopedHiddenParamsSwitch
{
public:
    // Keeps the switch's value on construction and writes it back on destruction, even when the
    // test returns early.
    explicit ScopedHiddenParamsSwitch (GlobalSettings& s)
        : settings (s),
          before (s.disableParamsIfHiddenOnGUI.load())
    {
    }
    ~ScopedHiddenParamsSwitch() { settings.disableParamsIfHiddenOnGUI = before; }
    // Copying is deleted, so only one object ever restores the value.
    ScopedHiddenParamsSwitch (const ScopedHiddenParamsSwitch&) = delete;
    ScopedHiddenParamsSwitch& operator= (const ScopedHiddenParamsSwitch&) = delete;

private:
    GlobalSettings& settings;
    bool before;
};
} // namespace

TEST (BlockEquivalence, RandomSettingsRatesAndBlockSizesGiveIdenticalResults)
{
    // Random settings, meter types, views, trims, rates (8-192 kHz), block sizes (0-700), mono and
    // stereo, float and double, with changes and reset requests between blocks: the block and
    // the per-sample form agree bit for bit on every result, every state the next block reads and
    // every output sample.
    juce::SharedResourcePointer<GlobalSettings> globalSettings;
    // The switch lives in the shared record, so a later test would see it changed without this
    // restore.
    ScopedHiddenParamsSwitch restore (*globalSettings);
    for (uint64_t trial = 0; trial < 20; ++trial)
    {
        // Each trial has its own fixed seed, so a failure points to a seed that replays it.
        const uint64_t seed = 0x51a7e000u + trial;
        // Trials 4, 9, 14 and 19 run with disableParamsIfHiddenOnGUI on, and the rest run with it
        // off.
        globalSettings->disableParamsIfHiddenOnGUI = trial % 5 == 4;
        // Even-numbered trials run in float and odd-numbered ones in double.
        if (trial % 2 == 0)
            runTrial<float> (seed, 1600);
        else
            runTrial<double> (seed, 1600);
        // An ASSERT failure inside runTrial only leaves runTrial, so this check stops further
        // trials once one has failed.
        if (HasFatalFailure())
            return;
    }
}
