#pragma once

#include "engine/BlockSetup.h"
#include "engine/Lanes.h"
#include "engine/Processor.h"

#include <type_traits>

namespace MeterEngine
{
// Audio part of one sample: trims with the gains smoothed by the follower law, the output (summed
// with ForceMono) and the two needle signals.
template <typename Sample>
struct AudioStep
{
    const BlockSetup& b;
    double smoothedL, smoothedR;
    const double coeffL, coeffR, gainL, gainR;

    AudioStep (const Processor& p, const BlockSetup& setup)
        : b (setup),
          smoothedL (p.smoothedGainL),
          smoothedR (p.smoothedGainR),
          coeffL (p.smoothingCoeffL),
          coeffR (p.smoothingCoeffR),
          gainL (setup.gainL),
          gainR (setup.gainR)
    {
    }

    // True when the smoothing can no longer move: the gains then stay as they are for good.
    bool settled() const noexcept
    {
        return followWith (smoothedL, gainL, coeffL) == smoothedL && followWith (smoothedR, gainR, coeffR) == smoothedR;
    }

    // untouched: no trim applies and ForceMono is off (BlockSetup::audioUntouched), so the audio
    // leaves as it came and nothing is written back. source: b.source, fixed for the loop.
    template <bool smoothing, bool untouched, NeedleSource source>
    forcedinline Pair signals (Sample* ch0, Sample* ch1, int i) noexcept
    {
        double left = static_cast<double> (ch0[i]);
        double right = b.mono ? left : static_cast<double> (ch1[i]);
        if constexpr (smoothing)
        {
            smoothedL = followWith (smoothedL, gainL, coeffL);
            smoothedR = followWith (smoothedR, gainR, coeffR);
        }
        if (! untouched && b.trimsActive)
        {
            if (b.trimLOn)
                left = left * smoothedL;
            if (b.dual)
            {
                if (b.trimROn)
                    right = right * (b.linkOn ? smoothedL : smoothedR);
            }
            else if (b.trimLOn)
            {
                right = right * smoothedL;
            }
        }

        double mid, side;
        if constexpr (std::is_same_v<Sample, float>)
        {
            // The float block rounds to single precision what it writes and, with two channels,
            // what it meters; mid and side are single-precision sums.
            const float leftOut = static_cast<float> (left);
            const float rightOut = static_cast<float> (right);
            const float midOut = (leftOut + rightOut) * 0.5f;
            mid = static_cast<double> (midOut);
            side = static_cast<double> ((leftOut - rightOut) * 0.5f);
            if constexpr (! untouched)
            {
                if (b.mono)
                {
                    ch0[i] = leftOut;
                }
                else
                {
                    ch0[i] = b.forceMono ? midOut : leftOut;
                    ch1[i] = b.forceMono ? midOut : rightOut;
                    left = static_cast<double> (leftOut);
                    right = static_cast<double> (rightOut);
                }
            }
        }
        else
        {
            mid = (left + right) * 0.5;
            side = (left - right) * 0.5;
            if constexpr (! untouched)
            {
                if (b.mono)
                {
                    ch0[i] = left;
                }
                else
                {
                    ch0[i] = b.forceMono ? mid : left;
                    ch1[i] = b.forceMono ? mid : right;
                }
            }
        }

        if constexpr (source == NeedleSource::left)
            return Pair { left, left };
        else if constexpr (source == NeedleSource::mid)
            return Pair { mid, mid };
        else if constexpr (source == NeedleSource::midSide)
            return Pair { mid, side };
        else
            return Pair { left, right };
    }

    // The same with the source taken from the block set-up at every sample.
    template <bool smoothing, bool untouched = false>
    forcedinline Pair signals (Sample* ch0, Sample* ch1, int i) noexcept
    {
        switch (b.source)
        {
            case NeedleSource::left: return signals<smoothing, untouched, NeedleSource::left> (ch0, ch1, i);
            case NeedleSource::mid: return signals<smoothing, untouched, NeedleSource::mid> (ch0, ch1, i);
            case NeedleSource::midSide: return signals<smoothing, untouched, NeedleSource::midSide> (ch0, ch1, i);
            case NeedleSource::leftRight:
            default: return signals<smoothing, untouched, NeedleSource::leftRight> (ch0, ch1, i);
        }
    }

    void storeTo (Processor& p) const noexcept
    {
        p.smoothedGainL = smoothedL;
        p.smoothedGainR = smoothedR;
    }
};
} // namespace MeterEngine
