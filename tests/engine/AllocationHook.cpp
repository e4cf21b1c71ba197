/*
 * Counts heap allocations made by the current thread while a ScopedAllocationCounter is alive, by
 * replacing the global operator new and delete with versions built on malloc, posix_memalign and
 * free. Each counter raises a thread-local depth on construction and lowers it on destruction;
 * while the depth is positive, allocate increments a thread-local total. count() reports that
 * total minus the snapshot taken at construction. Nested counters overlap, so an inner counter's
 * allocations also show in the outer one, and allocations on other threads never reach this
 * thread's counters.
 */
#include "AllocationHook.h"

#include <cstdlib>
#include <new>

namespace
{
// Plain thread_locals without constructors: safe to touch from inside operator new at any time.
thread_local int armedDepth = 0;
thread_local std::size_t allocations = 0;

void* allocate (std::size_t size, std::size_t alignment, bool mayThrow)
{
    // Counted before the memory is requested, so a failing allocation still counts.
    if (armedDepth > 0)
        ++allocations;
    // malloc(0) may return null, which would be taken for failure and throw; asking for one byte
    // avoids that.
    if (size == 0)
        size = 1;
    void* p = nullptr;
    // Only over-aligned requests take posix_memalign; the unaligned operators pass 0 and always
    // use malloc.
    if (alignment > alignof (std::max_align_t))
    {
        if (posix_memalign (&p, alignment, size) != 0)
            p = nullptr;
    }
    else
    {
        p = std::malloc (size);
    }
    // The nothrow forms return null instead of throwing.
    if (p == nullptr && mayThrow)
        throw std::bad_alloc();
    return p;
}
} // namespace

namespace qarn::test
{
ScopedAllocationCounter::ScopedAllocationCounter() noexcept
    : start (allocations)
{
    // The snapshot is taken before arming, so allocations made earlier on this thread are
    // excluded.
    ++armedDepth;
}
ScopedAllocationCounter::~ScopedAllocationCounter()
{
    --armedDepth;
}
std::size_t ScopedAllocationCounter::count() const noexcept
{
    return allocations - start;
}
std::size_t ScopedAllocationCounter::countedOnThisThread() noexcept
{
    // The thread's running total across every armed period, whichever counter armed it.
    return allocations;
}
} // namespace qarn::test

// The replaceable global allocation functions, all forwarding to malloc/free.
void* operator new (std::size_t size)
{
    return allocate (size, 0, true);
}
void* operator new[] (std::size_t size)
{
    return allocate (size, 0, true);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate (size, 0, false);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate (size, 0, false);
}
void* operator new (std::size_t size, std::align_val_t a)
{
    return allocate (size, static_cast<std::size_t> (a), true);
}
void* operator new[] (std::size_t size, std::align_val_t a)
{
    return allocate (size, static_cast<std::size_t> (a), true);
}
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocate (size, static_cast<std::size_t> (a), false);
}
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocate (size, static_cast<std::size_t> (a), false);
}

void operator delete (void* p) noexcept
{
    // free also releases posix_memalign memory, so each sized, aligned and nothrow delete form
    // makes the same call; free(nullptr) does nothing.
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free (p);
}
