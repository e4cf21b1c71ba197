#include "engine/Processor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

// The meter engine's audio block: trims on the passing audio, needle ballistics, RMS detector and
// the held results (hold needle, peak hold, clip LED, readouts) that the GUI polls.

namespace
{
// A trim or calibration gain, worked out in single precision: e^(dB * ln(10)/20).
float gainFromDb (float db) noexcept { return std::exp (db * 0.115129255f); }

// Needle signals beyond this (about +600 dBFS) are clamped so that no filter, square or sum can
// overflow; non-finite ones are taken as 0 by the meter. Real audio never comes near it.
constexpr double maxMeterMagnitude = 1.0e30;

// The window of the RMS meter may hold 4 s; rates beyond this do not get a longer store.
constexpr double maxWindowStoreRate = 768000.0;

constexpr double noGate = -1.0e308;

// Levels this close below the one that set needleMax are still put through the scale law, so that
// rounding inside a law (a few ulps; single precision for DIN) can never hide a new maximum.
constexpr double singlePrecisionLawMargin = 1.0 / 16384.0;
constexpr double doublePrecisionLawMargin = 1.0 / 1099511627776.0; // 2^-40

int32_t holdSamples (float sampleRate, float seconds) noexcept
{
    const float samples = sampleRate * seconds;
    if (! (samples > 0.0f))
        return 0;
    return samples < 2.0e9f ? static_cast<int32_t> (samples) : 2000000000;
}

bool usableRate (double rate) noexcept { return rate > 0.0 && rate <= 1.0e8; }

double timeConstantCoefficient (double samples) noexcept
{
    return samples > 0.0 ? std::exp (-1.0 / samples) : 0.0;
}

double larger (double x, double y) noexcept { return x > y ? x : y; }

// A follower step for inputs that seldom rise above the follower (peaks against a slow release):
// as a predicted branch, its loop-carried chain is shorter than with a select.
forcedinline void stepRarelyRising (PeakFollower& f, double m) noexcept
{
    if (__builtin_expect (m > f.value, 0))
        f.value = (f.value - m) * f.attackCoeff + m;
    else
        f.value = (f.value - m) * f.releaseCoeff + m;
}

//==============================================================================
// Which signals the two needles show (the table of needle sources by view and display mode).
enum class NeedleSource
{
    left,     // mono input: both needles show L
    mid,      // single view "M" or ForceMono: both show (L + R) / 2
    leftRight,
    midSide
};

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

//==============================================================================
// One channel of the RMS detector in its plain per-sample form.
struct RmsChannel
{
    RmsWindowState& window;
    uint64_t length;
    double lengthAsDouble, sum;
    PeakFollower smoother;

    RmsChannel (RmsWindowState& w, double runningSum, const PeakFollower& s, uint64_t windowLength) noexcept
        : window (w), length (w.usableLength (windowLength)), lengthAsDouble (static_cast<double> (length)),
          sum (runningSum), smoother (s)
    {
    }

    double run (double s) noexcept
    {
        double rms = 0.0;
        if (length > 0)
        {
            const double q = s * s;
            sum = q + sum - window.push (q, length);
            rms = std::sqrt (larger (sum / lengthAsDouble, 0.0));
        }
        return smoother.step (rms);
    }

    void storeTo (double& runningSum, PeakFollower& s) const noexcept
    {
        runningSum = sum;
        s = smoother;
    }
};

//==============================================================================
// Both needles in one register: the two channels run the same arithmetic side by side, lane by
// lane, with IEEE results identical to the scalar code (no contraction, no reordering).
using Pair = double __attribute__ ((vector_size (16)));
using PairMask = long long __attribute__ ((vector_size (16)));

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
    forcedinline Pair advance (Pair a) noexcept { return level = followPair (level, s2.run (a), ca, cr); }
    void storeTo (VuNeedleModel& l, VuNeedleModel& r) const noexcept
    {
        s2.storeTo (l.stage2, r.stage2);
        l.level = level[0];
        r.level = level[1];
    }
};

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

// The RMS detectors of both channels. Their windows are always refilled and advanced together, so
// they share one write position and one fill count.
struct RmsPair
{
    double* values0;
    double* values1;
    size_t capacity, writePos, readPos;
    uint64_t written, length;
    Pair lengthAsDouble, sum, smoothed, attack, release, auxPeak, auxAttack, auxRelease;

    RmsPair (Processor& p, uint64_t windowLength) noexcept
        : values0 (p.rmsWindows[0].data()), values1 (p.rmsWindows[1].data()),
          capacity (static_cast<size_t> (p.rmsWindows[0].capacity())), writePos (p.rmsWindows[0].writePos),
          readPos (0), written (p.rmsWindows[0].writtenSinceRefill),
          length (p.rmsWindows[0].usableLength (windowLength)),
          lengthAsDouble { static_cast<double> (length), static_cast<double> (length) },
          sum { p.rmsSum[0], p.rmsSum[1] }, smoothed { p.rmsSmoother[0].value, p.rmsSmoother[1].value },
          attack { p.rmsSmoother[0].attackCoeff, p.rmsSmoother[1].attackCoeff },
          release { p.rmsSmoother[0].releaseCoeff, p.rmsSmoother[1].releaseCoeff },
          auxPeak { p.auxPeakFollower[0].value, p.auxPeakFollower[1].value },
          auxAttack { p.auxPeakFollower[0].attackCoeff, p.auxPeakFollower[1].attackCoeff },
          auxRelease { p.auxPeakFollower[0].releaseCoeff, p.auxPeakFollower[1].releaseCoeff }
    {
        jassert (p.rmsWindows[0].writePos == p.rmsWindows[1].writePos
                 && p.rmsWindows[0].writtenSinceRefill == p.rmsWindows[1].writtenSinceRefill);
        if (length > 0)
        {
            const auto back = static_cast<size_t> (length);
            readPos = writePos >= back ? writePos - back : writePos + capacity - back;
        }
    }

    // s: the needle signals; magnitude: their magnitudes. Returns the smoothed RMS values.
    forcedinline Pair run (Pair s, Pair magnitude) noexcept
    {
        Pair rms = {};
        if (length > 0)
        {
            const Pair q = s * s;
            Pair old = {};
            if (written >= length)
                old = Pair { values0[readPos], values1[readPos] };
            else
                ++written;
            values0[writePos] = q[0];
            values1[writePos] = q[1];
            if (++writePos == capacity)
                writePos = 0;
            if (++readPos == capacity)
                readPos = 0;
            sum = q + sum - old;
            const Pair meanSquare = sum / lengthAsDouble;
            rms = pairSqrt (meanSquare > 0.0 ? meanSquare : Pair {});
        }
        auxPeak = followPair (auxPeak, magnitude, auxAttack, auxRelease);
        return smoothed = followPair (smoothed, rms, attack, release);
    }

    void storeTo (Processor& p) const noexcept
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            if (length > 0)
            {
                p.rmsWindows[ch].writePos = writePos;
                p.rmsWindows[ch].writtenSinceRefill = written;
            }
            p.rmsSum[ch] = sum[ch];
            p.rmsSmoother[ch].value = smoothed[ch];
            p.auxPeakFollower[ch].value = auxPeak[ch];
            p.auxPeak[ch] = auxPeak[ch];
        }
    }
};

// A needle signal as the meter takes it: non-finite samples count as 0, absurd ones are clamped.
// clipMagnitude still sees an infinite sample as a very loud one, so it lights the clip LED.
struct MeterSample
{
    double value, magnitude, clipMagnitude;

    explicit MeterSample (double s) noexcept : value (s), magnitude (std::abs (s)), clipMagnitude (magnitude)
    {
        if (! (magnitude <= maxMeterMagnitude))
        {
            clipMagnitude = std::isnan (s) ? 0.0 : maxMeterMagnitude;
            value = std::isfinite (s) ? std::copysign (maxMeterMagnitude, s) : 0.0;
            magnitude = std::abs (value);
        }
    }
};

//==============================================================================
// Everything the per-sample loop needs that is fixed for the block.
struct BlockSetup
{
    int numSamples = 0;
    bool mono = false;      // needles and output from channel 0 only
    bool dual = true;
    bool trimsActive = true;
    bool trimLOn = false, trimROn = false, linkOn = false, forceMono = false;
    bool isRms = false;
    bool valueFromFirstModel = true; // single view: value readout from model 0 only
    NeedleSource source = NeedleSource::leftRight;
    double gainL = 1.0, gainR = 1.0;
    double calibration = 1.0, peakScale = 1.0, clipGain = 1.0;
    int32_t vuHold = 0, clipHold = 0, readoutHold = 0;
    bool vuInf = false, clipInf = false, readoutInf = false;
    uint64_t windowLength = 0;
    bool resetHold = false, resetClip = false, resetReadout = false;
};

// Audio part of one sample: trims with the smoothed gains, the output (summed with ForceMono)
// and the two needle signals.
template <typename Sample>
struct AudioStep
{
    const BlockSetup& b;
    double smoothedL, smoothedR;
    const double coeffL, coeffR, gainL, gainR;

    AudioStep (const Processor& p, const BlockSetup& setup)
        : b (setup), smoothedL (p.smoothedGainL), smoothedR (p.smoothedGainR), coeffL (p.smoothingCoeffL),
          coeffR (p.smoothingCoeffR), gainL (setup.gainL), gainR (setup.gainR)
    {
    }

    // True when the smoothing can no longer move: the gains then stay as they are for good.
    bool settled() const noexcept
    {
        return (smoothedL - gainL) * coeffL + gainL == smoothedL && (smoothedR - gainR) * coeffR + gainR == smoothedR;
    }

    template <bool smoothing>
    forcedinline void run (Sample* ch0, Sample* ch1, int i, double& s0, double& s1) noexcept
    {
        double left = static_cast<double> (ch0[i]);
        double right = b.mono ? left : static_cast<double> (ch1[i]);
        if constexpr (smoothing)
        {
            smoothedL = (smoothedL - gainL) * coeffL + gainL;
            smoothedR = (smoothedR - gainR) * coeffR + gainR;
        }
        if (b.trimsActive)
        {
            if (b.trimLOn)
                left = left * smoothedL;
            if (b.dual)
            {
                if (b.trimROn)
                    right = right * (b.linkOn ? smoothedL : smoothedR);
            }
            else if (b.trimLOn)
            {
                right = right * smoothedL;
            }
        }

        double mid, side;
        if constexpr (std::is_same_v<Sample, float>)
        {
            // The float block rounds to single precision what it writes and, with two channels,
            // what it meters; mid and side are single-precision sums.
            const float leftOut = static_cast<float> (left);
            const float rightOut = static_cast<float> (right);
            const float midOut = (leftOut + rightOut) * 0.5f;
            mid = static_cast<double> (midOut);
            side = static_cast<double> ((leftOut - rightOut) * 0.5f);
            if (b.mono)
            {
                ch0[i] = leftOut;
            }
            else
            {
                ch0[i] = b.forceMono ? midOut : leftOut;
                ch1[i] = b.forceMono ? midOut : rightOut;
                left = static_cast<double> (leftOut);
                right = static_cast<double> (rightOut);
            }
        }
        else
        {
            mid = (left + right) * 0.5;
            side = (left - right) * 0.5;
            if (b.mono)
            {
                ch0[i] = left;
            }
            else
            {
                ch0[i] = b.forceMono ? mid : left;
                ch1[i] = b.forceMono ? mid : right;
            }
        }

        switch (b.source)
        {
            case NeedleSource::left: s0 = s1 = left; break;
            case NeedleSource::mid: s0 = s1 = mid; break;
            case NeedleSource::midSide: s0 = mid; s1 = side; break;
            case NeedleSource::leftRight:
            default: s0 = left; s1 = right; break;
        }
    }

    void storeTo (Processor& p) const noexcept
    {
        p.smoothedGainL = smoothedL;
        p.smoothedGainR = smoothedR;
    }
};

// The results of the block, held in locals and written back once at the end.
struct HeldResults
{
    double needleMax[2], peakHold[2], clipPeak[2], valueMax[2], peakMax[2], valueShown[2], peakShown[2];
    double position[2];
    int32_t holdNeedleCounter, peakHoldCounter, clipHoldCounter, readoutHoldCounter;
    PeakFollower led[2], holdNeedle[2], auxPeak[2];

    explicit HeldResults (const Processor& p) noexcept
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            needleMax[ch] = p.needleMax[ch];
            peakHold[ch] = p.peakHold[ch];
            clipPeak[ch] = p.clipPeak[ch];
            valueMax[ch] = p.valueReadoutMax[ch];
            peakMax[ch] = p.peakReadoutMax[ch];
            valueShown[ch] = p.valueReadout[ch];
            peakShown[ch] = p.peakReadout[ch];
            position[ch] = p.needlePosition[ch];
            led[ch] = p.ledFollower[ch];
            holdNeedle[ch] = p.holdNeedleFollower[ch];
            auxPeak[ch] = p.auxPeakFollower[ch];
        }
        holdNeedleCounter = p.holdNeedleCounter;
        peakHoldCounter = p.peakHoldCounter;
        clipHoldCounter = p.clipHoldCounter;
        readoutHoldCounter = p.readoutHoldCounter;
    }

    // Hold needle and peak hold of one sample (both views). raise(ch) lifts needleMax[ch] by the
    // sample's needle position; restart(ch) is told when needleMax[ch] restarts from 0.
    template <typename Raise, typename Restart>
    void holdStep (const BlockSetup& b, bool& resetHold, double a0, double a1, Raise&& raise, Restart&& restart) noexcept
    {
        if (b.vuInf)
        {
            if (resetHold)
            {
                needleMax[0] = needleMax[1] = 0.0;
                restart();
                peakHold[0] = a0;
                peakHold[1] = a1;
            }
            else
            {
                raise (0);
                raise (1);
                peakHold[0] = larger (a0, peakHold[0]);
                peakHold[1] = larger (a1, peakHold[1]);
            }
        }
        else
        {
            if (holdNeedleCounter >= b.vuHold || resetHold)
            {
                needleMax[0] = needleMax[1] = 0.0;
                restart();
                holdNeedleCounter = 0;
            }
            else
            {
                raise (0);
                raise (1);
                ++holdNeedleCounter;
            }
            if (peakHoldCounter >= b.vuHold || resetHold)
            {
                peakHold[0] = a0;
                peakHold[1] = a1;
                peakHoldCounter = 0;
            }
            else
            {
                peakHold[0] = larger (a0, peakHold[0]);
                peakHold[1] = larger (a1, peakHold[1]);
                ++peakHoldCounter;
            }
        }
        resetHold = false;
    }

    // LED, clip and readouts of one sample: per channel in the dual view, on index 0 in the single view.
    template <bool dual>
    void meterStep (const BlockSetup& b, bool& resetClip, bool& resetReadout, double a0, double a1, double clip0,
                    double clip1, double y0, double y1) noexcept
    {
        constexpr int channels = dual ? 2 : 1;
        double ledInput[2], clipInput[2], peakInput[2], valueInput[2];
        if constexpr (dual)
        {
            ledInput[0] = a0;
            ledInput[1] = a1;
            clipInput[0] = clip0;
            clipInput[1] = clip1;
            peakInput[0] = b.peakScale * a0;
            peakInput[1] = b.peakScale * a1;
            valueInput[0] = y0;
            valueInput[1] = y1;
            holdNeedle[0].step (std::abs (needleMax[0]));
            holdNeedle[1].step (std::abs (needleMax[1]));
        }
        else
        {
            ledInput[0] = larger (a0, a1);
            clipInput[0] = larger (clip0, clip1);
            peakInput[0] = larger (b.peakScale * a0, b.peakScale * a1);
            valueInput[0] = b.valueFromFirstModel ? y0 : larger (y1, y0);
            holdNeedle[0].step (std::abs (larger (needleMax[1], needleMax[0])));
        }
        for (int ch = 0; ch < channels; ++ch)
            led[ch].step (ledInput[ch]);

        if (resetClip || (! b.clipInf && clipHoldCounter >= b.clipHold))
        {
            for (int ch = 0; ch < channels; ++ch)
                clipPeak[ch] = clipInput[ch];
            if (! b.clipInf)
                clipHoldCounter = 0;
            resetClip = false;
        }
        else
        {
            for (int ch = 0; ch < channels; ++ch)
                clipPeak[ch] = larger (clipInput[ch], clipPeak[ch]);
            if (! b.clipInf)
                ++clipHoldCounter;
        }

        if (resetReadout || (! b.readoutInf && readoutHoldCounter >= b.readoutHold))
        {
            // Timed: the maxima restart and the shown values take them at the next sample.
            // Infinite: the shown values clear at once.
            for (int ch = 0; ch < channels; ++ch)
            {
                valueMax[ch] = 0.0;
                peakMax[ch] = 0.0;
                if (b.readoutInf)
                {
                    valueShown[ch] = 0.0;
                    peakShown[ch] = 0.0;
                }
            }
            if (! b.readoutInf)
                readoutHoldCounter = 0;
            resetReadout = false;
        }
        else
        {
            for (int ch = 0; ch < channels; ++ch)
            {
                peakMax[ch] = larger (peakMax[ch], peakInput[ch]);
                peakShown[ch] = peakMax[ch];
                valueMax[ch] = larger (valueMax[ch], valueInput[ch]);
                valueShown[ch] = valueMax[ch];
            }
            if (! b.readoutInf)
                ++readoutHoldCounter;
        }
    }

    template <bool dual>
    void storeTo (Processor& p, const BlockSetup& b, bool rms) const noexcept
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            p.needlePosition[ch] = position[ch];
            p.needleMax[ch] = needleMax[ch];
            p.peakHold[ch] = peakHold[ch];
            if (rms)
            {
                p.auxPeakFollower[ch] = auxPeak[ch];
                p.auxPeak[ch] = auxPeak[ch].value;
            }
        }
        p.holdNeedleCounter = holdNeedleCounter;
        p.peakHoldCounter = peakHoldCounter;
        p.clipHoldCounter = clipHoldCounter;
        p.readoutHoldCounter = readoutHoldCounter;

        for (int ch = 0; ch < (dual ? 2 : 1); ++ch)
        {
            p.ledFollower[ch] = led[ch];
            p.ledLevel[ch] = led[ch].value;
            p.holdNeedleFollower[ch] = holdNeedle[ch];
            p.holdNeedlePosition[ch] = holdNeedle[ch].value;
            p.clipPeak[ch] = clipPeak[ch];
            p.clipLed[ch] = clipPeak[ch] > b.clipGain;
            p.valueReadoutMax[ch] = valueMax[ch];
            p.valueReadout[ch] = valueShown[ch];
            p.peakReadoutMax[ch] = peakMax[ch];
            p.peakReadout[ch] = peakShown[ch];
        }
    }
};

//==============================================================================
// The straightforward form: every sample runs the needle models and the scale laws in full.
template <typename Sample, bool dual>
void runReference (Processor& p, const BlockSetup& b, Sample* ch0, Sample* ch1)
{
    VuNeedleModel model0 = p.needleModels[0], model1 = p.needleModels[1];
    AudioStep<Sample> audio (p, b);
    HeldResults h (p);
    RmsChannel rms0 (p.rmsWindows[0], p.rmsSum[0], p.rmsSmoother[0], b.windowLength);
    RmsChannel rms1 (p.rmsWindows[1], p.rmsSum[1], p.rmsSmoother[1], b.windowLength);
    bool resetHold = b.resetHold, resetClip = b.resetClip, resetReadout = b.resetReadout;

    for (int i = 0; i < b.numSamples; ++i)
    {
        double s0, s1;
        audio.template run<true> (ch0, ch1, i, s0, s1);
        const MeterSample m0 (s0), m1 (s1);

        double in0 = m0.value, in1 = m1.value;
        if (b.isRms)
        {
            in0 = rms0.run (m0.value);
            in1 = rms1.run (m1.value);
            h.auxPeak[0].step (m0.magnitude);
            h.auxPeak[1].step (m1.magnitude);
        }

        h.position[0] = model0.process (b.calibration * in0);
        h.position[1] = b.mono ? h.position[0] : model1.process (b.calibration * in1);
        const double y0 = model0.level, y1 = b.mono ? y0 : model1.level;

        h.holdStep (
            b, resetHold, m0.magnitude, m1.magnitude,
            [&] (int ch) { h.needleMax[ch] = larger (h.position[ch], h.needleMax[ch]); }, [] {});
        h.template meterStep<dual> (b, resetClip, resetReadout, m0.magnitude, m1.magnitude, m0.clipMagnitude,
                                    m1.clipMagnitude, y0, y1);
    }

    p.needleModels[0] = model0;
    if (! b.mono)
        p.needleModels[1] = model1;
    audio.storeTo (p);
    h.template storeTo<dual> (p, b, b.isRms);
    if (b.isRms)
    {
        rms0.storeTo (p.rmsSum[0], p.rmsSmoother[0]);
        rms1.storeTo (p.rmsSum[1], p.rmsSmoother[1]);
    }
    for (auto& gate : p.needleMaxGates)
        gate = {};
}

//==============================================================================
// The block as it runs: in chunks, pass by pass (audio, RMS detector, needle ballistics, results),
// so that each pass keeps its state in registers. The scale law is only evaluated where a level
// can raise needleMax, and the results run sample by sample only where a hold restarts.
constexpr int chunkSize = 128;

template <typename Sample, Kind kind, bool dual>
void runFast (Processor& p, const BlockSetup& b, Sample* ch0, Sample* ch1)
{
    auto& model0 = p.needleModels[0];
    auto& model1 = p.needleModels[1];
    const bool mono = b.mono;
    BallisticsPair<kind> both (model0, model1);
    const bool modeChange0 = model0.mode != model0.lastMode;
    const bool modeChange1 = ! mono && model1.mode != model1.lastMode;

    AudioStep<Sample> audio (p, b);
    HeldResults h (p);
    RmsPair rms (p, b.windowLength);
    bool resetHold = b.resetHold, resetClip = b.resetClip, resetReadout = b.resetReadout;

    double gate[2];
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto& g = p.needleMaxGates[ch];
        const bool valid = g.forNeedleMax == p.needleMax[ch] && g.lawMode == model0.mode
                           && g.lawTopOffset == model0.rmsTopOffset;
        gate[ch] = valid ? g.level : noGate;
    }
    const int32_t law = model0.mode, top = model0.rmsTopOffset;
    auto raise = [&] (int ch, double level) {
        const double key = lawKey<kind> (level);
        if (key > gate[ch])
        {
            h.needleMax[ch] = larger (VuNeedleModel::positionFor (law, top, level), h.needleMax[ch]);
            gate[ch] = larger (gate[ch], gateBelow<kind> (key));
        }
    };
    auto restartGates = [&] { gate[0] = gate[1] = noGate; };

    const Pair cal = { b.calibration, b.calibration };
    const double peakScale = b.peakScale;

    // Per chunk: needle signals (or RMS values), their magnitudes and clip magnitudes.
    Pair v[chunkSize], a[chunkSize], c[chunkSize];

    for (int start = 0; start < b.numSamples; start += chunkSize)
    {
        const int len = std::min (chunkSize, b.numSamples - start);
        Sample* const in0 = ch0 + start;
        Sample* const in1 = ch1 + start;

        // Audio and needle signals. Once the trim smoothing has settled it is skipped: it cannot move.
        bool anyHuge = false;
        const bool smoothing = ! audio.settled();
        for (int i = 0; i < len; ++i)
        {
            double s0, s1;
            if (smoothing)
                audio.template run<true> (in0, in1, i, s0, s1);
            else
                audio.template run<false> (in0, in1, i, s0, s1);
            v[i] = Pair { s0, s1 };
            a[i] = pairAbs (v[i]);
            anyHuge |= ! (a[i][0] <= maxMeterMagnitude && a[i][1] <= maxMeterMagnitude);
        }
        const Pair* clip = a;
        if (anyHuge)
        {
            for (int i = 0; i < len; ++i)
            {
                const MeterSample m0 (v[i][0]), m1 (v[i][1]);
                v[i] = Pair { m0.value, m1.value };
                a[i] = Pair { m0.magnitude, m1.magnitude };
                c[i] = Pair { m0.clipMagnitude, m1.clipMagnitude };
            }
            clip = c;
        }

        // Needle ballistics (for the RMS meter behind the RMS detector), run inside the result loops
        // below so that their chains overlap.
        auto advance = [&] (int j) -> Pair {
            Pair input = v[j];
            if constexpr (kind == Kind::rms)
                input = rms.run (input, a[j]);
            if (mono)
            {
                const double level = advanceModel<kind> (model0, std::abs (cal[0] * input[0]));
                return Pair { level, level };
            }
            return both.advance (pairAbs (cal * input));
        };
        const bool typeChangeChunk = start == 0 && (modeChange0 || modeChange1);

        // Results: sample by sample where something restarts, in plain runs in between.
        int i = 0;
        while (i < len)
        {
            const bool typeChangeSample = typeChangeChunk && i == 0;
            const bool special = resetHold || resetClip || resetReadout || typeChangeSample;
            int32_t run = special ? 0 : len - i;
            if (! b.vuInf)
                run = std::min ({ run, std::max (0, b.vuHold - h.holdNeedleCounter), std::max (0, b.vuHold - h.peakHoldCounter) });
            if (! b.clipInf)
                run = std::min (run, std::max (0, b.clipHold - h.clipHoldCounter));
            if (! b.readoutInf)
                run = std::min (run, std::max (0, b.readoutHold - h.readoutHoldCounter));

            if (run == 0)
            {
                Pair y = advance (i);
                if (typeChangeSample)
                {
                    // A needle that has just changed meter type shows 0 for this sample and restarts
                    // its level from 0.
                    if (modeChange0)
                    {
                        model0.level = 0.0;
                        both.level[0] = 0.0;
                        y[0] = 0.0;
                        if (mono)
                            y[1] = 0.0;
                    }
                    if (modeChange1)
                    {
                        both.level[1] = 0.0;
                        y[1] = 0.0;
                    }
                }
                const bool skip0 = typeChangeSample && modeChange0;
                const bool skip1 = typeChangeSample && (modeChange1 || (mono && modeChange0));
                h.holdStep (
                    b, resetHold, a[i][0], a[i][1],
                    [&] (int ch) {
                        if (! (ch == 0 ? skip0 : skip1))
                            raise (ch, y[ch]);
                    },
                    restartGates);
                h.template meterStep<dual> (b, resetClip, resetReadout, a[i][0], a[i][1], clip[i][0], clip[i][1], y[0],
                                            y[1]);
                ++i;
                continue;
            }

            const int end = i + run;
            double nmax0 = h.needleMax[0], nmax1 = h.needleMax[1];
            Pair peakHold = { h.peakHold[0], h.peakHold[1] };
            Pair clipPeak = { h.clipPeak[0], h.clipPeak[1] };
            Pair peakMax = { h.peakMax[0], h.peakMax[1] };
            Pair valueMax = { h.valueMax[0], h.valueMax[1] };
            PeakFollower led0 = h.led[0], led1 = h.led[1], hold0 = h.holdNeedle[0], hold1 = h.holdNeedle[1];
            double gate0 = gate[0], gate1 = gate[1];
            const Pair scale = { peakScale, peakScale };
            for (int j = i; j < end; ++j)
            {
                const Pair y = advance (j);
                const double key0 = lawKey<kind> (y[0]), key1 = lawKey<kind> (y[1]);
                if (key0 > gate0)
                {
                    nmax0 = larger (VuNeedleModel::positionFor (law, top, y[0]), nmax0);
                    gate0 = larger (gate0, gateBelow<kind> (key0));
                }
                if (key1 > gate1)
                {
                    nmax1 = larger (VuNeedleModel::positionFor (law, top, y[1]), nmax1);
                    gate1 = larger (gate1, gateBelow<kind> (key1));
                }
                peakHold = a[j] > peakHold ? a[j] : peakHold;
                if constexpr (dual)
                {
                    stepRarelyRising (hold0, std::abs (nmax0));
                    stepRarelyRising (hold1, std::abs (nmax1));
                    stepRarelyRising (led0, a[j][0]);
                    stepRarelyRising (led1, a[j][1]);
                    clipPeak = clip[j] > clipPeak ? clip[j] : clipPeak;
                    const Pair peak = scale * a[j];
                    peakMax = peakMax > peak ? peakMax : peak;
                    valueMax = valueMax > y ? valueMax : y;
                }
                else
                {
                    stepRarelyRising (hold0, std::abs (larger (nmax1, nmax0)));
                    stepRarelyRising (led0, larger (a[j][0], a[j][1]));
                    clipPeak[0] = larger (larger (clip[j][0], clip[j][1]), clipPeak[0]);
                    peakMax[0] = larger (peakMax[0], larger (peakScale * a[j][0], peakScale * a[j][1]));
                    valueMax[0] = larger (valueMax[0], b.valueFromFirstModel ? y[0] : larger (y[1], y[0]));
                }
            }
            h.needleMax[0] = nmax0;
            h.needleMax[1] = nmax1;
            for (int ch = 0; ch < 2; ++ch)
            {
                h.peakHold[ch] = peakHold[ch];
                h.clipPeak[ch] = clipPeak[ch];
                h.peakMax[ch] = h.peakShown[ch] = peakMax[ch];
                h.valueMax[ch] = h.valueShown[ch] = valueMax[ch];
            }
            h.led[0] = led0;
            h.led[1] = led1;
            h.holdNeedle[0] = hold0;
            h.holdNeedle[1] = hold1;
            gate[0] = gate0;
            gate[1] = gate1;
            if (! b.vuInf)
            {
                h.holdNeedleCounter += run;
                h.peakHoldCounter += run;
            }
            if (! b.clipInf)
                h.clipHoldCounter += run;
            if (! b.readoutInf)
                h.readoutHoldCounter += run;
            i = end;
        }
    }

    // Back into the processor, once per block (with one input channel model 0 ran in place).
    if (! mono)
    {
        both.storeTo (model0, model1);
        model1.lastMode = model1.mode;
    }
    model0.lastMode = model0.mode;

    // The last sample's needle positions: 0 where that sample changed the meter type.
    const bool lastIsFirst = b.numSamples == 1;
    h.position[0] = (lastIsFirst && modeChange0) ? 0.0 : model0.position (model0.level);
    h.position[1] = mono ? h.position[0] : ((lastIsFirst && modeChange1) ? 0.0 : model1.position (model1.level));

    audio.storeTo (p);
    h.template storeTo<dual> (p, b, false);
    if constexpr (kind == Kind::rms)
        rms.storeTo (p);
    for (int ch = 0; ch < 2; ++ch)
    {
        auto& g = p.needleMaxGates[ch];
        g.level = gate[ch];
        g.forNeedleMax = h.needleMax[ch];
        g.lawMode = law;
        g.lawTopOffset = top;
    }
}

template <typename Sample, Kind kind>
void runFastForView (Processor& p, const BlockSetup& b, Sample* ch0, Sample* ch1)
{
    if (b.dual)
        runFast<Sample, kind, true> (p, b, ch0, ch1);
    else
        runFast<Sample, kind, false> (p, b, ch0, ch1);
}

template <typename Sample>
void runBlock (Processor& p, const BlockSetup& b, bool perSampleLaw, Sample* ch0, Sample* ch1)
{
    if (perSampleLaw)
    {
        if (b.dual)
            runReference<Sample, true> (p, b, ch0, ch1);
        else
            runReference<Sample, false> (p, b, ch0, ch1);
        return;
    }

    const auto& model = p.needleModels[0];
    switch (model.mode)
    {
        case meterTypeVU:
            if (model.vuMode == 0)
                return runFastForView<Sample, Kind::vuQarn1> (p, b, ch0, ch1);
            if (model.vuMode == 1)
                return runFastForView<Sample, Kind::vuQarn2> (p, b, ch0, ch1);
            return runFastForView<Sample, Kind::vuIdeal> (p, b, ch0, ch1);
        case meterTypeDIN: return runFastForView<Sample, Kind::din> (p, b, ch0, ch1);
        case meterTypeRMS: return runFastForView<Sample, Kind::rms> (p, b, ch0, ch1);
        default: return runFastForView<Sample, Kind::other> (p, b, ch0, ch1);
    }
}
} // namespace

//==============================================================================
void Processor::prepareToPlay (double newSampleRate, int)
{
    monoInput = getTotalNumInputChannels() == 1;
    if (usableRate (newSampleRate))
        sampleRate = static_cast<float> (newSampleRate);

    if (wrapperType != wrapperType_VST3 && (monoInput || settingOn (Setting::ForceMono)))
        settingParams[Setting::ShowDualMeters]->setValue (0.0f);

    const double coeff = std::exp (std::log (0.01) / (static_cast<double> (sampleRate.load()) * 50.0 * 0.001));
    smoothingCoeffL = coeff;
    smoothingCoeffR = coeff;

    updateBallistics();

    // Room for 4 s of squared samples, more than the longest window of 3 s.
    const double hostRate = usableRate (getSampleRate()) ? getSampleRate() : static_cast<double> (sampleRate.load());
    const auto capacity = static_cast<uint64_t> (std::min (hostRate, maxWindowStoreRate) * 4.0);
    bool replaced = false;
    for (auto& window : rmsWindows)
        replaced = window.setCapacity (capacity) || replaced;
    if (replaced)
    {
        // New storage holds only zeros, so the sums must restart with it.
        for (int ch = 0; ch < 2; ++ch)
        {
            rmsSum[ch] = 0.0;
            rmsWindows[ch].refill();
        }
    }
}

void Processor::updateBallistics() { updateBallisticsFor (meterType.load()); }

void Processor::updateBallisticsFor (int32_t type)
{
    // A host that has not told its rate yet (0) leaves the last known rate in place.
    const double hostRate = getSampleRate();
    if (usableRate (hostRate))
        sampleRate = static_cast<float> (hostRate);
    const double fs = static_cast<double> (sampleRate.load());

    double rise = 300.0, fall = 300.0;
    if (type == meterTypeVU)
    {
        rise = std::nearbyint (setting (Setting::RiseVU));
        fall = std::nearbyint (setting (Setting::FallVU));
    }
    else if (type == meterTypeDIN)
    {
        rise = std::nearbyint (setting (Setting::RiseDIN));
        fall = std::nearbyint (setting (Setting::FallDIN));
    }
    const double overshoot = static_cast<double> (setting (Setting::Overshoot));
    const int vuMode = static_cast<int> (std::lrint (setting (Setting::VUmode)));

    if (fs != followerRate)
    {
        followerRate = fs;
        holdNeedleRelease = timeConstantCoefficient (0.1 * fs);
        oneSecondRelease = timeConstantCoefficient (fs);
    }

    for (int ch = 0; ch < 2; ++ch)
    {
        needleModels[ch].configure (type, rise, fall, fs, overshoot, vuMode);
        holdNeedleFollower[ch].attackCoeff = 0.0;
        holdNeedleFollower[ch].releaseCoeff = holdNeedleRelease;
        ledFollower[ch].attackCoeff = 0.0;
        ledFollower[ch].releaseCoeff = oneSecondRelease;
        auxPeakFollower[ch].attackCoeff = 0.0;
        auxPeakFollower[ch].releaseCoeff = oneSecondRelease;
    }
}

template <typename Sample, bool perSampleLaw>
void Processor::processAudioBlock (juce::AudioBuffer<Sample>& buffer)
{
    // Flush-to-zero for the block; the caller's mode comes back when it ends.
    const juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();

    const bool mono = getTotalNumInputChannels() == 1;
    monoInput = mono;

    const int32_t solo = displaySolo, duo = displayDuo;
    if (duo != lastDisplayDuo || solo != lastDisplaySolo)
    {
        resetHoldNeedle = true;
        for (int ch = 0; ch < 2; ++ch)
        {
            needlePosition[ch] = 0.0;
            needleMax[ch] = 0.0;
            holdNeedlePosition[ch] = 0.0;
            needleModels[ch].reset();
        }
        lastDisplayDuo = duo;
        lastDisplaySolo = solo;
    }

    if (mono)
        settingParams[Setting::ShowDualMeters]->setValue (0.0f);

    const bool dual = settingOn (Setting::ShowDualMeters);
    const bool metersOnly = settingOn (Setting::ShowMetersOnly);
    const bool forceMono = settingOn (Setting::ForceMono);

    BlockSetup b;
    b.numSamples = numSamples;
    b.dual = dual;

    const float clipLevel = setting (Setting::LEDclipLevel);
    b.clipGain = clipLevel <= -100.0f ? 0.0 : static_cast<double> (gainFromDb (clipLevel));

    const float holdRate = sampleRate;
    b.vuHold = holdSamples (holdRate, setting (Setting::VUholdTime));
    b.readoutHold = holdSamples (holdRate, setting (Setting::ReadoutHoldTime));
    b.clipHold = holdSamples (holdRate, setting (Setting::LEDclipHoldTime));

    // Trim gains. With Link on, TrimR follows TrimL through the host-notifying setter, which only
    // acts (and takes the parameter's listener lock) while the two differ.
    const float trimLdB = trimL->get();
    float trimRdB;
    b.gainL = static_cast<double> (gainFromDb (trimLdB));
    b.linkOn = link->get(); // on at a value of 0.5 or more
    if (b.linkOn)
    {
        *trimR = trimLdB;
        b.gainR = b.gainL;
        trimRdB = trimLdB;
    }
    else
    {
        trimRdB = trimR->get();
        b.gainR = static_cast<double> (gainFromDb (trimRdB));
    }
    const float gainMid = gainFromDb (trimMid->get());
    const float gainSide = gainFromDb (trimSide->get());

    b.vuInf = settingOn (Setting::VUholdTimeInf);
    b.clipInf = settingOn (Setting::LEDclipHoldInf);
    b.readoutInf = settingOn (Setting::ReadoutHoldTimeInf);
    const bool rmsAnalog = settingOn (Setting::RMSanalog);
    const int32_t type = meterType;
    b.isRms = type == meterTypeRMS;

    // RMS detector, block part: smoothing times, window length, refill on a change.
    {
        const double fs = usableRate (getSampleRate()) ? getSampleRate() : static_cast<double> (sampleRate.load());
        const float windowMs = setting (Setting::RmsWindow);
        double attackMs = 0.0, releaseMs = 0.0;
        if (rmsAnalog)
        {
            const float twiceNorm = 2.0f * settingParams[Setting::RmsWindow]->getValue();
            const float denominator = 3.0f * (twiceNorm * twiceNorm * twiceNorm) + 2.0f;
            attackMs = 5.0;
            releaseMs = static_cast<double> (windowMs) / static_cast<double> (denominator);
        }
        const auto windowLength = static_cast<uint64_t> (static_cast<double> (windowMs) * 0.001 * fs);
        const double attack = timeConstantCoefficient (fs * attackMs * 0.001);
        const double release = timeConstantCoefficient (fs * releaseMs * 0.001);
        for (auto& smoother : rmsSmoother)
        {
            smoother.attackCoeff = attack;
            smoother.releaseCoeff = release;
        }
        if (windowLength != lastWindowLength || rmsAnalog != lastRmsAnalog)
        {
            for (int ch = 0; ch < 2; ++ch)
            {
                rmsSum[ch] = 0.0;
                rmsWindows[ch].refill();
            }
        }
        lastWindowLength = windowLength;
        lastRmsAnalog = rmsAnalog;
        b.windowLength = windowLength;
    }

    if (type != lastMeterType)
    {
        resetHoldNeedle = true;
        resetReadouts = true;
    }

    updateBallisticsFor (type);

    // Calibration gain, peak-readout scale and the RMS scale's top offset.
    float exponentDb = 0.0f;
    double peakScale = 1.0;
    if (type == meterTypeVU)
    {
        exponentDb = setting (Setting::CalVU);
    }
    else if (type == meterTypeDIN)
    {
        exponentDb = setting (Setting::CalDIN) + 9.1f;
    }
    else if (type == meterTypeRMS)
    {
        struct Compensation { float exponentDb, peakScaleDb; int32_t topOffset; };
        static constexpr Compensation compensations[] = {
            { 0.0f, 0.0f, 7 }, { -3.0f, 0.0f, 7 }, { -15.0f, 12.0f, 15 }, { -17.0f, 14.0f, 17 }, { -23.0f, 20.0f, 23 }
        };
        const auto index = std::clamp (std::lrint (setting (Setting::RmsOffset)), 0L, 4L);
        const auto& c = compensations[index];
        exponentDb = c.exponentDb;
        if (c.peakScaleDb != 0.0f)
            peakScale = static_cast<double> (gainFromDb (c.peakScaleDb));
        for (auto& model : needleModels)
            model.rmsTopOffset = c.topOffset;
    }
    b.calibration = static_cast<double> (gainFromDb (-exponentDb));
    b.peakScale = peakScale;

    // Mid/side trims on the whole block, unsmoothed, only when one of them does something.
    b.trimsActive = ! (globalSettings->disableParamsIfHiddenOnGUI && metersOnly);
    const bool stereoBuffer = numChannels >= 2;
    if (b.trimsActive && ! mono && stereoBuffer && (gainMid != 1.0f || gainSide != 1.0f))
    {
        auto* l = buffer.getWritePointer (0);
        auto* r = buffer.getWritePointer (1);
        const auto gm = static_cast<Sample> (gainMid), gs = static_cast<Sample> (gainSide);
        const auto half = static_cast<Sample> (0.5);
        for (int i = 0; i < numSamples; ++i)
        {
            const Sample m = (l[i] + r[i]) * half;
            const Sample s = (l[i] - r[i]) * half;
            l[i] = gm * m + gs * s;
            r[i] = gm * m - gs * s;
        }
    }

    // A stereo bus handed a one-channel buffer is metered like a mono input for this block.
    b.mono = mono || ! stereoBuffer;
    b.trimLOn = trimLdB != 0.0f;
    b.trimROn = trimRdB != 0.0f;
    b.forceMono = forceMono;

    const int32_t soloMode = (solo == displaySoloLR || solo == displaySoloMS) ? solo : displaySoloMono;
    if (b.mono)
        b.source = NeedleSource::left;
    else if (! dual)
        b.source = (forceMono || soloMode == displaySoloMono) ? NeedleSource::mid
                   : soloMode == displaySoloLR                 ? NeedleSource::leftRight
                                                               : NeedleSource::midSide;
    else
        b.source = duo == displayDuoMS ? NeedleSource::midSide : NeedleSource::leftRight;
    b.valueFromFirstModel = soloMode == displaySoloMono || b.mono;

    // Requests are taken whole (exchange) by the block's first sample; an empty block leaves them.
    if (numSamples > 0 && numChannels > 0)
    {
        b.resetHold = resetHoldNeedle.exchange (false);
        b.resetClip = resetClipLed.exchange (false);
        b.resetReadout = resetReadouts.exchange (false);

        auto* ch0 = buffer.getWritePointer (0);
        auto* ch1 = b.mono ? ch0 : buffer.getWritePointer (1);
        runBlock<Sample> (*this, b, perSampleLaw, ch0, ch1);
    }

    lastMeterType = type;
}

void Processor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudioBlock<float, false> (buffer);
}

void Processor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    processAudioBlock<double, false> (buffer);
}

void Processor::processBlockPerSampleLaw (juce::AudioBuffer<float>& buffer)
{
    processAudioBlock<float, true> (buffer);
}

void Processor::processBlockPerSampleLaw (juce::AudioBuffer<double>& buffer)
{
    processAudioBlock<double, true> (buffer);
}
