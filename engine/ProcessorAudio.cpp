#include "engine/Processor.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
// rounding in the law (a few ulps, single precision for DIN) can never hide a new maximum.
constexpr double gateMargin = 1.0 / 16384.0;

int32_t holdSamples (float sampleRate, float seconds) noexcept
{
    const float samples = sampleRate * seconds;
    if (! (samples > 0.0f))
        return 0;
    return samples < 2.0e9f ? static_cast<int32_t> (samples) : 2000000000;
}

bool usableRate (double rate) noexcept { return rate > 0.0 && rate <= 1.0e8; }

double timeConstantCoefficient (double seconds) noexcept
{
    return seconds > 0.0 ? std::exp (-1.0 / seconds) : 0.0;
}

double larger (double x, double y) noexcept { return x > y ? x : y; }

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

// A cookbook biquad's coefficients and state as plain locals for the inner loop.
struct Biquad
{
    double b0, b1, b2, a1, a2, x1, x2, y1, y2;

    explicit Biquad (const LowPassStage& s) noexcept
        : b0 (s.b0), b1 (s.b1), b2 (s.b2), a1 (s.a1), a2 (s.a2), x1 (s.state[0].x1), x2 (s.state[0].x2),
          y1 (s.state[0].y1), y2 (s.state[0].y2)
    {
    }

    double run (double x) noexcept
    {
        const double y = b1 * x1 + b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    void storeTo (LowPassStage& s) const noexcept
    {
        auto& st = s.state[0];
        st.x0 = x1;
        st.x1 = x1;
        st.x2 = x2;
        st.y0 = y1;
        st.y1 = y1;
        st.y2 = y2;
    }
};

double follow (double state, double input, double attack, double release) noexcept
{
    return (state - input) * (input > state ? attack : release) + input;
}

// The ballistics of one needle model, held in locals; the same arithmetic as VuNeedleModel::advance.
template <Kind kind>
struct Ballistics;

template <>
struct Ballistics<Kind::vuQarn1>
{
    Biquad s0, s1;
    double f1, f2, ca1, cr1, ca2, cr2, direct, over, level;
    explicit Ballistics (const VuNeedleModel& m) noexcept
        : s0 (m.stage0), s1 (m.stage1), f1 (m.follower1), f2 (m.follower2), ca1 (m.attackCoeff1),
          cr1 (m.releaseCoeff1), ca2 (m.attackCoeff2), cr2 (m.releaseCoeff2), direct (m.directMix),
          over (m.overshootMix), level (m.level)
    {
    }
    double advance (double a) noexcept
    {
        const double y1 = s0.run (a);
        const double y2 = s1.run (a);
        f1 = follow (f1, y1, ca1, cr1);
        f2 = follow (f2, y2, ca2, cr2);
        return level = f1 * direct + f2 * over;
    }
    void storeTo (VuNeedleModel& m) const noexcept
    {
        s0.storeTo (m.stage0);
        s1.storeTo (m.stage1);
        m.follower1 = f1;
        m.follower2 = f2;
        m.level = level;
    }
};

template <>
struct Ballistics<Kind::vuQarn2>
{
    Biquad s0;
    double f1, ca1, cr1, level;
    explicit Ballistics (const VuNeedleModel& m) noexcept
        : s0 (m.stage0), f1 (m.follower1), ca1 (m.attackCoeff1), cr1 (m.releaseCoeff1), level (m.level)
    {
    }
    double advance (double a) noexcept
    {
        f1 = follow (f1, s0.run (a), ca1, cr1);
        return level = f1;
    }
    void storeTo (VuNeedleModel& m) const noexcept
    {
        s0.storeTo (m.stage0);
        m.follower1 = f1;
        m.level = level;
    }
};

template <>
struct Ballistics<Kind::vuIdeal>
{
    Biquad s0;
    double level;
    explicit Ballistics (const VuNeedleModel& m) noexcept : s0 (m.stage0), level (m.level) {}
    double advance (double a) noexcept { return level = s0.run (a); }
    void storeTo (VuNeedleModel& m) const noexcept
    {
        s0.storeTo (m.stage0);
        m.level = level;
    }
};

template <>
struct Ballistics<Kind::din>
{
    Biquad s2;
    double ca, cr, level;
    explicit Ballistics (const VuNeedleModel& m) noexcept
        : s2 (m.stage2), ca (m.dinAttackCoeff), cr (m.dinReleaseCoeff), level (m.level)
    {
    }
    double advance (double a) noexcept { return level = follow (level, s2.run (a), ca, cr); }
    void storeTo (VuNeedleModel& m) const noexcept
    {
        s2.storeTo (m.stage2);
        m.level = level;
    }
};

template <Kind kind>
struct PassThroughBallistics
{
    double level;
    explicit PassThroughBallistics (const VuNeedleModel& m) noexcept : level (m.level) {}
    double advance (double a) noexcept { return level = a; }
    void storeTo (VuNeedleModel& m) const noexcept { m.level = level; }
};

template <>
struct Ballistics<Kind::rms> : PassThroughBallistics<Kind::rms>
{
    using PassThroughBallistics::PassThroughBallistics;
};

template <>
struct Ballistics<Kind::other> : PassThroughBallistics<Kind::other>
{
    using PassThroughBallistics::PassThroughBallistics;
};

// The needle position a level gives is monotonic in this key (DIN and RMS laws use |level|).
template <Kind kind>
double lawKey (double level) noexcept
{
    if constexpr (kind == Kind::vuQarn1 || kind == Kind::vuQarn2 || kind == Kind::vuIdeal)
        return level;
    else
        return std::abs (level);
}

//==============================================================================
// One channel of the RMS detector, held in locals for the inner loop.
struct RmsChannel
{
    double* values;
    size_t capacity, writePos, readPos;
    uint64_t written, length;
    double lengthAsDouble, sum;
    PeakFollower smoother;

    RmsChannel (RmsWindowState& w, double runningSum, const PeakFollower& s, uint64_t windowLength) noexcept
        : values (w.data()), capacity (static_cast<size_t> (w.capacity())), writePos (w.writePos), readPos (0),
          written (w.writtenSinceRefill), length (w.usableLength (windowLength)),
          lengthAsDouble (static_cast<double> (length)), sum (runningSum), smoother (s)
    {
        if (length > 0)
        {
            const auto back = static_cast<size_t> (length);
            readPos = writePos >= back ? writePos - back : writePos + capacity - back;
        }
    }

    double run (double s) noexcept
    {
        double rms = 0.0;
        if (length > 0)
        {
            const double q = s * s;
            double old = 0.0;
            if (written >= length)
                old = values[readPos];
            else
                ++written;
            values[writePos] = q;
            if (++writePos == capacity)
                writePos = 0;
            if (++readPos == capacity)
                readPos = 0;
            sum = q + sum - old;
            rms = std::sqrt (larger (sum / lengthAsDouble, 0.0));
        }
        return smoother.step (rms);
    }

    void storeTo (RmsWindowState& w, double& runningSum, PeakFollower& s) const noexcept
    {
        if (length > 0)
        {
            w.writePos = writePos;
            w.writtenSinceRefill = written;
        }
        runningSum = sum;
        s = smoother;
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

// Running maxima of one sample's update that the block keeps in locals.
struct HeldResults
{
    double needleMax[2], peakHold[2], clipPeak[2], valueMax[2], peakMax[2], valueShown[2], peakShown[2];
    int32_t holdNeedleCounter, peakHoldCounter, clipHoldCounter, readoutHoldCounter;
};

template <typename Sample, Kind kind, bool dual, bool perSampleLaw>
void runSamples (Processor& p, const BlockSetup& b, Sample* ch0, Sample* ch1)
{
    using Kernel = Ballistics<kind>;
    auto& model0 = p.needleModels[0];
    auto& model1 = p.needleModels[1];

    // The straightforward form runs the models themselves; the fast form keeps their state in locals
    // and only evaluates the scale law where it can matter.
    VuNeedleModel reference0 = model0, reference1 = model1;
    Kernel k0 (model0), k1 (model1);
    bool modeChange0 = model0.mode != model0.lastMode;
    bool modeChange1 = ! b.mono && model1.mode != model1.lastMode;
    const bool firstSampleChangesMode0 = modeChange0, firstSampleChangesMode1 = modeChange1;

    double gate[2];
    for (int ch = 0; ch < 2; ++ch)
    {
        auto& g = p.needleMaxGates[ch];
        const bool valid = g.forNeedleMax == p.needleMax[ch] && g.lawMode == model0.mode
                           && g.lawTopOffset == model0.rmsTopOffset;
        gate[ch] = (valid && ! perSampleLaw) ? g.level : noGate;
    }

    HeldResults h {};
    for (int ch = 0; ch < 2; ++ch)
    {
        h.needleMax[ch] = p.needleMax[ch];
        h.peakHold[ch] = p.peakHold[ch];
        h.clipPeak[ch] = p.clipPeak[ch];
        h.valueMax[ch] = p.valueReadoutMax[ch];
        h.peakMax[ch] = p.peakReadoutMax[ch];
        h.valueShown[ch] = p.valueReadout[ch];
        h.peakShown[ch] = p.peakReadout[ch];
    }
    h.holdNeedleCounter = p.holdNeedleCounter;
    h.peakHoldCounter = p.peakHoldCounter;
    h.clipHoldCounter = p.clipHoldCounter;
    h.readoutHoldCounter = p.readoutHoldCounter;

    PeakFollower led[2] = { p.ledFollower[0], p.ledFollower[1] };
    PeakFollower holdNeedle[2] = { p.holdNeedleFollower[0], p.holdNeedleFollower[1] };
    PeakFollower auxPeak[2] = { p.auxPeakFollower[0], p.auxPeakFollower[1] };
    RmsChannel rms0 (p.rmsWindows[0], p.rmsSum[0], p.rmsSmoother[0], b.windowLength);
    RmsChannel rms1 (p.rmsWindows[1], p.rmsSum[1], p.rmsSmoother[1], b.windowLength);

    double smoothedL = p.smoothedGainL, smoothedR = p.smoothedGainR;
    const double coeffL = p.smoothingCoeffL, coeffR = p.smoothingCoeffR;
    const double gainL = b.gainL, gainR = b.gainR, cal = b.calibration, peakScale = b.peakScale;

    bool resetHold = b.resetHold, resetClip = b.resetClip, resetReadout = b.resetReadout;
    double position[2] = { p.needlePosition[0], p.needlePosition[1] };

    for (int i = 0; i < b.numSamples; ++i)
    {
        // Audio: trims with the smoothed gains, then the output (summed to mono with ForceMono).
        double left = static_cast<double> (ch0[i]);
        double right = b.mono ? left : static_cast<double> (ch1[i]);
        smoothedL = (smoothedL - gainL) * coeffL + gainL;
        smoothedR = (smoothedR - gainR) * coeffR + gainR;
        if (b.trimsActive)
        {
            if (b.trimLOn)
                left = left * smoothedL;
            if constexpr (dual)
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

        double s0, s1;
        switch (b.source)
        {
            case NeedleSource::left: s0 = s1 = left; break;
            case NeedleSource::mid: s0 = s1 = mid; break;
            case NeedleSource::midSide: s0 = mid; s1 = side; break;
            case NeedleSource::leftRight:
            default: s0 = left; s1 = right; break;
        }
        const MeterSample m0 (s0), m1 (s1);
        const double a0 = m0.magnitude, a1 = m1.magnitude;

        // Needle inputs: the RMS detector's output for the RMS meter, else the signals themselves.
        double in0 = m0.value, in1 = m1.value;
        if constexpr (kind == Kind::rms)
        {
            in0 = rms0.run (m0.value);
            in1 = rms1.run (m1.value);
            auxPeak[0].step (a0);
            auxPeak[1].step (a1);
        }

        // Needles and their maxima.
        double y0, y1;
        if constexpr (perSampleLaw)
        {
            position[0] = reference0.process (cal * in0);
            y0 = reference0.level;
            if (b.mono)
            {
                position[1] = position[0];
                y1 = y0;
            }
            else
            {
                position[1] = reference1.process (cal * in1);
                y1 = reference1.level;
            }
            p.needlePosition[0] = position[0];
            p.needlePosition[1] = position[1];
        }
        else
        {
            y0 = k0.advance (std::abs (cal * in0));
            y1 = b.mono ? y0 : k1.advance (std::abs (cal * in1));
        }

        // A needle that has just changed meter type shows 0 for one sample and restarts its level.
        bool skipMax0 = false, skipMax1 = false;
        if constexpr (! perSampleLaw)
        {
            if (modeChange0 || modeChange1)
            {
                if (modeChange0)
                {
                    k0.level = 0.0;
                    y0 = 0.0;
                    skipMax0 = true;
                    modeChange0 = false;
                    if (b.mono)
                    {
                        y1 = 0.0;
                        skipMax1 = true;
                    }
                }
                if (modeChange1)
                {
                    k1.level = 0.0;
                    y1 = 0.0;
                    skipMax1 = true;
                    modeChange1 = false;
                }
            }
        }

        auto raiseNeedleMax = [&] (int ch, double level, bool skip, const VuNeedleModel& law) {
            if constexpr (perSampleLaw)
            {
                juce::ignoreUnused (level, skip, law);
                h.needleMax[ch] = larger (position[ch], h.needleMax[ch]);
            }
            else
            {
                if (skip)
                    return;
                const double key = lawKey<kind> (level);
                if (key > gate[ch])
                {
                    h.needleMax[ch] = larger (law.position (level), h.needleMax[ch]);
                    gate[ch] = larger (gate[ch], key - std::abs (key) * gateMargin);
                }
            }
        };

        // Hold needle and peak hold (both views, both channels).
        if (b.vuInf)
        {
            if (resetHold)
            {
                h.needleMax[0] = h.needleMax[1] = 0.0;
                gate[0] = gate[1] = noGate;
                h.peakHold[0] = a0;
                h.peakHold[1] = a1;
            }
            else
            {
                raiseNeedleMax (0, y0, skipMax0, model0);
                raiseNeedleMax (1, y1, skipMax1, model0);
                h.peakHold[0] = larger (a0, h.peakHold[0]);
                h.peakHold[1] = larger (a1, h.peakHold[1]);
            }
        }
        else
        {
            if (h.holdNeedleCounter >= b.vuHold || resetHold)
            {
                h.needleMax[0] = h.needleMax[1] = 0.0;
                gate[0] = gate[1] = noGate;
                h.holdNeedleCounter = 0;
            }
            else
            {
                raiseNeedleMax (0, y0, skipMax0, model0);
                raiseNeedleMax (1, y1, skipMax1, model0);
                ++h.holdNeedleCounter;
            }
            if (h.peakHoldCounter >= b.vuHold || resetHold)
            {
                h.peakHold[0] = a0;
                h.peakHold[1] = a1;
                h.peakHoldCounter = 0;
            }
            else
            {
                h.peakHold[0] = larger (a0, h.peakHold[0]);
                h.peakHold[1] = larger (a1, h.peakHold[1]);
                ++h.peakHoldCounter;
            }
        }
        resetHold = false;

        // LED, clip and readouts: per channel in the dual view, on index 0 in the single view.
        constexpr int channels = dual ? 2 : 1;
        double ledInput[2], clipInput[2], peakInput[2], valueInput[2];
        if constexpr (dual)
        {
            ledInput[0] = a0;
            ledInput[1] = a1;
            clipInput[0] = m0.clipMagnitude;
            clipInput[1] = m1.clipMagnitude;
            peakInput[0] = peakScale * a0;
            peakInput[1] = peakScale * a1;
            valueInput[0] = y0;
            valueInput[1] = y1;
            holdNeedle[0].step (std::abs (h.needleMax[0]));
            holdNeedle[1].step (std::abs (h.needleMax[1]));
        }
        else
        {
            ledInput[0] = larger (a0, a1);
            clipInput[0] = larger (m0.clipMagnitude, m1.clipMagnitude);
            peakInput[0] = larger (peakScale * a0, peakScale * a1);
            valueInput[0] = b.valueFromFirstModel ? y0 : larger (y1, y0);
            holdNeedle[0].step (std::abs (larger (h.needleMax[1], h.needleMax[0])));
        }
        for (int ch = 0; ch < channels; ++ch)
            led[ch].step (ledInput[ch]);

        const bool restartClip = resetClip || (! b.clipInf && h.clipHoldCounter >= b.clipHold);
        if (restartClip)
        {
            for (int ch = 0; ch < channels; ++ch)
                h.clipPeak[ch] = clipInput[ch];
            if (! b.clipInf)
                h.clipHoldCounter = 0;
            resetClip = false;
        }
        else
        {
            for (int ch = 0; ch < channels; ++ch)
                h.clipPeak[ch] = larger (clipInput[ch], h.clipPeak[ch]);
            if (! b.clipInf)
                ++h.clipHoldCounter;
        }

        const bool restartReadout = resetReadout || (! b.readoutInf && h.readoutHoldCounter >= b.readoutHold);
        if (restartReadout)
        {
            for (int ch = 0; ch < channels; ++ch)
            {
                h.valueMax[ch] = 0.0;
                h.peakMax[ch] = 0.0;
                if (b.readoutInf)
                {
                    h.valueShown[ch] = 0.0;
                    h.peakShown[ch] = 0.0;
                }
            }
            if (! b.readoutInf)
                h.readoutHoldCounter = 0;
            resetReadout = false;
        }
        else
        {
            for (int ch = 0; ch < channels; ++ch)
            {
                h.peakMax[ch] = larger (h.peakMax[ch], peakInput[ch]);
                h.peakShown[ch] = h.peakMax[ch];
                h.valueMax[ch] = larger (h.valueMax[ch], valueInput[ch]);
                h.valueShown[ch] = h.valueMax[ch];
            }
            if (! b.readoutInf)
                ++h.readoutHoldCounter;
        }
    }

    // Back into the processor: the models, the detector and the results, once per block.
    if constexpr (perSampleLaw)
    {
        model0 = reference0;
        if (! b.mono)
            model1 = reference1;
    }
    else
    {
        k0.storeTo (model0);
        model0.lastMode = model0.mode;
        if (! b.mono)
        {
            k1.storeTo (model1);
            model1.lastMode = model1.mode;
        }
        // The last sample's needle positions: 0 where that sample changed the meter type.
        const bool lastIsFirst = b.numSamples == 1;
        position[0] = (lastIsFirst && firstSampleChangesMode0) ? 0.0 : model0.position (k0.level);
        if (b.mono)
            position[1] = position[0];
        else
            position[1] = (lastIsFirst && firstSampleChangesMode1) ? 0.0 : model1.position (k1.level);
    }

    p.needlePosition[0] = position[0];
    p.needlePosition[1] = position[1];
    for (int ch = 0; ch < 2; ++ch)
    {
        p.needleMax[ch] = h.needleMax[ch];
        p.peakHold[ch] = h.peakHold[ch];
        auto& g = p.needleMaxGates[ch];
        g.level = gate[ch];
        g.forNeedleMax = h.needleMax[ch];
        g.lawMode = model0.mode;
        g.lawTopOffset = model0.rmsTopOffset;
    }
    p.holdNeedleCounter = h.holdNeedleCounter;
    p.peakHoldCounter = h.peakHoldCounter;
    p.clipHoldCounter = h.clipHoldCounter;
    p.readoutHoldCounter = h.readoutHoldCounter;

    constexpr int channels = dual ? 2 : 1;
    for (int ch = 0; ch < channels; ++ch)
    {
        p.ledFollower[ch] = led[ch];
        p.ledLevel[ch] = led[ch].value;
        p.holdNeedleFollower[ch] = holdNeedle[ch];
        p.holdNeedlePosition[ch] = holdNeedle[ch].value;
        p.clipPeak[ch] = h.clipPeak[ch];
        p.clipLed[ch] = h.clipPeak[ch] > b.clipGain;
        p.valueReadoutMax[ch] = h.valueMax[ch];
        p.valueReadout[ch] = h.valueShown[ch];
        p.peakReadoutMax[ch] = h.peakMax[ch];
        p.peakReadout[ch] = h.peakShown[ch];
    }

    if constexpr (kind == Kind::rms)
    {
        rms0.storeTo (p.rmsWindows[0], p.rmsSum[0], p.rmsSmoother[0]);
        rms1.storeTo (p.rmsWindows[1], p.rmsSum[1], p.rmsSmoother[1]);
        for (int ch = 0; ch < 2; ++ch)
        {
            p.auxPeakFollower[ch] = auxPeak[ch];
            p.auxPeak[ch] = auxPeak[ch].value;
        }
    }
    p.smoothedGainL = smoothedL;
    p.smoothedGainR = smoothedR;
}

template <typename Sample, Kind kind, bool perSampleLaw>
void runForView (Processor& p, const BlockSetup& b, bool dual, Sample* ch0, Sample* ch1)
{
    if (dual)
        runSamples<Sample, kind, true, perSampleLaw> (p, b, ch0, ch1);
    else
        runSamples<Sample, kind, false, perSampleLaw> (p, b, ch0, ch1);
}

template <typename Sample, bool perSampleLaw>
void runForKind (Processor& p, const BlockSetup& b, bool dual, Sample* ch0, Sample* ch1)
{
    const auto& model = p.needleModels[0];
    switch (model.mode)
    {
        case meterTypeVU:
            if (model.vuMode == 0)
                return runForView<Sample, Kind::vuQarn1, perSampleLaw> (p, b, dual, ch0, ch1);
            if (model.vuMode == 1)
                return runForView<Sample, Kind::vuQarn2, perSampleLaw> (p, b, dual, ch0, ch1);
            return runForView<Sample, Kind::vuIdeal, perSampleLaw> (p, b, dual, ch0, ch1);
        case meterTypeDIN: return runForView<Sample, Kind::din, perSampleLaw> (p, b, dual, ch0, ch1);
        case meterTypeRMS: return runForView<Sample, Kind::rms, perSampleLaw> (p, b, dual, ch0, ch1);
        default: return runForView<Sample, Kind::other, perSampleLaw> (p, b, dual, ch0, ch1);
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
        runForKind<Sample, perSampleLaw> (*this, b, dual, ch0, ch1);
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
