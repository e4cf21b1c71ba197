#pragma once

#include "engine/BlockSetup.h"
#include "engine/Processor.h"

#include <type_traits>

namespace MeterEngine
{
// Audio part of one sample: trims with the smoothed gains, the output (summed with ForceMono)
// and the two needle signals.
template <typename Sample>
struct AudioStep
{
    const BlockSetup& b;
    double smoothedL, smoothedR;
    const double coeffL, coeffR, gainL, gainR;

    AudioStep (const Processor& p, const BlockSetup& setup)
        : b (setup), smoothedL (p.smoothedGainL), smoothedR (p.smoothedGainR), coeffL (p.smoothingCoeffL),
          coeffR (p.smoothingCoeffR), gainL (setup.gainL), gainR (setup.gainR)
    {
    }

    // True when the smoothing can no longer move: the gains then stay as they are for good.
    bool settled() const noexcept
    {
        return (smoothedL - gainL) * coeffL + gainL == smoothedL && (smoothedR - gainR) * coeffR + gainR == smoothedR;
    }

    template <bool smoothing>
    forcedinline void run (Sample* ch0, Sample* ch1, int i, double& s0, double& s1) noexcept
    {
        double left = static_cast<double> (ch0[i]);
        double right = b.mono ? left : static_cast<double> (ch1[i]);
        if constexpr (smoothing)
        {
            smoothedL = (smoothedL - gainL) * coeffL + gainL;
            smoothedR = (smoothedR - gainR) * coeffR + gainR;
        }
        if (b.trimsActive)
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
        else
        {
            mid = (left + right) * 0.5;
            side = (left - right) * 0.5;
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

        switch (b.source)
        {
            case NeedleSource::left: s0 = s1 = left; break;
            case NeedleSource::mid: s0 = s1 = mid; break;
            case NeedleSource::midSide: s0 = mid; s1 = side; break;
            case NeedleSource::leftRight:
            default: s0 = left; s1 = right; break;
        }
    }

    void storeTo (Processor& p) const noexcept
    {
        p.smoothedGainL = smoothedL;
        p.smoothedGainR = smoothedR;
    }
};
} // namespace MeterEngine
