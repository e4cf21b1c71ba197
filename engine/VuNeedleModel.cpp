/*
 * Designs and runs a needle's ballistics, and holds the two scale laws that are not written
 * inline. configure() turns rise and fall times, sample rate, overshoot and VU variant into filter
 * stages and follower coefficients, and remembers its inputs so that an unchanged call returns at
 * once. reset() forgets those inputs, so the next call designs again. advance() turns the runtime
 * kind from MeterEngine::kindOf into a template argument of NeedleBallistics, which steps one
 * sample on the model's own fields.
 */
#include "engine/VuNeedleModel.h"

#include "engine/NeedleBallistics.h"
#include "engine/Nepers.h"

#include <algorithm>

namespace
{
// Coefficient of a follower whose remaining difference falls to 1 % after timeMs; 0 is instant.
double onePercentCoefficient (double timeMs, double sampleRate) noexcept
{
    // The follower keeps c^n of its difference after n samples, so c = 0.01^(1/n). For example, 10
    // ms at 48 kHz is 480 samples, giving c ≈ 0.99045. A time of zero or less gives 0, a follower
    // that jumps to its input.
    const double samples = timeMs * sampleRate / 1000.0;
    return samples > 0.0 ? std::pow (0.01, 1.0 / samples) : 0.0;
}

// Constants of the "QARN 1" fit, kept as the single-precision values they were fitted in.
constexpr double f32 (float v) noexcept
{
    return static_cast<double> (v);
}

// The VU filter's corner and damping for the one-filter variants.
double variantQ (double overshootNorm) noexcept
{
    return overshootNorm * 0.9 * 0.333333 + 0.6;
}
} // namespace

void VuNeedleModel::configure (int meterType, double riseMs, double fallMs, double sampleRate, double overshoot,
                               int newVuMode) noexcept
{
    mode = meterType;
    vuMode = newVuMode;
    overshootNorm = (overshoot - 1.0) * 0.111111111;

    // Exact comparisons: any change at all, even in the last bit of the sample rate, redesigns
    // everything.
    const bool same = designedFor.valid && designedFor.meterType == meterType && designedFor.rise == riseMs
                      && designedFor.fall == fallMs && designedFor.sampleRate == sampleRate
                      && designedFor.overshoot == overshoot && designedFor.vuMode == newVuMode;
    if (same)
        return;
    designedFor = { meterType, riseMs, fallMs, sampleRate, overshoot, newVuMode, true };

    const double s = overshoot;
    const double rise = riseMs, fall = fallMs, fs = sampleRate;

    if (meterType == 0 && newVuMode == 0)
    {
        // Two parallel paths; the second rings more and is mixed in by the overshoot.
        const double o = (0.0019938159 * std::pow (s, 5.0) + 2.2696505 * s + 0.17826197 * std::pow (s, 3.0)
                          - 0.02625091 * std::pow (s, 4.0) - 0.66276246 * (s * s) - 6.079406e-05 * std::pow (s, 6.0)
                          - 0.76062715 - 1.0)
                         * 0.111111111;
        overshootMix = o;
        directMix = 1.0 - o;

        const double c1 = std::cos (-f32 (0.49918872f) * s);
        const double c2 = std::cos (-f32 (0.40329301f) * s - f32 (0.34775376f));
        const double c3 = std::cos (-(s * s) - f32 (0.36296836f));
        const double fallFactor = c2 * c1 * f32 (0.046250131f) + (s * f32 (0.017145483f) * c1 + f32 (0.95214421f))
                                  + c3 * c1 * f32 (0.017145483f);

        const double a = f32 (9.3180828f) / s + f32 (2.9794307f) * (s * s) - f32 (38.870872f) * s;
        const double sn = std::sin (f32 (0.81040746f) * (s * s) + f32 (0.062780239f) * s);
        const double d = f32 (167.16776f) * s - sn * f32 (0.81040746f) * s - f32 (11.422230f) * (s * s);
        const double riseFactor = a / d + 1.1713036;

        // The same 1 % rule as onePercentCoefficient, written out with the fitted scaling. Both
        // paths attack alike, while the second path's shorter release count makes it fall faster.
        const double riseSamples = riseFactor * rise * f32 (0.00105333f) * fs;
        attackCoeff1 = riseSamples > 0.0 ? std::pow (0.01, 1.0 / riseSamples) : 0.0;
        attackCoeff2 = attackCoeff1;
        const double release1 = fallFactor * fall * f32 (0.00125f) * fs;
        const double release2 = fallFactor * fall * f32 (0.00111f) * fs;
        releaseCoeff1 = release1 > 0.0 ? std::pow (0.01, 1.0 / release1) : 0.0;
        releaseCoeff2 = release2 > 0.0 ? std::pow (0.01, 1.0 / release2) : 0.0;

        stage0.design (2.6666666666666665, fs, 0.75);
        stage1.design (1.5797788309636651, fs, 1.0);
    }
    else if (meterType == 0 && newVuMode == 1)
    {
        // Corner and followers come from the shorter time, and the excess of the longer time goes
        // to its own follower. Rise 300 and fall 200 ms give a corner of 4.95, an attack over 200
        // ms and a release over 100 ms.
        const double m = std::min (rise, fall);
        stage0.design (0.99 / (m * 0.001), fs, variantQ (overshootNorm));
        attackCoeff1 = onePercentCoefficient (m * 0.5 + std::max (0.0, rise - fall), fs);
        releaseCoeff1 = onePercentCoefficient (m * 0.5 + std::max (0.0, fall - rise), fs);
    }
    else if (meterType == 0)
    {
        // Only the stage is designed; the followers keep their earlier coefficients. A rise of 300
        // ms puts the corner at about 2.36.
        stage0.design (0.99 / (rise * 0.0014), fs, variantQ (overshootNorm));
    }
    else if (meterType == 1)
    {
        dinAttackCoeff = onePercentCoefficient (rise, fs);
        // The fall time is stretched by a share that grows with it: a fall of 3600 ms gives 1.22 ×
        // 3600 = 4392 ms. The RMS type and other types design nothing here.
        dinReleaseCoeff = onePercentCoefficient ((1.0 + 0.22 * std::sqrt ((fall - 200.0) / 3400.0)) * fall, fs);
        stage2.design (200.0, fs, 0.6);
    }
}

void VuNeedleModel::reset() noexcept
{
    level = 0.0;
    follower1 = 0.0;
    follower2 = 0.0;
    stage0 = {};
    stage1 = {};
    stage2 = {};
    // The stages went back to their defaults, so the cached inputs must no longer count as
    // designed.
    designedFor.valid = false;
}

double VuNeedleModel::dinPosition (double l) noexcept
{
    constexpr float floatMax = 3.4028235e38f;
    const double magnitude = std::abs (l);
    // Larger magnitudes are held at the float maximum so the cast cannot overflow. A level of 0
    // gives a log of -inf, q of 0, and the needle rests at 0.106.
    const float lf = magnitude < static_cast<double> (floatMax) ? static_cast<float> (magnitude) : floatMax;
    // Level to dB, taken 4.9 dB down, divided by 3.5 and turned back to linear: a level of 1 gives
    // q ≈ 0.851, which the first correction moves to about 0.836.
    const float qf = std::exp ((std::log (lf) * Nepers::dbPerNeperF - 4.9f) * 0.2857143f * Nepers::perDbF);

    double q = qf;
    if (q > f32 (0.74617821f))
        q = f32 (0.854f) * q + f32 (0.10894201f);
    else if (q < f32 (0.63265765f))
        q = f32 (1.193f) * q - f32 (0.12210292f);
    if (q < f32 (0.20860161f))
        q = f32 (0.53185f) * q + f32 (0.09765685f);
    return q < 0.106 ? 0.106 : (q < 1.0 ? q : 1.0);
}

double VuNeedleModel::rmsPosition (double l, int32_t topOffsetDb) noexcept
{
    // A level of 0 gives -inf dB and returns 0. e is 1 where d is 0 and 0 at 36.2 dB below; d =
    // -30 gives 0.171, which is pulled halfway to 0.2782, giving 0.225.
    const double d = std::log (std::abs (l)) * Nepers::dbPerNeper + f32 (0.84f) - static_cast<double> (topOffsetDb);
    if (d < -120.0)
        return 0.0;
    double e = (d + f32 (36.2f)) / f32 (36.2f);
    if (e < f32 (0.2782f))
        e = e + (f32 (0.2782f) - e) * 0.5;
    if (e < f32 (0.175f))
        e = e + (f32 (0.175f) - e) * f32 (0.333f);
    return e < 0.0 ? 0.0 : (e < 1.0 ? e : 1.0);
}

namespace
{
// One step of the block's own ballistics code, on this model alone.
template <MeterEngine::Kind kind>
double advanceAs (VuNeedleModel& m, double a) noexcept
{
    // State goes in through the constructor and back through storeTo, so the step touches the
    // model's fields only.
    MeterEngine::NeedleBallistics<kind, double> ballistics (m, m);
    const double level = ballistics.advance (a);
    ballistics.storeTo (m, m);
    return level;
}
} // namespace

double VuNeedleModel::advance (double x) noexcept
{
    using MeterEngine::Kind;
    const double a = std::abs (x);
    switch (MeterEngine::kindOf (*this))
    {
        case Kind::vuQarn1: return advanceAs<Kind::vuQarn1> (*this, a);
        case Kind::vuQarn2: return advanceAs<Kind::vuQarn2> (*this, a);
        case Kind::vuIdeal: return advanceAs<Kind::vuIdeal> (*this, a);
        case Kind::din: return advanceAs<Kind::din> (*this, a);
        case Kind::rms: return advanceAs<Kind::rms> (*this, a);
        case Kind::other:
        default: return advanceAs<Kind::other> (*this, a);
    }
}
