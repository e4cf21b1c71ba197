#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The last `capacity` squared samples of one RMS channel, as a ring buffer sized off the audio
// thread. A refill (window length or mode changed) is O(1): entries written before it read as 0,
// which is what overwriting the whole window with zeros would give, without touching seconds of
// memory inside one audio block.
//
// The running sum (add the new value, subtract the one leaving) loses the small values while a
// huge one is in the window and keeps the rounding residue after it has left. So the values are
// also summed afresh from each restart on; after every `length` values that fresh sum is exactly
// what the window holds and replaces the running sum, so no residue outlives the next window.
class RmsWindowState
{
public:
    // Message thread (prepareToPlay). Returns true when the storage was replaced; its content is
    // then all zeros and the window must be refilled.
    bool setCapacity (uint64_t newCapacity);

    uint64_t capacity() const noexcept { return static_cast<uint64_t> (values.size()); }

    // The longest window the storage can serve: the value `length` samples back must still be held.
    uint64_t usableLength (uint64_t length) const noexcept
    {
        const auto cap = capacity();
        if (cap < 2)
            return 0;
        return length < cap ? length : cap - 1;
    }

    // Every entry reads as 0 from now on.
    void refill() noexcept
    {
        writtenSinceRefill = 0;
        resum = {};
    }

    // The fresh sum of the values appended since the last restart, and how many they are.
    struct Resum
    {
        double sum = 0.0;
        uint64_t count = 0;
    };

    // Direct access for the RMS detector (MeterEngine::RmsDetector), which appends, looks back and
    // keeps the fresh sum; the position and the counts live here between blocks.
    double* data() noexcept { return values.data(); }
    size_t writePos = 0;
    uint64_t writtenSinceRefill = 0;
    Resum resum;

private:
    std::vector<double> values;
};
