#pragma once

#include "engine/Processor.h"

#include <functional>
#include <random>
#include <vector>

namespace qarn::test
{
// A processor prepared the way a host prepares it: rate and channel counts, then prepareToPlay.
inline void prepare (Processor& p, double rate = 48000.0, int blockSize = 512, int channels = 2)
{
    p.setPlayConfigDetails (channels, channels, rate, blockSize);
    p.prepareToPlay (rate, blockSize);
}

inline void setSetting (Processor& p, int index, float value)
{
    p.settingParams[static_cast<size_t> (index)]->setPlainValue (value);
}

// Runs `total` samples of a stereo signal through processBlock in blocks of `blockSize`; returns
// the output. signal(i, channel) gives the input sample.
template <typename Sample = float>
std::vector<std::vector<Sample>> runSignal (Processor& p, int total, int blockSize,
                                            const std::function<double (int, int)>& signal, int channels = 2,
                                            bool perSampleLaw = false)
{
    std::vector<std::vector<Sample>> out (static_cast<size_t> (channels));
    juce::MidiBuffer midi;
    for (int start = 0; start < total || (total == 0 && start == 0); start += std::max (1, blockSize))
    {
        const int n = std::min (blockSize, total - start);
        juce::AudioBuffer<Sample> buffer (channels, n);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                buffer.setSample (ch, i, static_cast<Sample> (signal (start + i, ch)));
        if (perSampleLaw)
            p.processBlockPerSampleLaw (buffer);
        else
            p.processBlock (buffer, midi);
        for (int ch = 0; ch < channels; ++ch)
            out[static_cast<size_t> (ch)].insert (out[static_cast<size_t> (ch)].end(), buffer.getReadPointer (ch),
                                                  buffer.getReadPointer (ch) + n);
    }
    return out;
}

// A DC level on both channels.
inline std::function<double (int, int)> dc (double level)
{
    return [level] (int, int) { return level; };
}

// Reproducible white noise in [-amplitude, amplitude], independent per channel.
inline std::function<double (int, int)> noise (double amplitude, unsigned seed = 1)
{
    auto samples = std::make_shared<std::vector<double>>();
    auto engine = std::make_shared<std::mt19937> (seed);
    return [=] (int i, int ch)
    {
        const auto index = static_cast<size_t> (2 * i + ch);
        std::uniform_real_distribution<double> dist (-amplitude, amplitude);
        while (samples->size() <= index)
            samples->push_back (dist (*engine));
        return (*samples)[index];
    };
}

inline double dbToGain (double db)
{
    return std::pow (10.0, db / 20.0);
}
} // namespace qarn::test
