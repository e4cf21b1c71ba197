#include "engine/LowPassStage.h"

#include <cmath>

void LowPassStage::design (double frequencyHz, double sampleRate, double q) noexcept
{
    constexpr double pi = 3.141592653589793;
    // A corner at or above Nyquist would give an unstable filter; only absurd rates reach it.
    const double nyquistLimit = 0.49 * sampleRate;
    const double f = frequencyHz < nyquistLimit ? frequencyHz : nyquistLimit;

    const double w0 = 2.0 * pi * f / sampleRate;
    const double cosW0 = std::cos (w0);
    const double alpha = std::sin (w0) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    b0 = (1.0 - cosW0) * 0.5 / a0;
    b2 = b0;
    b1 = (1.0 - cosW0) / a0;
    a1 = -2.0 * cosW0 / a0;
    a2 = (1.0 - alpha) / a0;
}
