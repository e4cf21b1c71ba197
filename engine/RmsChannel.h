#pragma once

#include "engine/Larger.h"
#include "engine/PeakFollower.h"
#include "engine/RmsWindowState.h"

#include <cmath>
#include <cstdint>

// Internal to the meter engine's audio block (engine/ProcessorAudio.cpp), hence the unnamed namespace:
// internal linkage, as when this code lived in that file, keeps the block's inlining as it was.

namespace
{
// One channel of the RMS detector in its plain per-sample form.
struct RmsChannel
{
    RmsWindowState& window;
    uint64_t length;
    double lengthAsDouble, sum;
    PeakFollower smoother;

    RmsChannel (RmsWindowState& w, double runningSum, const PeakFollower& s, uint64_t windowLength) noexcept
        : window (w), length (w.usableLength (windowLength)), lengthAsDouble (static_cast<double> (length)),
          sum (runningSum), smoother (s)
    {
    }

    double run (double s) noexcept
    {
        double rms = 0.0;
        if (length > 0)
        {
            const double q = s * s;
            sum = q + sum - window.push (q, length);
            RmsWindowState::resumStep (window.resum, q, sum, length);
            rms = std::sqrt (larger (sum / lengthAsDouble, 0.0));
        }
        return smoother.step (rms);
    }

    void storeTo (double& runningSum, PeakFollower& s) const noexcept
    {
        runningSum = sum;
        s = smoother;
    }
};
} // namespace
