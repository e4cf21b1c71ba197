#pragma once

#include "engine/Lanes.h"
#include "engine/LowPassStage.h"
#include "engine/VuNeedleModel.h"

#include <cmath>

namespace MeterEngine
{
// The ballistics variant of a needle model: chosen once per block, so that the inner loop is
// compiled for it instead of asking the model's mode at every sample.
enum class Kind
{
    vuQarn1,
    vuQarn2,
    vuIdeal,
    din,
    rms,
    other
};

inline Kind kindOf (const VuNeedleModel& m) noexcept
{
    switch (m.mode)
    {
        case 0: return m.vuMode == 0 ? Kind::vuQarn1 : (m.vuMode == 1 ? Kind::vuQarn2 : Kind::vuIdeal);
        case 1: return Kind::din;
        case 2: return Kind::rms;
        default: return Kind::other;
    }
}

// A LowPassStage's coefficients and state in lanes: channel 0's stage alone, or both side by side.
template <typename V>
struct LowPassLanes
{
    V b0, b1, b2, a1, a2, x1, x2, y1, y2;

    LowPassLanes (const LowPassStage& l, const LowPassStage& r) noexcept
        : b0 (lanes<V> (l.b0, r.b0)),
          b1 (lanes<V> (l.b1, r.b1)),
          b2 (lanes<V> (l.b2, r.b2)),
          a1 (lanes<V> (l.a1, r.a1)),
          a2 (lanes<V> (l.a2, r.a2)),
          x1 (lanes<V> (l.state[0].x1, r.state[0].x1)),
          x2 (lanes<V> (l.state[0].x2, r.state[0].x2)),
          y1 (lanes<V> (l.state[0].y1, r.state[0].y1)),
          y2 (lanes<V> (l.state[0].y2, r.state[0].y2))
    {
    }

    forcedinline V run (V x) noexcept { return LowPassStage::step (b0, b1, b2, a1, a2, x1, x2, y1, y2, x); }

    void storeTo (LowPassStage& l, LowPassStage& r) const noexcept
    {
        auto& sl = l.state[0];
        auto& sr = r.state[0];
        scatter (x1, sl.x1, sr.x1);
        scatter (x1, sl.x0, sr.x0);
        scatter (x2, sl.x2, sr.x2);
        scatter (y1, sl.y1, sr.y1);
        scatter (y1, sl.y0, sr.y0);
        scatter (y2, sl.y2, sr.y2);
    }
};

// One needle model's ballistics (Kind) in lanes, loaded from the models, advanced sample by sample
// with the rectified calibrated input, and stored back. advance() returns the new linear level.
// With a double only the first model is read and written.
template <Kind kind, typename V>
class NeedleBallistics;

// "QARN 1": two filters in parallel, each behind its own follower, mixed by the overshoot.
template <typename V>
class NeedleBallistics<Kind::vuQarn1, V>
{
public:
    NeedleBallistics (const VuNeedleModel& l, const VuNeedleModel& r) noexcept
        : s0 (l.stage0, r.stage0),
          s1 (l.stage1, r.stage1),
          f1 (lanes<V> (l.follower1, r.follower1)),
          f2 (lanes<V> (l.follower2, r.follower2)),
          ca1 (lanes<V> (l.attackCoeff1, r.attackCoeff1)),
          cr1 (lanes<V> (l.releaseCoeff1, r.releaseCoeff1)),
          ca2 (lanes<V> (l.attackCoeff2, r.attackCoeff2)),
          cr2 (lanes<V> (l.releaseCoeff2, r.releaseCoeff2)),
          direct (lanes<V> (l.directMix, r.directMix)),
          over (lanes<V> (l.overshootMix, r.overshootMix)),
          level (lanes<V> (l.level, r.level))
    {
    }

    forcedinline V advance (V a) noexcept
    {
        const V y1 = s0.run (a);
        const V y2 = s1.run (a);
        f1 = follow (f1, y1, ca1, cr1);
        f2 = follow (f2, y2, ca2, cr2);
        return level = f1 * direct + f2 * over;
    }

    void storeTo (VuNeedleModel& l, VuNeedleModel& r) const noexcept
    {
        s0.storeTo (l.stage0, r.stage0);
        s1.storeTo (l.stage1, r.stage1);
        scatter (f1, l.follower1, r.follower1);
        scatter (f2, l.follower2, r.follower2);
        scatter (level, l.level, r.level);
    }

    LowPassLanes<V> s0, s1;
    V f1, f2, ca1, cr1, ca2, cr2, direct, over, level;
};

// "QARN 2": one filter behind one follower.
template <typename V>
class NeedleBallistics<Kind::vuQarn2, V>
{
public:
    NeedleBallistics (const VuNeedleModel& l, const VuNeedleModel& r) noexcept
        : s0 (l.stage0, r.stage0),
          f1 (lanes<V> (l.follower1, r.follower1)),
          ca1 (lanes<V> (l.attackCoeff1, r.attackCoeff1)),
          cr1 (lanes<V> (l.releaseCoeff1, r.releaseCoeff1)),
          level (lanes<V> (l.level, r.level))
    {
    }

    forcedinline V advance (V a) noexcept { return level = f1 = follow (f1, s0.run (a), ca1, cr1); }

    void storeTo (VuNeedleModel& l, VuNeedleModel& r) const noexcept
    {
        s0.storeTo (l.stage0, r.stage0);
        scatter (f1, l.follower1, r.follower1);
        scatter (level, l.level, r.level);
    }

    LowPassLanes<V> s0;
    V f1, ca1, cr1, level;
};

// "ideal": the filter alone.
template <typename V>
class NeedleBallistics<Kind::vuIdeal, V>
{
public:
    NeedleBallistics (const VuNeedleModel& l, const VuNeedleModel& r) noexcept
        : s0 (l.stage0, r.stage0),
          level (lanes<V> (l.level, r.level))
    {
    }

    forcedinline V advance (V a) noexcept { return level = s0.run (a); }

    void storeTo (VuNeedleModel& l, VuNeedleModel& r) const noexcept
    {
        s0.storeTo (l.stage0, r.stage0);
        scatter (level, l.level, r.level);
    }

    LowPassLanes<V> s0;
    V level;
};

// DIN: the 200 Hz filter, then the level itself follows with the DIN rise and fall. A peak
// meter: the filtered input seldom lies above the level, so the predicted step is the fall.
template <typename V>
class NeedleBallistics<Kind::din, V>
{
public:
    NeedleBallistics (const VuNeedleModel& l, const VuNeedleModel& r) noexcept
        : s2 (l.stage2, r.stage2),
          ca (lanes<V> (l.dinAttackCoeff, r.dinAttackCoeff)),
          cr (lanes<V> (l.dinReleaseCoeff, r.dinReleaseCoeff)),
          level (lanes<V> (l.level, r.level))
    {
    }

    forcedinline V advance (V a) noexcept { return level = followRarelyRising (level, s2.run (a), ca, cr); }

    void storeTo (VuNeedleModel& l, VuNeedleModel& r) const noexcept
    {
        s2.storeTo (l.stage2, r.stage2);
        scatter (level, l.level, r.level);
    }

    LowPassLanes<V> s2;
    V ca, cr, level;
};

// RMS (its ballistics run before the model) and unknown types: the level is the input.
template <typename V>
class PassThroughBallistics
{
public:
    PassThroughBallistics (const VuNeedleModel& l, const VuNeedleModel& r) noexcept
        : level (lanes<V> (l.level, r.level))
    {
    }

    forcedinline V advance (V a) noexcept { return level = a; }

    void storeTo (VuNeedleModel& l, VuNeedleModel& r) const noexcept { scatter (level, l.level, r.level); }

    V level;
};

template <typename V>
class NeedleBallistics<Kind::rms, V> : public PassThroughBallistics<V>
{
public:
    using PassThroughBallistics<V>::PassThroughBallistics;
};

template <typename V>
class NeedleBallistics<Kind::other, V> : public PassThroughBallistics<V>
{
public:
    using PassThroughBallistics<V>::PassThroughBallistics;
};

// The scale laws are monotonic in this key of the level (the DIN and RMS laws use |level|), so a
// level whose key lies at or below the one that set a maximum cannot raise it.
template <Kind kind>
forcedinline double lawKey (double level) noexcept
{
    if constexpr (kind == Kind::vuQarn1 || kind == Kind::vuQarn2 || kind == Kind::vuIdeal)
        return level;
    else
        return std::abs (level);
}

template <Kind kind>
forcedinline Pair lawKey (Pair level) noexcept
{
    if constexpr (kind == Kind::vuQarn1 || kind == Kind::vuQarn2 || kind == Kind::vuIdeal)
        return level;
    else
        return magnitude (level);
}

// The lowest key that could still raise a maximum set at this key. Levels this close below are
// still put through the law, so that rounding inside it (a few ulps; single precision for DIN)
// can never hide a new maximum.
template <Kind kind>
forcedinline double gateBelow (double key) noexcept
{
    constexpr double singlePrecisionLawMargin = 1.0 / 16384.0;
    constexpr double doublePrecisionLawMargin = 1.0 / 1099511627776.0; // 2^-40
    constexpr double margin = kind == Kind::din ? singlePrecisionLawMargin : doublePrecisionLawMargin;
    return key - std::abs (key) * margin;
}
} // namespace MeterEngine
