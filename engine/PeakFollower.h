#pragma once

#include "engine/Lanes.h"

// A one-pole level follower with separate rise and fall coefficients. One step moves `value`
// towards the input m: value = (value - m) * c + m, where c is the attack coefficient while m lies
// above value and the release coefficient otherwise. A coefficient of 0 follows instantly.
struct PeakFollower
{
    double value = 0.0;
    double attackCoeff = 0.0;
    double releaseCoeff = 0.0;

    double step (double m) noexcept
    {
        value = MeterEngine::follow (value, m, attackCoeff, releaseCoeff);
        return value;
    }
};
