#pragma once

#include <cstddef>

namespace qarn::test
{
// Counts the heap allocations (every global operator new) made by the current thread while an
// object of this class lives. Other threads are not counted, and with no counter alive the hook
// only forwards to malloc.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter();
    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    // Allocations by this thread since construction.
    std::size_t count() const noexcept;

    // Every allocation this thread made while a counter was alive, over the whole run.
    static std::size_t countedOnThisThread() noexcept;

private:
    std::size_t start;
};
} // namespace qarn::test
