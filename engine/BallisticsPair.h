/*
 * Runs the ballistics of both needles in one pass by keeping the two channels' state in the lanes
 * of a two-double vector, with lane 0 from the first model and lane 1 from the second. A
 * BallisticsPair is built from two VuNeedleModels and advanced once per sample with the pair of
 * needle signals. It must then be written back with storeTo; until then the models keep the state
 * they had before the run. Each Kind specialisation copies only the filter stages, followers and
 * coefficients its law uses, and BiquadPair carries one LowPassStage's coefficients and its first
 * state slot.
 */
#pragma once

#include "engine/BallisticsKind.h"
#include "engine/LowPassStage.h"
#include "engine/VuNeedleModel.h"

#include <juce_core/juce_core.h>

#include <cmath>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

// Internal to the meter engine's audio block (engine/ProcessorAudio.cpp), hence the unnamed namespace:
// internal linkage, as when this code lived in that file, keeps the block's inlining as it was.

namespace
{
// Both needles in one register: the two channels run the same arithmetic side by side, lane by
// lane, with IEEE results identical to the scalar code (no contraction, no reordering).
using Pair = double __attribute__ ((vector_size (16)));
using PairMask = long long __attribute__ ((vector_size (16)));

// Clears the sign bit of each lane without a branch or a call, so -2.5 gives 2.5 and -0 gives +0.
forcedinline Pair pairAbs (Pair x) noexcept
{
    constexpr PairMask noSign = { 0x7fffffffffffffffLL, 0x7fffffffffffffffLL };
    return reinterpret_cast<Pair> (reinterpret_cast<PairMask> (x) & noSign);
}

forcedinline Pair pairSqrt (Pair x) noexcept
{
#if defined(__SSE2__)
    return _mm_sqrt_pd (x);
#else
    return Pair { std::sqrt (x[0]), std::sqrt (x[1]) };
#endif
}

// One follower step on both lanes, without a branch (the direction changes too often to predict).
forcedinline Pair followPair (Pair state, Pair input, Pair attack, Pair release) noexcept
{
    // The comparison gives a per-lane mask, so each lane picks its own coefficient. With state 1,
    // input 0 and release 0.9, the step gives (1 - 0) * 0.9 + 0 = 0.9.
    return (state - input) * (input > state ? attack : release) + input;
}

struct BiquadPair
{
    Pair b0, b1, b2, a1, a2, x1, x2, y1, y2;

    BiquadPair (const LowPassStage& l, const LowPassStage& r) noexcept
        : b0 { l.b0, r.b0 }, b1 { l.b1, r.b1 }, b2 { l.b2, r.b2 }, a1 { l.a1, r.a1 }, a2 { l.a2, r.a2 },
          x1 { l.state[0].x1, r.state[0].x1 }, x2 { l.state[0].x2, r.state[0].x2 },
          y1 { l.state[0].y1, r.state[0].y1 }, y2 { l.state[0].y2, r.state[0].y2 }
    {
    }

    forcedinline Pair run (Pair x) noexcept
    {
        // The terms are summed left to right in exactly this order; reordering them would change
        // the rounding in each lane.
        const Pair y = b1 * x1 + b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    void storeTo (LowPassStage& l, LowPassStage& r) const noexcept
    {
        for (int lane = 0; lane < 2; ++lane)
        {
            auto& st = (lane == 0 ? l : r).state[0];
            // x0 and y0 receive the same values as x1 and y1, which are the latest input and
            // output of the run.
            st.x0 = st.x1 = x1[lane];
            st.x2 = x2[lane];
            st.y0 = st.y1 = y1[lane];
            st.y2 = y2[lane];
        }
    }
};

template <Kind kind>
struct BallisticsPair;

template <>
struct BallisticsPair<Kind::vuQarn1>
{
    // Both stages filter the same input, and their outputs feed separate followers with their own
    // attack and release coefficients.
    BiquadPair s0, s1;
    Pair f1, f2, ca1, cr1, ca2, cr2, direct, over, level;
    BallisticsPair (const VuNeedleModel& l, const VuNeedleModel& r) noexcept
        : s0 (l.stage0, r.stage0), s1 (l.stage1, r.stage1), f1 { l.follower1, r.follower1 },
          f2 { l.follower2, r.follower2 }, ca1 { l.attackCoeff1, r.attackCoeff1 },
          cr1 { l.releaseCoeff1, r.releaseCoeff1 }, ca2 { l.attackCoeff2, r.attackCoeff2 },
          cr2 { l.releaseCoeff2, r.releaseCoeff2 }, direct { l.directMix, r.directMix },
          over { l.overshootMix, r.overshootMix }, level { l.level, r.level }
    {
    }
    forcedinline Pair advance (Pair a) noexcept
    {
        const Pair y1 = s0.run (a);
        const Pair y2 = s1.run (a);
        f1 = followPair (f1, y1, ca1, cr1);
        f2 = followPair (f2, y2, ca2, cr2);
        // The level is the weighted sum of both followers. For example, f1 0.5 with direct 1 and
        // f2 0.2 with over 0.5 give 0.5 + 0.1 = 0.6.
        return level = f1 * direct + f2 * over;
    }
    void storeTo (VuNeedleModel& l, VuNeedleModel& r) const noexcept
    {
        s0.storeTo (l.stage0, r.stage0);
        s1.storeTo (l.stage1, r.stage1);
        l.follower1 = f1[0];
        r.follower1 = f1[1];
        l.follower2 = f2[0];
        r.follower2 = f2[1];
        l.level = level[0];
        r.level = level[1];
    }
};

template <>
struct BallisticsPair<Kind::vuQarn2>
{
    BiquadPair s0;
    Pair f1, ca1, cr1, level;
    BallisticsPair (const VuNeedleModel& l, const VuNeedleModel& r) noexcept
        : s0 (l.stage0, r.stage0), f1 { l.follower1, r.follower1 }, ca1 { l.attackCoeff1, r.attackCoeff1 },
          cr1 { l.releaseCoeff1, r.releaseCoeff1 }, level { l.level, r.level }
    {
    }
    // The follower output is itself the level, so f1 and level hold the same value after each
    // step.
    forcedinline Pair advance (Pair a) noexcept { return level = f1 = followPair (f1, s0.run (a), ca1, cr1); }
    void storeTo (VuNeedleModel& l, VuNeedleModel& r) const noexcept
    {
        s0.storeTo (l.stage0, r.stage0);
        l.follower1 = f1[0];
        r.follower1 = f1[1];
        l.level = level[0];
        r.level = level[1];
    }
};

template <>
struct BallisticsPair<Kind::vuIdeal>
{
    BiquadPair s0;
    Pair level;
    BallisticsPair (const VuNeedleModel& l, const VuNeedleModel& r) noexcept
        : s0 (l.stage0, r.stage0), level { l.level, r.level }
    {
    }
    forcedinline Pair advance (Pair a) noexcept { return level = s0.run (a); }
    void storeTo (VuNeedleModel& l, VuNeedleModel& r) const noexcept
    {
        s0.storeTo (l.stage0, r.stage0);
        l.level = level[0];
        r.level = level[1];
    }
};

template <>
struct BallisticsPair<Kind::din>
{
    BiquadPair s2;
    Pair ca, cr, level;
    BallisticsPair (const VuNeedleModel& l, const VuNeedleModel& r) noexcept
        : s2 (l.stage2, r.stage2), ca { l.dinAttackCoeff, r.dinAttackCoeff },
          cr { l.dinReleaseCoeff, r.dinReleaseCoeff }, level { l.level, r.level }
    {
    }
    // This law keeps no separate follower: the level is the follower state, moving towards the
    // stage2 output.
    forcedinline Pair advance (Pair a) noexcept { return level = followPair (level, s2.run (a), ca, cr); }
    void storeTo (VuNeedleModel& l, VuNeedleModel& r) const noexcept
    {
        s2.storeTo (l.stage2, r.stage2);
        l.level = level[0];
        r.level = level[1];
    }
};

// For laws with no ballistics here, the level simply takes the input, so storeTo writes back only
// the last sample's level.
template <Kind kind>
struct PassThroughPair
{
    Pair level;
    PassThroughPair (const VuNeedleModel& l, const VuNeedleModel& r) noexcept : level { l.level, r.level } {}
    forcedinline Pair advance (Pair a) noexcept { return level = a; }
    void storeTo (VuNeedleModel& l, VuNeedleModel& r) const noexcept
    {
        l.level = level[0];
        r.level = level[1];
    }
};

template <>
struct BallisticsPair<Kind::rms> : PassThroughPair<Kind::rms>
{
    using PassThroughPair::PassThroughPair;
};

template <>
struct BallisticsPair<Kind::other> : PassThroughPair<Kind::other>
{
    using PassThroughPair::PassThroughPair;
};
} // namespace
