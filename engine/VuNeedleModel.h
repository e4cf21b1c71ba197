#pragma once

#include "engine/LowPassStage.h"

#include <cmath>
#include <cstdint>

// The needle model of every meter type, not only of the VU meter it is named after: the
// ballistics and scale law of one needle. One object serves every meter type: the VU meter in
// its three variants ("QARN 1", "QARN 2", "ideal"), the DIN peak programme meter, and the RMS meter,
// whose ballistics run before the model so that the model only maps the level to the scale.
// process() returns the needle position 0-1 and leaves the linear level in `level`.
class VuNeedleModel
{
public:
    VuNeedleModel() = default;

    void configure (int meterType, double riseMs, double fallMs, double sampleRate, double overshoot,
                    int newVuMode) noexcept;

    // Clears the level, the followers and all three stages (coefficients included); the needle
    // then rests until configure() designs the stages again.
    void reset() noexcept;

    double process (double x) noexcept
    {
        advance (x);
        const double p = position (level);
        if (mode != lastMode)
        {
            lastMode = mode;
            level = 0.0;
            return 0.0;
        }
        return p;
    }

    // The ballistics alone: one sample in, the new `level` out.
    double advance (double x) noexcept;

    // The scale law of the configured meter type.
    double position (double l) const noexcept { return positionFor (mode, rmsTopOffset, l); }

    static double positionFor (int32_t meterType, int32_t topOffsetDb, double l) noexcept
    {
        switch (meterType)
        {
            case 0: return vuPosition (l);
            case 1: return dinPosition (l);
            case 2: return rmsPosition (l, topOffsetDb);
            default: return std::abs (l);
        }
    }

    // VU: linear with two gentler segments at the bottom; rests at 0.101. The printed VU scale is
    // linear in level above about -7 VU (0 VU at 2/pi, where a sine of the calibration level
    // settles); the two gentler segments, below about -7 and -10 VU, follow its crowded bottom.
    static double vuPosition (double l) noexcept
    {
        double p = l;
        if (p < 0.285)
            p = 0.88 * p + 0.0342;
        if (p < 0.211)
            p = 0.75 * p + 0.05275;
        return p < 0.101 ? 0.101 : (p < 1.0 ? p : 1.0);
    }

    // DIN: a 3.5th root with three corrections, worked out in single precision; rests at 0.106.
    // The root of the level 4.9 dB down and the corrections are fitted to the ticks of the printed
    // DIN scale (the IEC 60268-10 Type I meter, -50 to +5 dB).
    static double dinPosition (double l) noexcept;

    // RMS: linear in dB over 36.2 dB below the top (B - 0.84 dB), compressed at the bottom; rests at 0.
    // The span, the offset and the two compressions make the needle meet the printed RMS scale: its
    // end numbers (reference - 42 and + 2) and its top number (reference - 14) stand at 0.059, 0.940
    // and 0.498 of the sweep.
    static double rmsPosition (double l, int32_t topOffsetDb) noexcept;

    LowPassStage stage0, stage1, stage2;
    int32_t mode = 0;
    int32_t vuMode = 2;
    int32_t rmsTopOffset = 0;
    double dinAttackCoeff = 0.0, dinReleaseCoeff = 0.0;
    double level = 0.0;
    int32_t lastMode = 0;
    double overshootNorm = 0.0;
    double overshootMix = 0.0;
    double directMix = 1.0;
    double follower1 = 0.0, follower2 = 0.0;
    double attackCoeff1 = 0.0, attackCoeff2 = 0.0, releaseCoeff1 = 0.0, releaseCoeff2 = 0.0;

private:
    // configure() runs in every block; the design is redone only when its inputs change.
    struct DesignInputs
    {
        int meterType = -1;
        double rise = 0.0, fall = 0.0, sampleRate = 0.0, overshoot = 0.0;
        int vuMode = -1;
        bool valid = false;
    } designedFor;
};
