#pragma once

#include "engine/BallisticsPair.h"
#include "engine/Processor.h"

#include <cstddef>
#include <cstdint>

// Internal to the meter engine's audio block (engine/ProcessorAudio.cpp), hence the unnamed namespace:
// internal linkage, as when this code lived in that file, keeps the block's inlining as it was.

namespace
{
// The RMS detectors of both channels. Their windows are always refilled and advanced together, so
// they share one write position and one fill count.
struct RmsPair
{
    double* values0;
    double* values1;
    size_t capacity, writePos, readPos;
    uint64_t written, length, resumCount;
    Pair resumSum, lengthAsDouble, sum, smoothed, attack, release, auxPeak, auxAttack, auxRelease;

    RmsPair (Processor& p, uint64_t windowLength) noexcept
        : values0 (p.rmsWindows[0].data()), values1 (p.rmsWindows[1].data()),
          capacity (static_cast<size_t> (p.rmsWindows[0].capacity())), writePos (p.rmsWindows[0].writePos),
          readPos (0), written (p.rmsWindows[0].writtenSinceRefill),
          length (p.rmsWindows[0].usableLength (windowLength)), resumCount (p.rmsWindows[0].resum.count),
          resumSum { p.rmsWindows[0].resum.sum, p.rmsWindows[1].resum.sum },
          lengthAsDouble { static_cast<double> (length), static_cast<double> (length) },
          sum { p.rmsSum[0], p.rmsSum[1] }, smoothed { p.rmsSmoother[0].value, p.rmsSmoother[1].value },
          attack { p.rmsSmoother[0].attackCoeff, p.rmsSmoother[1].attackCoeff },
          release { p.rmsSmoother[0].releaseCoeff, p.rmsSmoother[1].releaseCoeff },
          auxPeak { p.auxPeakFollower[0].value, p.auxPeakFollower[1].value },
          auxAttack { p.auxPeakFollower[0].attackCoeff, p.auxPeakFollower[1].attackCoeff },
          auxRelease { p.auxPeakFollower[0].releaseCoeff, p.auxPeakFollower[1].releaseCoeff }
    {
        jassert (p.rmsWindows[0].writePos == p.rmsWindows[1].writePos
                 && p.rmsWindows[0].writtenSinceRefill == p.rmsWindows[1].writtenSinceRefill
                 && p.rmsWindows[0].resum.count == p.rmsWindows[1].resum.count);
        if (length > 0)
        {
            const auto back = static_cast<size_t> (length);
            readPos = writePos >= back ? writePos - back : writePos + capacity - back;
        }
    }

    // s: the needle signals; magnitude: their magnitudes. Returns the smoothed RMS values.
    forcedinline Pair run (Pair s, Pair magnitude) noexcept
    {
        Pair rms = {};
        if (length > 0)
        {
            const Pair q = s * s;
            Pair old = {};
            if (written >= length)
                old = Pair { values0[readPos], values1[readPos] };
            else
                ++written;
            values0[writePos] = q[0];
            values1[writePos] = q[1];
            if (++writePos == capacity)
                writePos = 0;
            if (++readPos == capacity)
                readPos = 0;
            sum = q + sum - old;
            // The fresh sum, as RmsWindowState::resumStep for both channels at once.
            resumSum = resumSum + q;
            if (++resumCount >= length)
            {
                sum = resumSum;
                resumSum = Pair {};
                resumCount = 0;
            }
            const Pair meanSquare = sum / lengthAsDouble;
            rms = pairSqrt (meanSquare > 0.0 ? meanSquare : Pair {});
        }
        auxPeak = followPair (auxPeak, magnitude, auxAttack, auxRelease);
        return smoothed = followPair (smoothed, rms, attack, release);
    }

    void storeTo (Processor& p) const noexcept
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            if (length > 0)
            {
                p.rmsWindows[ch].writePos = writePos;
                p.rmsWindows[ch].writtenSinceRefill = written;
                p.rmsWindows[ch].resum = { resumSum[ch], resumCount };
            }
            p.rmsSum[ch] = sum[ch];
            p.rmsSmoother[ch].value = smoothed[ch];
            p.auxPeakFollower[ch].value = auxPeak[ch];
            p.auxPeak[ch] = auxPeak[ch];
        }
    }
};
} // namespace
