#pragma once

#include <cmath>

namespace MeterEngine
{
// Needle signals beyond this (about +600 dBFS) are clamped so that no filter, square or sum can
// overflow; non-finite ones are taken as 0 by the meter. Real audio never comes near it.
constexpr double maxMeterMagnitude = 1.0e30;

// A needle signal as the meter takes it: non-finite samples count as 0, absurd ones are clamped.
// clipMagnitude still sees an infinite sample as a very loud one, so it lights the clip LED.
struct MeterSample
{
    double value, magnitude, clipMagnitude;

    explicit MeterSample (double s) noexcept
        : value (s),
          magnitude (std::abs (s)),
          clipMagnitude (magnitude)
    {
        if (! (magnitude <= maxMeterMagnitude))
        {
            clipMagnitude = std::isnan (s) ? 0.0 : maxMeterMagnitude;
            value = std::isfinite (s) ? std::copysign (maxMeterMagnitude, s) : 0.0;
            magnitude = std::abs (value);
        }
    }
};
} // namespace MeterEngine
