#pragma once

#include "engine/VuNeedleModel.h"

#include <juce_core/juce_core.h>

#include <cmath>

// Internal to the meter engine's audio block (engine/ProcessorAudio.cpp), hence the unnamed namespace:
// internal linkage, as when this code lived in that file, keeps the block's inlining as it was.

namespace
{
// Levels this close below the one that set needleMax are still put through the scale law, so that
// rounding inside a law (a few ulps; single precision for DIN) can never hide a new maximum.
constexpr double singlePrecisionLawMargin = 1.0 / 16384.0;
constexpr double doublePrecisionLawMargin = 1.0 / 1099511627776.0; // 2^-40

// The ballistics variant that the block's inner loop is compiled for.
enum class Kind
{
    vuQarn1,
    vuQarn2,
    vuIdeal,
    din,
    rms,
    other
};

// One step of a needle model's ballistics, chosen at compile time instead of by its mode.
template <Kind kind>
forcedinline double advanceModel (VuNeedleModel& m, double a) noexcept
{
    if constexpr (kind == Kind::vuQarn1)
        return m.advanceVuQarn1 (a);
    else if constexpr (kind == Kind::vuQarn2)
        return m.advanceVuQarn2 (a);
    else if constexpr (kind == Kind::vuIdeal)
        return m.advanceVuIdeal (a);
    else if constexpr (kind == Kind::din)
        return m.advanceDin (a);
    else
        return m.level = a;
}

// The needle position a level gives is monotonic in this key (DIN and RMS laws use |level|).
template <Kind kind>
double lawKey (double level) noexcept
{
    if constexpr (kind == Kind::vuQarn1 || kind == Kind::vuQarn2 || kind == Kind::vuIdeal)
        return level;
    else
        return std::abs (level);
}

// The lowest key that could still raise a maximum set at this key.
template <Kind kind>
double gateBelow (double key) noexcept
{
    constexpr double margin = kind == Kind::din ? singlePrecisionLawMargin : doublePrecisionLawMargin;
    return key - std::abs (key) * margin;
}
} // namespace
