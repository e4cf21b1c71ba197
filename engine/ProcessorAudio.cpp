#include "engine/Processor.h"

#include "engine/AudioStep.h"
#include "engine/BlockSetup.h"
#include "engine/HeldResults.h"
#include "engine/HostParameters.h"
#include "engine/Lanes.h"
#include "engine/MeterSample.h"
#include "engine/Nepers.h"
#include "engine/NeedleBallistics.h"
#include "engine/RmsDetector.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

// The meter engine's audio block: trims on the passing audio, needle ballistics, RMS detector and
// the held results (hold needle, peak hold, clip LED, readouts) that the GUI polls.

using namespace MeterEngine;

namespace
{
// A trim or calibration gain, worked out in single precision: e^(dB * ln(10)/20).
float gainFromDb (float db) noexcept
{
    return std::exp (db * Nepers::perDbF);
}

// The window of the RMS meter may hold 4 s; rates beyond this do not get a longer store.
constexpr double maxWindowStoreRate = 768000.0;

constexpr double noGate = -1.0e308;

template <NeedleSource source>
constexpr std::integral_constant<NeedleSource, source> sourceConstant {};

// Calls f with two runtime flags as compile-time constants, so that each combination gets a loop
// of its own.
template <typename F>
void withConstants (F&& f, bool first, bool second)
{
    using On = std::true_type;
    using Off = std::false_type;
    if (first)
        second ? f (On {}, On {}) : f (On {}, Off {});
    else
        second ? f (Off {}, On {}) : f (Off {}, Off {});
}

int32_t holdSamples (float sampleRate, float seconds) noexcept
{
    const float samples = sampleRate * seconds;
    if (! (samples > 0.0f))
        return 0;
    return samples < 2.0e9f ? static_cast<int32_t> (samples) : 2000000000;
}

bool usableRate (double rate) noexcept
{
    return rate > 0.0 && rate <= 1.0e8;
}

double timeConstantCoefficient (double samples) noexcept
{
    return samples > 0.0 ? std::exp (-1.0 / samples) : 0.0;
}

RmsChannelState rmsChannel (Processor& p, int ch) noexcept
{
    return { &p.rmsWindows[ch], &p.rmsSum[ch], &p.rmsSmoother[ch], &p.auxPeakFollower[ch] };
}

HeldResults heldResultsOf (const Processor& p) noexcept
{
    HeldResults h;
    for (int ch = 0; ch < 2; ++ch)
    {
        h.needleMax[ch] = p.needleMax[ch];
        h.peakHold[ch] = p.peakHold[ch];
        h.clipPeak[ch] = p.clipPeak[ch];
        h.valueMax[ch] = p.valueReadoutMax[ch];
        h.peakMax[ch] = p.peakReadoutMax[ch];
        h.valueShown[ch] = p.valueReadout[ch];
        h.peakShown[ch] = p.peakReadout[ch];
        h.led.value[ch] = p.ledFollower[ch].value;
        h.led.attack[ch] = p.ledFollower[ch].attackCoeff;
        h.led.release[ch] = p.ledFollower[ch].releaseCoeff;
        h.holdNeedle.value[ch] = p.holdNeedleFollower[ch].value;
        h.holdNeedle.attack[ch] = p.holdNeedleFollower[ch].attackCoeff;
        h.holdNeedle.release[ch] = p.holdNeedleFollower[ch].releaseCoeff;
    }
    h.holdNeedleCounter = p.holdNeedleCounter;
    h.peakHoldCounter = p.peakHoldCounter;
    h.clipHoldCounter = p.clipHoldCounter;
    h.readoutHoldCounter = p.readoutHoldCounter;
    return h;
}

// Back into the processor; the single view writes the LED, clip and readout results of index 0 only.
template <bool dual>
void store (const HeldResults& h, Processor& p, const BlockSetup& b) noexcept
{
    for (int ch = 0; ch < 2; ++ch)
    {
        p.needleMax[ch] = h.needleMax[ch];
        p.peakHold[ch] = h.peakHold[ch];
    }
    p.holdNeedleCounter = h.holdNeedleCounter;
    p.peakHoldCounter = h.peakHoldCounter;
    p.clipHoldCounter = h.clipHoldCounter;
    p.readoutHoldCounter = h.readoutHoldCounter;

    for (int ch = 0; ch < (dual ? 2 : 1); ++ch)
    {
        p.ledFollower[ch].value = h.led.value[ch];
        p.ledLevel[ch] = h.led.value[ch];
        p.holdNeedleFollower[ch].value = h.holdNeedle.value[ch];
        p.holdNeedlePosition[ch] = h.holdNeedle.value[ch];
        p.clipPeak[ch] = h.clipPeak[ch];
        p.clipLed[ch] = h.clipPeak[ch] > b.clipGain;
        p.valueReadoutMax[ch] = h.valueMax[ch];
        p.valueReadout[ch] = h.valueShown[ch];
        p.peakReadoutMax[ch] = h.peakMax[ch];
        p.peakReadout[ch] = h.peakShown[ch];
    }
}

// The audio and needle signals of one chunk of len samples: v the signals, a their magnitudes.
// Returns false if a signal is huge or not finite. Once the trim smoothing has settled it is
// skipped: it cannot move. One loop for each combination, compiled once for each sample type.
template <typename Sample>
bool audioChunk (AudioStep<Sample>& audio, const BlockSetup& b, Sample* in0, Sample* in1, int len, Pair* v,
                 Pair* a) noexcept
{
    PairMask inRange = { -1, -1 };
    auto pass = [&] (auto smoothing, auto untouched, auto source)
    {
        const Pair limit = both (maxMeterMagnitude);
        for (int i = 0; i < len; ++i)
        {
            v[i] = audio.template signals<smoothing(), untouched(), source()> (in0, in1, i);
            a[i] = magnitude (v[i]);
            inRange &= a[i] <= limit;
        }
    };
    withConstants (
        [&] (auto smoothing, auto untouched)
        {
            switch (b.source)
            {
                case NeedleSource::left: return pass (smoothing, untouched, sourceConstant<NeedleSource::left>);
                case NeedleSource::mid: return pass (smoothing, untouched, sourceConstant<NeedleSource::mid>);
                case NeedleSource::midSide: return pass (smoothing, untouched, sourceConstant<NeedleSource::midSide>);
                case NeedleSource::leftRight:
                default: return pass (smoothing, untouched, sourceConstant<NeedleSource::leftRight>);
            }
        },
        ! audio.settled(), b.audioUntouched);
    return (inRange[0] & inRange[1]) != 0;
}

//==============================================================================
// The straightforward form: every sample runs the needle models and the scale laws in full.
template <typename Sample, bool dual>
void runReference (Processor& p, const BlockSetup& b, ResetRequests requests, Sample* ch0, Sample* ch1)
{
    VuNeedleModel model0 = p.needleModels[0], model1 = p.needleModels[1];
    AudioStep<Sample> audio (p, b);
    HeldResults h = heldResultsOf (p);
    RmsDetector<double> rms0 (rmsChannel (p, 0), rmsChannel (p, 0), b.windowLength);
    RmsDetector<double> rms1 (rmsChannel (p, 1), rmsChannel (p, 1), b.windowLength);
    double position[2] = { p.needlePosition[0], p.needlePosition[1] };

    for (int i = 0; i < b.numSamples; ++i)
    {
        const Pair s = audio.template signals<true> (ch0, ch1, i);
        const MeterSample m0 (s[0]), m1 (s[1]);

        double in0 = m0.value, in1 = m1.value;
        if (b.isRms)
        {
            in0 = rms0.run (m0.value, m0.magnitude);
            in1 = rms1.run (m1.value, m1.magnitude);
        }

        position[0] = model0.process (b.calibration * in0);
        position[1] = b.mono ? position[0] : model1.process (b.calibration * in1);
        const double y0 = model0.level, y1 = b.mono ? y0 : model1.level;

        h.template step<dual, true> (
            b, requests, Pair { m0.magnitude, m1.magnitude }, Pair { m0.clipMagnitude, m1.clipMagnitude },
            Pair { y0, y1 },
            [&] {
                h.needleMax = larger (Pair { position[0], position[1] }, h.needleMax);
            },
            [] {});
    }

    p.needleModels[0] = model0;
    if (! b.mono)
        p.needleModels[1] = model1;
    audio.storeTo (p);
    store<dual> (h, p, b);
    for (int ch = 0; ch < 2; ++ch)
        p.needlePosition[ch] = position[ch];
    if (b.isRms)
    {
        rms0.store();
        rms1.store();
        for (int ch = 0; ch < 2; ++ch)
            p.auxPeak[ch] = p.auxPeakFollower[ch].value;
    }
    for (auto& gate : p.needleMaxGates)
        gate = {};
}

//==============================================================================
// The block as it runs: in chunks, pass by pass (audio, then RMS detector, needle ballistics and
// results together), so that each pass keeps its state in registers. The scale law is only
// evaluated where a level can raise needleMax, and the results take the restart checks only at the
// samples where something can restart.
constexpr int chunkSize = 128;

// V: a double with one input channel (only needle model 0 runs), a Pair for both needles.
// windowFirst (RMS meter whose smoother passes its input through): the RMS detector's window runs
// first for a whole chunk, and RMS values are worked out only where the results look at them.
template <typename Sample, Kind kind, bool dual, typename V, bool windowFirst>
void runFast (Processor& p, const BlockSetup& setup, ResetRequests requests, Sample* ch0, Sample* ch1)
{
    // Levels left out of a stretch need no needle state of their own: the level is the input.
    static_assert (! windowFirst || std::is_base_of_v<PassThroughBallistics<V>, NeedleBallistics<kind, V>>);
    // A copy of its own: no store in the loops can reach it, so its flags can be hoisted out of them.
    const BlockSetup b = setup;
    constexpr bool mono = laneCount<V> == 1;
    auto& model0 = p.needleModels[0];
    auto& model1 = p.needleModels[1];
    NeedleBallistics<kind, V> needles (model0, mono ? model0 : model1);
    const bool modeChange0 = model0.mode != model0.lastMode;
    const bool modeChange1 = ! mono && model1.mode != model1.lastMode;

    AudioStep<Sample> audio (p, b);
    HeldResults h = heldResultsOf (p);
    RmsDetector<Pair> rms (rmsChannel (p, 0), rmsChannel (p, 1), b.windowLength);

    Pair gate;
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto& g = p.needleMaxGates[ch];
        const bool valid =
            g.forNeedleMax == p.needleMax[ch] && g.lawMode == model0.mode && g.lawTopOffset == model0.rmsTopOffset;
        gate[ch] = valid ? g.level : noGate;
    }
    const int32_t law = model0.mode, top = model0.rmsTopOffset;
    // needleMax takes the position of a level only where the level's key passes the gate.
    auto raiseLane = [law, top] (Pair& needleMax, Pair& gates, int ch, double level)
    {
        const double key = lawKey<kind> (level);
        if (key > gates[ch])
        {
            needleMax[ch] = larger (VuNeedleModel::positionFor (law, top, level), needleMax[ch]);
            gates[ch] = larger (gates[ch], gateBelow<kind> (key));
        }
    };
    auto raiseGated = [&raiseLane] (Pair& needleMax, Pair& gates, Pair level)
    {
        if (__builtin_expect (anyLane (lawKey<kind> (level) > gates), 0))
        {
            raiseLane (needleMax, gates, 0, level[0]);
            raiseLane (needleMax, gates, 1, level[1]);
        }
    };

    const Pair cal = { b.calibration, b.calibration };

    // Per chunk: needle signals, their magnitudes and the magnitudes the clip LED sees.
    Pair v[chunkSize], a[chunkSize], c[chunkSize];

    for (int start = 0; start < b.numSamples; start += chunkSize)
    {
        const int len = std::min (chunkSize, b.numSamples - start);
        Sample* const in0 = ch0 + start;
        Sample* const in1 = ch1 + start;

        const bool anyHuge = ! audioChunk (audio, b, in0, in1, len, v, a);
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

        // The RMS window's sums at the chunk's samples.
        Pair sums[windowFirst ? chunkSize : 1];

        // Needle ballistics from the calibrated signal: with one input channel only needle 0's.
        auto ballistics = [&cal] (NeedleBallistics<kind, V>& n, Pair input) -> Pair
        {
            if constexpr (mono)
            {
                const double level = n.advance (std::abs (cal[0] * input[0]));
                return Pair { level, level };
            }
            else
            {
                return n.advance (magnitude (cal * input));
            }
        };

        // Needle ballistics (for the RMS meter behind the RMS detector), run inside the result loops
        // below so that their chains overlap.
        // The caller passes its own copies, so that their state stays in registers.
        // steady: see RmsDetector::steadyFor.
        auto advance = [&] (NeedleBallistics<kind, V>& n, RmsDetector<Pair>& detector, int j, auto steady) -> Pair
        {
            Pair input = v[j];
            if constexpr (windowFirst)
            {
                sums[j] = detector.template accumulate<steady()> (input, a[j]);
                input = detector.smooth (detector.rmsOf (sums[j]));
            }
            else if constexpr (kind == Kind::rms)
                input = detector.template run<steady()> (input, a[j]);
            else
                juce::ignoreUnused (detector);
            return ballistics (n, input);
        };
        const bool typeChangeChunk = start == 0 && (modeChange0 || modeChange1);

        int i = 0;
        while (i < len)
        {
            const bool typeChangeSample = typeChangeChunk && i == 0;
            const int32_t run = typeChangeSample ? 0 : h.plainRun (b, requests, len - i);
            if (run == 0)
            {
                // A sample at which something restarts, or the first after a change of meter type.
                Pair y = advance (needles, rms, i, std::false_type {});
                if (typeChangeSample)
                {
                    // A needle that has just changed meter type shows 0 for this sample and restarts
                    // its level from 0.
                    if (modeChange0)
                    {
                        setLane (needles.level, 0, 0.0);
                        y[0] = 0.0;
                        if (mono)
                            y[1] = 0.0;
                    }
                    if (modeChange1)
                    {
                        setLane (needles.level, 1, 0.0);
                        y[1] = 0.0;
                    }
                }
                const bool skip[2] = { typeChangeSample && modeChange0,
                                       typeChangeSample && (modeChange1 || (mono && modeChange0)) };
                h.template step<dual, true> (
                    b, requests, a[i], clip[i], y,
                    [&]
                    {
                        for (int ch = 0; ch < 2; ++ch)
                            if (! skip[ch])
                                raiseLane (h.needleMax, gate, ch, y[ch]);
                    },
                    [&] { gate = both (noGate); });
                ++i;
                continue;
            }

            // A plain stretch: nothing restarts, so the results only follow and take maxima.
            const int end = i + run;
            HeldResults r = h;
            r.template startPlainRun<dual>();
            auto n = needles;
            auto detector = rms;
            Pair gates = gate;
            auto plainStretch = [&] (auto steady)
            {
                if constexpr (windowFirst)
                {
                    // The window takes the stretch's samples and the results run without the
                    // levels. The levels rise with the window sums, so the largest sum gives the
                    // largest level: where that cannot pass a gate, the levels only matter through
                    // their maximum (the value readout) and the last one (the state it leaves).
                    // Otherwise the results run again, level by level.
                    Pair most = both (-std::numeric_limits<double>::infinity());
                    for (int j = i; j < end; ++j)
                    {
                        sums[j] = detector.template accumulate<steady()> (v[j], a[j]);
                        most = larger (sums[j], most);
                        r.template step<dual, false, false> (
                            b, requests, a[j], clip[j], Pair {}, [] {}, [] {});
                    }
                    auto probe = n;
                    const Pair highest = ballistics (probe, detector.rmsOf (most));
                    if (! anyLane (lawKey<kind> (highest) > gates))
                    {
                        r.template takeLevels<dual> (b, highest);
                        ballistics (n, detector.smooth (detector.rmsOf (sums[end - 1])));
                    }
                    else
                    {
                        r = h;
                        r.template startPlainRun<dual>();
                        for (int j = i; j < end; ++j)
                        {
                            const Pair y = ballistics (n, detector.smooth (detector.rmsOf (sums[j])));
                            r.template step<dual, false> (
                                b, requests, a[j], clip[j], y, [&] { raiseGated (r.needleMax, gates, y); }, [] {});
                        }
                    }
                }
                else
                {
                    for (int j = i; j < end; ++j)
                    {
                        const Pair y = advance (n, detector, j, steady);
                        r.template step<dual, false> (
                            b, requests, a[j], clip[j], y, [&] { raiseGated (r.needleMax, gates, y); }, [] {});
                    }
                }
            };
            if constexpr (kind == Kind::rms)
            {
                if (detector.steadyFor (run))
                    plainStretch (std::true_type {});
                else
                    plainStretch (std::false_type {});
            }
            else
            {
                plainStretch (std::false_type {});
            }
            r.template endPlainRun<dual> (b, run);
            h = r;
            needles = n;
            rms = detector;
            gate = gates;
            i = end;
        }
    }

    // Back into the processor, once per block (with one input channel only model 0 ran).
    needles.storeTo (model0, mono ? model0 : model1);
    if (! mono)
        model1.lastMode = model1.mode;
    model0.lastMode = model0.mode;

    // The last sample's needle positions: 0 where that sample changed the meter type.
    const bool lastIsFirst = b.numSamples == 1;
    const double position0 = (lastIsFirst && modeChange0) ? 0.0 : model0.position (model0.level);
    p.needlePosition[0] = position0;
    p.needlePosition[1] = mono ? position0 : ((lastIsFirst && modeChange1) ? 0.0 : model1.position (model1.level));

    audio.storeTo (p);
    store<dual> (h, p, b);
    if constexpr (kind == Kind::rms)
    {
        rms.store();
        for (int ch = 0; ch < 2; ++ch)
            p.auxPeak[ch] = p.auxPeakFollower[ch].value;
    }
    for (int ch = 0; ch < 2; ++ch)
    {
        auto& g = p.needleMaxGates[ch];
        g.level = gate[ch];
        g.forNeedleMax = h.needleMax[ch];
        g.lawMode = law;
        g.lawTopOffset = top;
    }
}

template <typename Sample, Kind kind, bool windowFirst = false>
void runFastForView (Processor& p, const BlockSetup& b, ResetRequests requests, Sample* ch0, Sample* ch1)
{
    if (b.mono)
    {
        if (b.dual)
            runFast<Sample, kind, true, double, windowFirst> (p, b, requests, ch0, ch1);
        else
            runFast<Sample, kind, false, double, windowFirst> (p, b, requests, ch0, ch1);
    }
    else if (b.dual)
    {
        runFast<Sample, kind, true, Pair, windowFirst> (p, b, requests, ch0, ch1);
    }
    else
    {
        runFast<Sample, kind, false, Pair, windowFirst> (p, b, requests, ch0, ch1);
    }
}

// With both coefficients 0 the RMS smoother takes each value as it is: (s - x) * 0 + x is x for
// any finite s and any x >= +0, which RMS values are.
bool rmsSmoothingPassesThrough (const Processor& p) noexcept
{
    for (const auto& smoother : p.rmsSmoother)
        if (smoother.attackCoeff != 0.0 || smoother.releaseCoeff != 0.0)
            return false;
    return true;
}

template <typename Sample>
void runBlock (Processor& p, const BlockSetup& b, ResetRequests requests, bool perSampleLaw, Sample* ch0, Sample* ch1)
{
    if (perSampleLaw)
    {
        if (b.dual)
            runReference<Sample, true> (p, b, requests, ch0, ch1);
        else
            runReference<Sample, false> (p, b, requests, ch0, ch1);
        return;
    }

    switch (kindOf (p.needleModels[0]))
    {
        case Kind::vuQarn1: return runFastForView<Sample, Kind::vuQarn1> (p, b, requests, ch0, ch1);
        case Kind::vuQarn2: return runFastForView<Sample, Kind::vuQarn2> (p, b, requests, ch0, ch1);
        case Kind::vuIdeal: return runFastForView<Sample, Kind::vuIdeal> (p, b, requests, ch0, ch1);
        case Kind::din: return runFastForView<Sample, Kind::din> (p, b, requests, ch0, ch1);
        case Kind::rms:
            return rmsSmoothingPassesThrough (p) ? runFastForView<Sample, Kind::rms, true> (p, b, requests, ch0, ch1)
                                                 : runFastForView<Sample, Kind::rms> (p, b, requests, ch0, ch1);
        case Kind::other:
        default: return runFastForView<Sample, Kind::other> (p, b, requests, ch0, ch1);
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

void Processor::updateBallistics()
{
    updateBallisticsFor (meterType.load());
}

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

    // Trim gains. With Link on, TrimR takes TrimL's value while the two differ, as the parameter's
    // assignment would, but without telling the host here: that takes the parameter's listener
    // lock, so the message thread tells it (linkedTrimRTeller).
    const float trimLdB = HostParameters::trimDb (*trimL);
    float trimRdB;
    b.gainL = static_cast<double> (gainFromDb (trimLdB));
    b.linkOn = link->get(); // on at a value of 0.5 or more
    if (b.linkOn)
    {
        if (trimR->get() != trimLdB)
        {
            static_cast<juce::AudioProcessorParameter&> (*trimR).setValue (trimR->convertTo0to1 (trimLdB));
            linkedTrimRForHost.store (trimLdB, std::memory_order_release);
        }
        b.gainR = b.gainL;
        trimRdB = trimLdB;
    }
    else
    {
        trimRdB = HostParameters::trimDb (*trimR);
        b.gainR = static_cast<double> (gainFromDb (trimRdB));
    }
    const float gainMid = gainFromDb (HostParameters::trimDb (*trimMid));
    const float gainSide = gainFromDb (HostParameters::trimDb (*trimSide));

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
        struct Compensation
        {
            float exponentDb, peakScaleDb;
            int32_t topOffset;
        };
        static constexpr Compensation compensations[] = { { 0.0f, 0.0f, 7 },
                                                          { -3.0f, 0.0f, 7 },
                                                          { -15.0f, 12.0f, 15 },
                                                          { -17.0f, 14.0f, 17 },
                                                          { -23.0f, 20.0f, 23 } };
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
    b.audioUntouched = ! forceMono && ! (b.trimsActive && (b.trimLOn || (dual && b.trimROn)));

    const int32_t soloMode = (solo == displaySoloLR || solo == displaySoloMS) ? solo : displaySoloMono;
    if (b.mono)
        b.source = NeedleSource::left;
    else if (! dual)
        b.source = (forceMono || soloMode == displaySoloMono) ? NeedleSource::mid
                   : soloMode == displaySoloLR                ? NeedleSource::leftRight
                                                              : NeedleSource::midSide;
    else
        b.source = duo == displayDuoMS ? NeedleSource::midSide : NeedleSource::leftRight;
    b.valueFromFirstModel = soloMode == displaySoloMono || b.mono;

    // Requests are taken whole (exchange) by the block's first sample; an empty block leaves them.
    if (numSamples > 0 && numChannels > 0)
    {
        ResetRequests requests;
        requests.hold = resetHoldNeedle.exchange (false);
        requests.clip = resetClipLed.exchange (false);
        requests.readouts = resetReadouts.exchange (false);

        auto* ch0 = buffer.getWritePointer (0);
        auto* ch1 = b.mono ? ch0 : buffer.getWritePointer (1);
        runBlock<Sample> (*this, b, requests, perSampleLaw, ch0, ch1);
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
