#pragma once

#include "engine/BlockSetup.h"
#include "engine/Lanes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace MeterEngine
{
// The meter results beside the needles, sample by sample: the needle maximum behind the hold
// needle, the held sample peak, the LED level and held clip peak, and the two readouts, each held
// for its time or, with its infinite switch, until a reset request. In the dual view every result
// is per channel; in the single view the LED, clip and readout results of both needles go to
// index 0 and index 1 keeps its last values. Lane 0 of each Pair is channel 0.
class HeldResults
{
public:
    Pair needleMax {}, peakHold {}, clipPeak {}, valueMax {}, peakMax {}, valueShown {}, peakShown {};
    int32_t holdNeedleCounter = 0, peakHoldCounter = 0, clipHoldCounter = 0, readoutHoldCounter = 0;
    // The LED and hold-needle followers of both channels (the single view uses lane 0).
    struct Followers
    {
        Pair value {}, attack {}, release {};
    };
    Followers led, holdNeedle;

    // One sample, given the magnitudes of the needle signals a, the magnitudes the clip LED sees
    // and the needle models' levels y. raise() lifts needleMax by the sample's needle positions;
    // restart() is told when the needle maxima restart from 0.
    //
    // With mayRestart false the caller guarantees that no request is pending and no hold expires
    // at this sample (see plainRun), and brackets the run's steps with startPlainRun and
    // endPlainRun, which also advances the counters.
    //
    // withLevels false (plain steps only): the levels are left out, and the caller takes their
    // maximum afterwards with takeLevels.
    template <bool dual, bool mayRestart, bool withLevels = true, typename Raise, typename Restart>
    forcedinline void step (const BlockSetup& b, ResetRequests& requests, Pair a, Pair clip, Pair y, Raise&& raise,
                            Restart&& restart) noexcept
    {
        // Hold needle and peak hold, both views. A request restarts both, in timed and infinite hold.
        const bool needleRestarts = mayRestart && (requests.hold || (! b.vuInf && holdNeedleCounter >= b.vuHold));
        const bool peakRestarts = mayRestart && (requests.hold || (! b.vuInf && peakHoldCounter >= b.vuHold));
        if (needleRestarts)
        {
            needleMax = Pair {};
            restart();
        }
        else
        {
            raise();
        }
        peakHold = peakRestarts ? a : larger (a, peakHold);
        if constexpr (mayRestart)
        {
            if (! b.vuInf)
            {
                holdNeedleCounter = needleRestarts ? 0 : holdNeedleCounter + 1;
                peakHoldCounter = peakRestarts ? 0 : peakHoldCounter + 1;
            }
            requests.hold = false;
        }

        // LED level and hold needle.
        if constexpr (dual)
        {
            holdNeedle.value =
                followRarelyRising (holdNeedle.value, magnitude (needleMax), holdNeedle.attack, holdNeedle.release);
            led.value = followRarelyRising (led.value, a, led.attack, led.release);
        }
        else
        {
            // The single view keeps only lane 0; running both lanes on the same input costs less
            // than taking lane 0 out and putting it back.
            holdNeedle.value =
                followRarelyRising (holdNeedle.value, magnitude (larger (swapped (needleMax), needleMax)),
                                    holdNeedle.attack, holdNeedle.release);
            led.value = followRarelyRising (led.value, larger (a, swapped (a)), led.attack, led.release);
        }

        // Clip peak. Plain steps of the single view keep the maximum of each lane (see startPlainRun).
        const bool clipRestarts = mayRestart && (requests.clip || (! b.clipInf && clipHoldCounter >= b.clipHold));
        if constexpr (dual || ! mayRestart)
        {
            clipPeak = clipRestarts ? clip : larger (clip, clipPeak);
        }
        else
        {
            const Pair c = both (larger (clip[0], clip[1]));
            clipPeak = clipRestarts ? c : larger (c, clipPeak);
        }
        if constexpr (mayRestart)
        {
            if (! b.clipInf)
                clipHoldCounter = clipRestarts ? 0 : clipHoldCounter + 1;
            requests.clip = false;
        }

        // Readouts. Timed: the maxima restart and the shown values take them at the next sample.
        // Infinite: the shown values clear at once.
        const bool readoutsRestart =
            mayRestart && (requests.readouts || (! b.readoutInf && readoutHoldCounter >= b.readoutHold));
        if (readoutsRestart)
        {
            for (int ch = 0; ch < (dual ? 2 : 1); ++ch)
            {
                valueMax[ch] = 0.0;
                peakMax[ch] = 0.0;
                if (b.readoutInf)
                {
                    valueShown[ch] = 0.0;
                    peakShown[ch] = 0.0;
                }
            }
        }
        else
        {
            if constexpr (dual)
                peakShown = peakMax = larger (peakMax, both (b.peakScale) * a);
            else if constexpr (mayRestart)
                peakShown = peakMax = larger (peakMax, both (larger (b.peakScale * a[0], b.peakScale * a[1])));
            else
                peakMax = larger (peakMax, both (b.peakScale) * a);
            if constexpr (withLevels)
                takeLevels<dual> (b, y);
        }
        if constexpr (mayRestart)
        {
            if (! b.readoutInf)
                readoutHoldCounter = readoutsRestart ? 0 : readoutHoldCounter + 1;
            requests.readouts = false;
        }
    }

    // The value readout takes the needle models' levels y. Levels are never NaN; for levels that are
    // never -0 either, taking their maximum once gives what taking each in turn gives.
    template <bool dual>
    forcedinline void takeLevels (const BlockSetup& b, Pair y) noexcept
    {
        if constexpr (dual)
            valueShown = valueMax = larger (valueMax, y);
        else // lane 0 of larger (swapped (y), y) is larger (y[1], y[0])
            valueShown = valueMax = larger (valueMax, b.valueFromFirstModel ? y : larger (swapped (y), y));
    }

    // How many of the next `remaining` samples can run as plain steps: none while a request is
    // pending, and none past the sample at which a timed hold expires.
    int32_t plainRun (const BlockSetup& b, const ResetRequests& requests, int32_t remaining) const noexcept
    {
        int32_t run = requests.any() ? 0 : remaining;
        if (! b.vuInf)
            run = std::min (
                { run, std::max (0, b.vuHold - holdNeedleCounter), std::max (0, b.vuHold - peakHoldCounter) });
        if (! b.clipInf)
            run = std::min (run, std::max (0, b.clipHold - clipHoldCounter));
        if (! b.readoutInf)
            run = std::min (run, std::max (0, b.readoutHold - readoutHoldCounter));
        return run;
    }

    // Plain steps of the single view take the clip and peak-readout maxima of each lane, and the
    // run's end puts the two lanes together: the maximum of magnitudes (never NaN, never -0) does
    // not depend on the order in which they are taken.
    template <bool dual>
    void startPlainRun() noexcept
    {
        if constexpr (! dual)
        {
            clipPeak = both (clipPeak[0]);
            peakMax = both (peakMax[0]);
        }
    }

    // After `run` plain steps: the lanes put together and the counters advanced.
    template <bool dual>
    void endPlainRun (const BlockSetup& b, int32_t run) noexcept
    {
        if constexpr (! dual)
        {
            clipPeak = both (larger (clipPeak[0], clipPeak[1]));
            peakShown = peakMax = both (larger (peakMax[0], peakMax[1]));
        }

        if (! b.vuInf)
        {
            holdNeedleCounter += run;
            peakHoldCounter += run;
        }
        if (! b.clipInf)
            clipHoldCounter += run;
        if (! b.readoutInf)
            readoutHoldCounter += run;
    }
};
} // namespace MeterEngine
