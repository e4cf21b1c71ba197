#include "engine/Processor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

// processBlock on 512-sample blocks of noise at 48 kHz, stereo in both views and mono, one run per
// meter configuration. The "ns_per_frame" counter is the time per sample frame (Google Benchmark prints it with
// an "s" suffix because it is an inverted rate). On a busy machine take the "_min" aggregate:
//   qarn_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

namespace
{
constexpr int blockSize = 512;
constexpr int distinctBlocks = 64;

struct Meter
{
    int type, vuMode;
    bool rmsAnalog;
};

const Meter meters[] = {
    { meterTypeVU, 0, false },  { meterTypeVU, 1, false }, { meterTypeVU, 2, false },
    { meterTypeDIN, 1, false }, { meterTypeRMS, 1, true }, { meterTypeRMS, 1, false },
};
const char* const meterNames[] = { "VU_QARN1", "VU_QARN2", "VU_ideal", "DIN", "RMS_analog", "RMS_plain" };

template <typename Sample>
void processBlockBench (benchmark::State& state)
{
    const auto& meter = meters[state.range (0)];
    const bool dual = state.range (1) != 0;
    const int channels = static_cast<int> (state.range (2));

    juce::ScopedJuceInitialiser_GUI juce;
    Processor p;
    p.setPlayConfigDetails (channels, channels, 48000.0, blockSize);
    p.prepareToPlay (48000.0, blockSize);
    p.meterType = meter.type;
    p.settingParams[Setting::VUmode]->setPlainValue (static_cast<float> (meter.vuMode));
    p.settingParams[Setting::RMSanalog]->setPlainValue (meter.rmsAnalog ? 1.0f : 0.0f);
    p.settingParams[Setting::ShowDualMeters]->setPlainValue (dual ? 1.0f : 0.0f);
    p.displaySolo = displaySoloLR;
    p.lastDisplaySolo = displaySoloLR;

    // Noise at about -10 dBFS; the trims stay at 0 dB so the blocks pass unchanged and can be reused.
    std::mt19937 rng (42);
    std::uniform_real_distribution<double> dist (-0.5, 0.5);
    std::vector<juce::AudioBuffer<Sample>> blocks;
    for (int b = 0; b < distinctBlocks; ++b)
    {
        juce::AudioBuffer<Sample> buffer (channels, blockSize);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, static_cast<Sample> (dist (rng)));
        blocks.push_back (std::move (buffer));
    }
    juce::MidiBuffer midi;
    for (auto& block : blocks) // warm-up: settle the needles, fill the windows
        for (int r = 0; r < 4; ++r)
            p.processBlock (block, midi);

    size_t next = 0;
    for (auto _ : state)
    {
        p.processBlock (blocks[next], midi);
        next = (next + 1) % blocks.size();
        benchmark::DoNotOptimize (p.needlePosition[0].load());
    }
    const auto frames = static_cast<double> (state.iterations()) * blockSize;
    state.counters["ns_per_frame"] =
        benchmark::Counter (frames * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel (std::string (meterNames[state.range (0)])
                    + (channels == 1 ? " mono" : (dual ? " dual" : " single")));
}

void configurations (benchmark::internal::Benchmark* b)
{
    // On a shared machine the fastest of several repetitions is the figure to compare.
    b->ComputeStatistics ("min", [] (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); });
    b->ArgNames ({ "meter", "dual", "channels" });
    for (int m = 0; m < static_cast<int> (std::size (meters)); ++m)
    {
        for (int dual = 0; dual < 2; ++dual)
            b->Args ({ m, dual, 2 });
        b->Args ({ m, 0, 1 }); // a mono input shows one meter
    }
}
} // namespace

BENCHMARK_TEMPLATE (processBlockBench, float)->Name ("ProcessBlock/float")->Apply (configurations);
BENCHMARK_TEMPLATE (processBlockBench, double)->Name ("ProcessBlock/double")->Apply (configurations);
