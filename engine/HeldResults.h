#pragma once

#include "engine/BlockSetup.h"
#include "engine/Larger.h"
#include "engine/PeakFollower.h"
#include "engine/Processor.h"

#include <cmath>
#include <cstdint>

// Internal to the meter engine's audio block (engine/ProcessorAudio.cpp), hence the unnamed namespace:
// internal linkage, as when this code lived in that file, keeps the block's inlining as it was.

namespace
{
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
} // namespace
