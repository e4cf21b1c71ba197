/*
 * Test helpers that compare two processors by bits. ResultSnapshot reads a fixed sequence of
 * fields from a Processor into four parallel vectors: raw bits, values, names and channel numbers.
 * firstDifference walks two snapshots in step and names the first field whose bits differ, and
 * firstDifferentSample does the same for two sample streams. Because bits are compared, a NaN
 * equals an identical NaN.
 */
#pragma once

#include "engine/Processor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qarn::test
{
// Everything a block leaves behind that the GUI or the next block reads, as raw bits: two
// snapshots are equal only when every value is bit-identical (a -0.0 for a 0.0 counts).
class ResultSnapshot
{
public:
    explicit ResultSnapshot (const Processor& p)
    {
        // The code below adds 33 fields per channel (17 plain, 4 model values and 12 stage
        // values), so 66 for two channels, then 12 more, 78 in all; 96 leaves room.
        bits.reserve (96);
        values.reserve (96);
        names.reserve (96);
        channels.reserve (96);
        // Fields are added in a fixed order, so index i names the same field in any two snapshots.
        for (int ch = 0; ch < 2; ++ch)
        {
            add ("needlePosition", ch, p.needlePosition[ch].load());
            add ("valueReadout", ch, p.valueReadout[ch].load());
            add ("holdNeedlePosition", ch, p.holdNeedlePosition[ch].load());
            add ("peakHold", ch, p.peakHold[ch].load());
            add ("ledLevel", ch, p.ledLevel[ch].load());
            add ("auxPeak", ch, p.auxPeak[ch].load());
            add ("peakReadout", ch, p.peakReadout[ch].load());
            // Flags become 1.0 or 0.0 so that they fit the double record.
            add ("clipLed", ch, p.clipLed[ch].load() ? 1.0 : 0.0);
            add ("needleMax", ch, p.needleMax[ch]);
            add ("valueReadoutMax", ch, p.valueReadoutMax[ch]);
            add ("peakReadoutMax", ch, p.peakReadoutMax[ch]);
            add ("clipPeak", ch, p.clipPeak[ch]);
            add ("rmsSum", ch, p.rmsSum[ch]);
            add ("rmsSmoother", ch, p.rmsSmoother[ch].value);
            add ("ledFollower", ch, p.ledFollower[ch].value);
            add ("holdNeedleFollower", ch, p.holdNeedleFollower[ch].value);
            add ("auxPeakFollower", ch, p.auxPeakFollower[ch].value);

            const auto& m = p.needleModels[ch];
            add ("model level", ch, m.level);
            add ("model follower1", ch, m.follower1);
            add ("model follower2", ch, m.follower2);
            add ("model lastMode", ch, m.lastMode);
            // Only state[0] of each of the three stages is recorded.
            const LowPassStage* stages[] = { &m.stage0, &m.stage1, &m.stage2 };
            for (const auto* s : stages)
                for (double v : { s->state[0].x1, s->state[0].x2, s->state[0].y1, s->state[0].y2 })
                    add ("model stage state", ch, v);
        }
        // Fields that hold a single value are filed under channel 0.
        add ("holdNeedleCounter", 0, p.holdNeedleCounter);
        add ("peakHoldCounter", 0, p.peakHoldCounter);
        add ("clipHoldCounter", 0, p.clipHoldCounter);
        add ("readoutHoldCounter", 0, p.readoutHoldCounter);
        add ("resetHoldNeedle", 0, p.resetHoldNeedle.load() ? 1.0 : 0.0);
        add ("resetClipLed", 0, p.resetClipLed.load() ? 1.0 : 0.0);
        add ("resetReadouts", 0, p.resetReadouts.load() ? 1.0 : 0.0);
        add ("smoothedGainL", 0, p.smoothedGainL);
        add ("smoothedGainR", 0, p.smoothedGainR);
        add ("lastWindowLength", 0, static_cast<double> (p.lastWindowLength));
        // Two parameter values are also recorded, as the processor holds them after the block.
        add ("ShowDualMeters", 0, p.settingParams[Setting::ShowDualMeters]->value.load());
        add ("TrimR", 0, p.trimR->get());
    }

    // The name of the first field that differs, or an empty string.
    std::string firstDifference (const ResultSnapshot& other) const
    {
        // A count mismatch returns a marker string instead of indexing past the shorter vector.
        if (bits.size() != other.bits.size())
            return "field count";
        for (size_t i = 0; i < bits.size(); ++i)
            if (bits[i] != other.bits[i])
                return std::string (names[i]) + " [" + std::to_string (channels[i]) + "]: " + std::to_string (values[i])
                       + " vs " + std::to_string (other.values[i]);
        return {};
    }

private:
    void add (const char* name, int ch, double v)
    {
        // memcpy moves the double's bits into an integer without breaking aliasing rules.
        uint64_t b;
        std::memcpy (&b, &v, sizeof b);
        bits.push_back (b);
        values.push_back (v);
        names.push_back (name);
        channels.push_back (ch);
    }

    std::vector<uint64_t> bits;
    std::vector<double> values;
    std::vector<const char*> names;
    std::vector<int> channels;
};

// Bitwise comparison of two sample streams; the index of the first difference, or -1.
template <typename Sample>
long firstDifferentSample (const std::vector<Sample>& a, const std::vector<Sample>& b)
{
    // Streams of different lengths report index 0, so any size mismatch fails.
    if (a.size() != b.size())
        return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp (&a[i], &b[i], sizeof (Sample)) != 0)
            return static_cast<long> (i);
    return -1;
}
} // namespace qarn::test
