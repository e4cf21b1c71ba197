#include "FuzzSupport.h"

#include "engine/HostParameters.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

// The audio block driven by the fuzzer's bytes: rate, channels, precision, meter type, view,
// every setting, the trims (NaN and infinities among them), the link, resets and meter-type
// changes between blocks, block sizes, and samples that include NaN, infinities, denormals and
// 1e38. After every block no result is NaN or infinite and the needles lie within 0..1; finite
// input of a sane size gives finite output; with Link on the host hears of TrimR at most once.
// An RMS meter given two windows of silence at the end reads exactly 0.
namespace qarn::fuzz
{
namespace
{
constexpr double inf = std::numeric_limits<double>::infinity();
const double specialSamples[] = { std::numeric_limits<double>::quiet_NaN(),
                                  inf,
                                  -inf,
                                  0.0,
                                  -0.0,
                                  1.0e-40,
                                  static_cast<double> (FLT_MIN),
                                  1.0e38,
                                  -1.0e38,
                                  static_cast<double> (FLT_MAX),
                                  -static_cast<double> (FLT_MAX),
                                  1.0e30,
                                  1.0e10,
                                  1.0,
                                  -1.0,
                                  0.5 };
const double levels[] = { 0.0, 1.0e-40, 1.0e-6, 0.01, 0.5, 1.0, 2.0, 100.0, 1.0e10, 1.0e30, 1.0e38 };
const double rates[] = { 8000.0,  11025.0, 16000.0,  22050.0,  32000.0,  44100.0, 48000.0,
                         88200.0, 96000.0, 176400.0, 192000.0, 352800.0, 384000.0 };
constexpr int maxBlock = 4096;
constexpr double saneMagnitude = 1.0e30;
constexpr uint64_t maxDrainSamples = 400000;

struct ChangeCounter : juce::AudioProcessorParameter::Listener
{
    int changes = 0;
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool) override {}
};

float trimValue (ByteReader& in)
{
    switch (in.pick (8))
    {
        case 5: return std::numeric_limits<float>::quiet_NaN();
        case 6: return std::numeric_limits<float>::infinity();
        case 7: return -std::numeric_limits<float>::infinity();
        default: return in.unit();
    }
}

double readRate (ByteReader& in)
{
    if (in.flag())
        return 8000.0 + static_cast<double> (in.u32() % 376001u);
    return rates[in.pick (static_cast<int> (std::size (rates)))];
}

void checkResults (const Processor& p)
{
    for (int ch = 0; ch < 2; ++ch)
    {
        for (const double v : { p.needlePosition[ch].load(), p.holdNeedlePosition[ch].load(), p.valueReadout[ch].load(),
                                p.peakHold[ch].load(), p.ledLevel[ch].load(), p.auxPeak[ch].load(),
                                p.peakReadout[ch].load(), p.needleMax[ch], p.rmsSum[ch] })
            QARN_FUZZ_CHECK (std::isfinite (v));
        QARN_FUZZ_CHECK (p.needlePosition[ch] >= 0.0 && p.needlePosition[ch] <= 1.0);
        QARN_FUZZ_CHECK (p.holdNeedlePosition[ch] >= 0.0 && p.holdNeedlePosition[ch] <= 1.0);
    }
}

template <typename Sample>
void runBlock (Processor& p, ByteReader& in, int channels, double rate)
{
    const int n = in.pick (maxBlock + 1);
    juce::AudioBuffer<Sample> buffer (channels, n);
    buffer.clear();

    const auto kind = in.pick (5);
    const double level = levels[in.pick (static_cast<int> (std::size (levels)))];
    const double frequency = static_cast<double> (in.unit()) * rate * 0.5;
    std::mt19937 noise (in.u32());
    std::uniform_real_distribution<double> unitNoise (-1.0, 1.0);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < n; ++i)
        {
            double x = 0.0;
            switch (kind)
            {
                case 1: x = level; break;
                case 2: x = level * std::sin (2.0 * M_PI * frequency * i / rate + ch); break;
                case 3: x = level * unitNoise (noise); break;
                case 4: x = level * static_cast<double> (static_cast<int16_t> (in.u16())) / 32768.0; break;
                default: break;
            }
            buffer.setSample (ch, i, static_cast<Sample> (x));
        }
    for (int k = in.pick (5); --k >= 0 && n > 0;)
    {
        // One read per statement: the order of the reads is the input's format.
        const int ch = in.pick (channels);
        const int i = in.pick (n);
        const double x = specialSamples[in.pick (static_cast<int> (std::size (specialSamples)))];
        buffer.setSample (ch, i, static_cast<Sample> (x));
    }

    // Where both channels are finite and of a sane size, the output must be finite too (the mid/side
    // trims and ForceMono mix the two channels of one sample, nothing more).
    std::vector<bool> saneInput (static_cast<size_t> (n), true);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < n; ++i)
        {
            const auto x = static_cast<double> (buffer.getSample (ch, i));
            if (! (std::abs (x) <= saneMagnitude))
                saneInput[static_cast<size_t> (i)] = false;
        }

    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    checkResults (p);

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < n; ++i)
            if (saneInput[static_cast<size_t> (i)])
                QARN_FUZZ_CHECK (std::isfinite (static_cast<double> (buffer.getSample (ch, i))));
}

template <typename Sample>
void drainRms (Processor& p, int channels, double rate)
{
    // Two windows and a little: the running sum has been re-summed over silence at least once.
    const auto window = static_cast<uint64_t> (static_cast<double> (p.setting (Setting::RmsWindow)) * 0.001 * rate);
    const auto total = 2 * window + 2;
    if (total > maxDrainSamples)
        return;
    juce::AudioBuffer<Sample> silence (channels, maxBlock);
    juce::MidiBuffer midi;
    for (uint64_t done = 0; done < total; done += static_cast<uint64_t> (maxBlock))
    {
        silence.clear();
        p.processBlock (silence, midi);
    }
    checkResults (p);
    QARN_FUZZ_CHECK (p.rmsSum[0] == 0.0 && p.rmsSum[1] == 0.0);
}
} // namespace

void audioBlock (const uint8_t* data, size_t size)
{
    ByteReader in (data, size);

    double rate = readRate (in);
    const int channels = in.flag() ? 1 : 2;
    const bool doublePrecision = in.flag();

    Processor p;
    p.meterType = in.pick (3);
    p.displaySolo = in.pick (3);
    p.displayDuo = in.pick (2);
    p.globalSettings->disableParamsIfHiddenOnGUI = in.flag();
    for (auto& param : p.settingParams)
        if (in.flag())
            param->setValue (in.unit());

    // Hosts call setValue directly; JUCE keeps whatever it is given, NaN included.
    for (juce::AudioProcessorParameter* trim : { p.trimL, p.trimR, p.trimMid, p.trimSide })
        if (in.flag())
            trim->setValue (trimValue (in));
    if (in.flag())
        static_cast<juce::AudioProcessorParameter&> (*p.link).setValue (1.0f);

    p.setPlayConfigDetails (channels, channels, rate, maxBlock);
    p.prepareToPlay (rate, maxBlock);

    ChangeCounter trimRChanges;
    p.trimR->addListener (&trimRChanges);

    for (int blocks = 1 + in.pick (8); --blocks >= 0;)
    {
        const auto events = in.byte();
        if ((events & 1) != 0)
            p.resetHoldNeedle = true;
        if ((events & 2) != 0)
            p.resetClipLed = true;
        if ((events & 4) != 0)
            p.resetReadouts = true;
        if ((events & 8) != 0)
            p.meterType = in.pick (3);
        if ((events & 16) != 0)
        {
            const bool solo = in.flag();
            (solo ? p.displaySolo : p.displayDuo) = in.pick (2);
        }
        if ((events & 32) != 0)
        {
            const auto index = static_cast<size_t> (in.pick (numSettings));
            p.settingParams[index]->setValue (in.unit());
        }
        if ((events & 64) != 0)
        {
            rate = readRate (in);
            p.setPlayConfigDetails (channels, channels, rate, maxBlock);
            p.prepareToPlay (rate, maxBlock);
        }

        if (doublePrecision)
            runBlock<double> (p, in, channels, rate);
        else
            runBlock<float> (p, in, channels, rate);
    }

    // The trims did not change: with Link on, TrimR took TrimL's value once.
    QARN_FUZZ_CHECK (trimRChanges.changes <= 1);
    p.trimR->removeListener (&trimRChanges);

    if (p.meterType == meterTypeRMS && in.flag())
    {
        if (doublePrecision)
            drainRms<double> (p, channels, rate);
        else
            drainRms<float> (p, channels, rate);
    }

    checkInRange (p);
    checkOwnStateReadable (p);
}
} // namespace qarn::fuzz
