#include "engine/HeldResults.h"
#include "engine/NeedleBallistics.h"
#include "engine/RmsDetector.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

// The floor under each meter type: its needle ballistics (and for RMS the detector) alone, both
// channels side by side, on the block's set-up (48 kHz, 512-frame blocks of stereo noise at about
// -10 dBFS, calibrated as the defaults calibrate). Nothing else of the block runs, so the time is
// that of the chain of dependent steps the ballistics prescribe. Compare with ProcessBlock:
//   taskset -c 7 qarn_bench --benchmark_filter=BallisticsFloor --benchmark_repetitions=10
//       --benchmark_report_aggregates_only=true

using namespace MeterEngine;

namespace
{
constexpr int blockSize = 512;
constexpr double rate = 48000.0;

std::vector<Pair> noiseBlock()
{
    std::mt19937 rng (42);
    std::uniform_real_distribution<double> dist (-0.5, 0.5);
    std::vector<Pair> v (blockSize);
    for (auto& x : v)
        x = Pair { dist (rng), dist (rng) };
    return v;
}

void perFrame (benchmark::State& state)
{
    const auto frames = static_cast<double> (state.iterations()) * blockSize;
    state.counters["ns_per_frame"] =
        benchmark::Counter (frames * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <Kind kind>
void needleFloor (benchmark::State& state)
{
    const int meterType = kind == Kind::din ? 1 : 0;
    const int vuMode = kind == Kind::vuQarn1 ? 0 : (kind == Kind::vuQarn2 ? 1 : 2);
    VuNeedleModel l, r;
    l.configure (meterType, meterType == 1 ? 5.0 : 300.0, meterType == 1 ? 1800.0 : 300.0, rate, 1.0, vuMode);
    r = l;
    const double g = meterType == 1 ? 2.786 : 7.943;
    const Pair cal = { g, g };
    const auto input = noiseBlock();
    for (auto _ : state)
    {
        NeedleBallistics<kind, Pair> n (l, r);
        for (const Pair& x : input)
            n.advance (magnitude (cal * x));
        n.storeTo (l, r);
        benchmark::DoNotOptimize (l.level);
    }
    perFrame (state);
}

void rmsFloor (benchmark::State& state)
{
    const bool analog = state.range (0) != 0;
    RmsWindowState windows[2];
    double sums[2] = {};
    PeakFollower smoothers[2], peaks[2];
    for (int ch = 0; ch < 2; ++ch)
    {
        windows[ch].setCapacity (static_cast<uint64_t> (rate * 4.0));
        smoothers[ch] = { 0.0, analog ? std::exp (-1.0 / (rate * 0.005)) : 0.0,
                          analog ? std::exp (-1.0 / (rate * 0.2865)) : 0.0 };
        peaks[ch] = { 0.0, 0.0, std::exp (-1.0 / rate) };
    }
    const auto input = noiseBlock();
    for (auto _ : state)
    {
        RmsDetector<Pair> rms ({ &windows[0], &sums[0], &smoothers[0], &peaks[0] },
                               { &windows[1], &sums[1], &smoothers[1], &peaks[1] }, 28800);
        for (const Pair& x : input)
            benchmark::DoNotOptimize (rms.run (x, magnitude (x)));
        rms.store();
    }
    perFrame (state);
}

// The RMS value alone, sqrt (max (sum / W, 0)) for both channels at every sample, as the detector
// works it out wherever a smoother follows it: a division and a square root per sample, which share
// the one divider.
void rmsValueFloor (benchmark::State& state)
{
    std::vector<Pair> sums = noiseBlock();
    for (auto& s : sums)
        s = s * s * 28800.0;
    const Pair length = both (28800.0);
    for (auto _ : state)
    {
        for (const Pair& s : sums)
        {
            const Pair meanSquare = s / length;
            benchmark::DoNotOptimize (squareRoot (meanSquare > 0.0 ? meanSquare : Pair {}));
        }
    }
    perFrame (state);
}

// The RMS meter with analog smoothing and the held results beside it (LED and hold-needle
// followers, peak hold, clip and readout maxima), as a stretch without restarts runs them, on
// needle signals already at hand: the whole work of each sample but the audio pass and the needle
// maximum's gate.
void rmsWithResultsFloor (benchmark::State& state)
{
    RmsWindowState windows[2];
    double sums[2] = {};
    PeakFollower smoothers[2], peaks[2];
    for (int ch = 0; ch < 2; ++ch)
    {
        windows[ch].setCapacity (static_cast<uint64_t> (rate * 4.0));
        smoothers[ch] = { 0.0, std::exp (-1.0 / (rate * 0.005)), std::exp (-1.0 / (rate * 0.2865)) };
        peaks[ch] = { 0.0, 0.0, std::exp (-1.0 / rate) };
    }
    HeldResults held;
    held.led.release = both (std::exp (-1.0 / rate));
    held.holdNeedle.release = both (std::exp (-1.0 / (0.1 * rate)));
    BlockSetup b;
    b.vuInf = b.clipInf = b.readoutInf = true;
    ResetRequests none;
    const auto input = noiseBlock();
    const Pair cal = both (1.0);
    for (auto _ : state)
    {
        RmsDetector<Pair> rms ({ &windows[0], &sums[0], &smoothers[0], &peaks[0] },
                               { &windows[1], &sums[1], &smoothers[1], &peaks[1] }, 28800);
        held.startPlainRun<true>();
        for (const Pair& x : input)
        {
            const Pair m = magnitude (x);
            const Pair y = magnitude (cal * rms.run (x, m));
            held.step<true, false> (
                b, none, m, m, y, [] {}, [] {});
        }
        held.endPlainRun<true> (b, blockSize);
        rms.store();
        benchmark::DoNotOptimize (held);
    }
    perFrame (state);
}

void minOf (benchmark::internal::Benchmark* b)
{
    b->ComputeStatistics ("min", [] (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); });
}
} // namespace

BENCHMARK_TEMPLATE (needleFloor, Kind::vuQarn1)->Name ("BallisticsFloor/VU_QARN1")->Apply (minOf);
BENCHMARK_TEMPLATE (needleFloor, Kind::vuQarn2)->Name ("BallisticsFloor/VU_QARN2")->Apply (minOf);
BENCHMARK_TEMPLATE (needleFloor, Kind::vuIdeal)->Name ("BallisticsFloor/VU_ideal")->Apply (minOf);
BENCHMARK_TEMPLATE (needleFloor, Kind::din)->Name ("BallisticsFloor/DIN")->Apply (minOf);
BENCHMARK (rmsFloor)->Name ("BallisticsFloor/RMS")->ArgName ("analog")->Arg (1)->Arg (0)->Apply (minOf);
BENCHMARK (rmsValueFloor)->Name ("BallisticsFloor/RMS_value")->Apply (minOf);
BENCHMARK (rmsWithResultsFloor)->Name ("BallisticsFloor/RMS_analog_with_results")->Apply (minOf);
