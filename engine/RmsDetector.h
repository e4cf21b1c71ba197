#pragma once

#include "engine/Lanes.h"
#include "engine/PeakFollower.h"
#include "engine/RmsWindowState.h"

#include <cstddef>
#include <cstdint>

namespace MeterEngine
{
// What one channel of the RMS detector keeps between blocks.
struct RmsChannelState
{
    RmsWindowState* window;
    double* runningSum;
    PeakFollower* smoother;
    PeakFollower* peak;
};

// The RMS detector of one channel (V = double) or of both side by side (V = Pair), for one block:
// each sample's square goes into the window, the running sum of the last `length` squares gives
// the RMS value, which the smoother follows; a peak follower follows the signal's magnitude.
// The two channels' windows are always refilled and advanced together, so they share one
// position and one fill count.
template <typename V>
class RmsDetector
{
public:
    RmsDetector (const RmsChannelState& first, const RmsChannelState& second, uint64_t windowLength) noexcept
        : ch0 (first),
          ch1 (laneCount<V> == 2 ? second : first),
          values0 (first.window->data()),
          values1 (ch1.window->data()),
          capacity (static_cast<size_t> (first.window->capacity())),
          writePos (first.window->writePos),
          written (first.window->writtenSinceRefill),
          length (first.window->usableLength (windowLength)),
          resumCount (first.window->resum.count),
          resumSum (lanes<V> (ch0.window->resum.sum, ch1.window->resum.sum)),
          lengthAsDouble (lanes<V> (static_cast<double> (length), static_cast<double> (length))),
          sum (lanes<V> (*ch0.runningSum, *ch1.runningSum)),
          smoothed (lanes<V> (ch0.smoother->value, ch1.smoother->value)),
          attack (lanes<V> (ch0.smoother->attackCoeff, ch1.smoother->attackCoeff)),
          release (lanes<V> (ch0.smoother->releaseCoeff, ch1.smoother->releaseCoeff)),
          peak (lanes<V> (ch0.peak->value, ch1.peak->value)),
          peakAttack (lanes<V> (ch0.peak->attackCoeff, ch1.peak->attackCoeff)),
          peakRelease (lanes<V> (ch0.peak->releaseCoeff, ch1.peak->releaseCoeff))
    {
        jassert (ch0.window->writePos == ch1.window->writePos
                 && ch0.window->writtenSinceRefill == ch1.window->writtenSinceRefill
                 && ch0.window->resum.count == ch1.window->resum.count);
        if (length > 0)
        {
            const auto back = static_cast<size_t> (length);
            readPos = writePos >= back ? writePos - back : writePos + capacity - back;
        }
    }

    // One sample: s the needle signal, m its magnitude. Returns the smoothed RMS value.
    template <bool steady = false>
    forcedinline V run (V s, V m) noexcept
    {
        return smooth (rmsOf (accumulate<steady> (s, m)));
    }

    // True when over the next n samples the window is full, neither position wraps and no fresh
    // sum completes: accumulate<true> leaves those checks out there.
    bool steadyFor (int n) const noexcept
    {
        const auto count = static_cast<uint64_t> (n);
        return length > 0 && written >= length && writePos + count < capacity && readPos + count < capacity
               && resumCount + count < length;
    }

    // The window part of a sample (and the peak follower): the square goes in, and the sum of the
    // last `length` squares comes out.
    template <bool steady = false>
    forcedinline V accumulate (V s, V m) noexcept
    {
        if (steady || length > 0)
        {
            const V q = s * s;
            // The square appended `length` samples ago leaves the sum; before the window has
            // filled since the last refill, that is a 0.
            V old {};
            if (steady || written >= length)
                old = lanes<V> (values0[readPos], values1[readPos]);
            else
                ++written;
            scatter (q, values0[writePos], values1[writePos]);
            ++writePos;
            ++readPos;
            if (! steady && writePos == capacity)
                writePos = 0;
            if (! steady && readPos == capacity)
                readPos = 0;
            sum = q + sum - old;

            // The running sum loses the small values while a huge one is in the window and keeps
            // the rounding residue after it has left. So the squares are also summed afresh; after
            // every `length` of them that fresh sum is exactly the window's and replaces it.
            resumSum = resumSum + q;
            if (++resumCount >= length && ! steady)
            {
                sum = resumSum;
                resumSum = V {};
                resumCount = 0;
            }
        }
        peak = followRarelyRising (peak, m, peakAttack, peakRelease);
        return sum;
    }

    // The RMS value of a window's sum; 0 without a window. It never falls as the sum rises.
    forcedinline V rmsOf (V windowSum) const noexcept
    {
        if (length == 0)
            return V {};
        const V meanSquare = windowSum / lengthAsDouble;
        return squareRoot (meanSquare > 0.0 ? meanSquare : V {});
    }

    // The smoother's step.
    forcedinline V smooth (V rms) noexcept { return smoothed = followRarelyRising (smoothed, rms, attack, release); }

    V peakValue() const noexcept { return peak; }

    void store() const noexcept
    {
        store (ch0, 0);
        if constexpr (laneCount<V> == 2)
            store (ch1, 1);
    }

private:
    static double laneOf (V v, int lane) noexcept
    {
        if constexpr (laneCount<V> == 1)
        {
            juce::ignoreUnused (lane);
            return v;
        }
        else
        {
            return v[lane];
        }
    }

    void store (const RmsChannelState& c, int lane) const noexcept
    {
        if (length > 0)
        {
            c.window->writePos = writePos;
            c.window->writtenSinceRefill = written;
            c.window->resum = { laneOf (resumSum, lane), resumCount };
        }
        *c.runningSum = laneOf (sum, lane);
        c.smoother->value = laneOf (smoothed, lane);
        c.peak->value = laneOf (peak, lane);
    }

    RmsChannelState ch0, ch1;
    double* values0;
    double* values1;
    size_t capacity, writePos, readPos = 0;
    uint64_t written, length, resumCount;
    V resumSum, lengthAsDouble, sum, smoothed, attack, release, peak, peakAttack, peakRelease;
};
} // namespace MeterEngine
