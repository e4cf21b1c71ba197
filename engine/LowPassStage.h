#pragma once

// One second-order low-pass filter (the audio-EQ cookbook biquad), direct form I. Unity gain at
// 0 Hz, so a steady rectified input comes out as its mean. Only the first channel's state is used.
// A new stage has every field 0 and outputs 0 until it is designed.
struct LowPassStage
{
    struct ChannelState
    {
        double x0 = 0.0, x1 = 0.0, x2 = 0.0; // current and previous inputs
        double y0 = 0.0, y1 = 0.0, y2 = 0.0; // current and previous outputs
    };

    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0; // divided by a0
    ChannelState state[2];

    // New coefficients; the filter state is kept.
    void design (double frequencyHz, double sampleRate, double q) noexcept;

    // One filter step on any lane type (a double, or both channels' stages side by side). The
    // order of the terms is part of the result.
    template <typename V>
    static V step (V b0, V b1, V b2, V a1, V a2, V& x1, V& x2, V& y1, V& y2, V x) noexcept
    {
        const V y = b1 * x1 + b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    double process (double x) noexcept
    {
        auto& s = state[0];
        const double y = step (b0, b1, b2, a1, a2, s.x1, s.x2, s.y1, s.y2, x);
        s.x0 = x;
        s.y0 = y;
        return y;
    }
};
