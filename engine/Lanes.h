#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

#if defined(__SSE2__)
    #include <emmintrin.h>
#endif

// The arithmetic of the meter's ballistics, written once for any lane type: a `double` for one
// channel, a `Pair` for both channels side by side. The two lanes of a Pair run exactly the scalar
// operations in the scalar order (no contraction, no reordering), so every lane's result is the
// one the scalar code gives, bit for bit.
namespace MeterEngine
{
using Pair = double __attribute__ ((vector_size (16)));
using PairMask = long long __attribute__ ((vector_size (16)));

template <typename V>
constexpr int laneCount = sizeof (V) / sizeof (double);

// The lanes from per-channel values: channel 0 alone for a double, both for a Pair.
template <typename V>
forcedinline V lanes (double first, double second) noexcept
{
    if constexpr (laneCount<V> == 1)
    {
        juce::ignoreUnused (second);
        return first;
    }
    else
    {
        return V { first, second };
    }
}

// The lanes back into per-channel values; a double writes channel 0 only.
template <typename V>
forcedinline void scatter (V v, double& first, double& second) noexcept
{
    if constexpr (laneCount<V> == 1)
    {
        first = v;
    }
    else
    {
        first = v[0];
        second = v[1];
    }
}

// Sets one lane; a double has lane 0 only.
template <typename V>
forcedinline void setLane (V& v, int lane, double x) noexcept
{
    if constexpr (laneCount<V> == 1)
    {
        juce::ignoreUnused (lane);
        v = x;
    }
    else
    {
        v[lane] = x;
    }
}

forcedinline double larger (double x, double y) noexcept
{
    return x > y ? x : y;
}
forcedinline Pair larger (Pair x, Pair y) noexcept
{
    return x > y ? x : y;
}

// True where either lane of a comparison holds.
forcedinline bool anyLane (PairMask m) noexcept
{
#if defined(__SSE2__)
    return _mm_movemask_pd (reinterpret_cast<Pair> (m)) != 0;
#else
    return (m[0] | m[1]) != 0;
#endif
}

// One value in both lanes.
forcedinline Pair both (double x) noexcept
{
    return Pair { x, x };
}

// The two lanes exchanged.
forcedinline Pair swapped (Pair x) noexcept
{
#if defined(__SSE2__)
    return _mm_shuffle_pd (x, x, 1);
#else
    return Pair { x[1], x[0] };
#endif
}

forcedinline double magnitude (double x) noexcept
{
    return std::abs (x);
}
forcedinline Pair magnitude (Pair x) noexcept
{
    constexpr PairMask noSign = { 0x7fffffffffffffffLL, 0x7fffffffffffffffLL };
    return reinterpret_cast<Pair> (reinterpret_cast<PairMask> (x) & noSign);
}

forcedinline double squareRoot (double x) noexcept
{
    return std::sqrt (x);
}
forcedinline Pair squareRoot (Pair x) noexcept
{
#if defined(__SSE2__)
    return _mm_sqrt_pd (x);
#else
    return Pair { std::sqrt (x[0]), std::sqrt (x[1]) };
#endif
}

// The follower law: the state moves towards the input by the coefficient c,
// state = (state - input) * c + input. A coefficient of 0 follows at once.
template <typename V>
forcedinline V followWith (V state, V input, V c) noexcept
{
    return (state - input) * c + input;
}

// One attack/release follower step: the attack coefficient while the input lies above the state,
// the release coefficient otherwise. Chosen without a branch: the direction changes too often to
// predict.
template <typename V>
forcedinline V follow (V state, V input, V attack, V release) noexcept
{
    return followWith (state, input, input > state ? attack : release);
}

// The same step for an input that seldom rises above the state (peaks against a slow release): as
// a predicted branch, the chain from one step to the next is shorter than with a select.
forcedinline double followRarelyRising (double state, double input, double attack, double release) noexcept
{
    if (__builtin_expect (input > state, 0))
        return followWith (state, input, attack);
    return followWith (state, input, release);
}

// Both lanes at once: while neither input rises above its state, both take the release step; the
// rare rise takes the full step.
forcedinline Pair followRarelyRising (Pair state, Pair input, Pair attack, Pair release) noexcept
{
    if (__builtin_expect (anyLane (input > state), 0))
        return follow (state, input, attack, release);
    return followWith (state, input, release);
}
} // namespace MeterEngine
