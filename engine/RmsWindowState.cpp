#include "engine/RmsWindowState.h"

bool RmsWindowState::setCapacity (uint64_t newCapacity)
{
    if (newCapacity == capacity())
        return false;
    // Replace rather than resize, so that the old storage is released and the new one is zeroed.
    std::vector<double> (static_cast<size_t> (newCapacity), 0.0).swap (values);
    writePos = 0;
    writtenSinceRefill = 0;
    resum = {};
    return true;
}
