#pragma once

#include <atomic>

// A value shared between the audio thread and the message thread. Every reader tolerates a
// value from the previous block, so relaxed ordering is enough: the point is only to make
// each load and store indivisible (no data race) while staying lock-free and wait-free.
template <typename T>
class RelaxedAtomic
{
public:
    static_assert (std::atomic<T>::is_always_lock_free, "shared fields must be lock-free");

    constexpr RelaxedAtomic (T initial = T {}) noexcept
        : value (initial)
    {
    }
    RelaxedAtomic (const RelaxedAtomic&) = delete;
    RelaxedAtomic& operator= (const RelaxedAtomic&) = delete;

    T load() const noexcept { return value.load (std::memory_order_relaxed); }
    void store (T v) noexcept { value.store (v, std::memory_order_relaxed); }
    T exchange (T v) noexcept { return value.exchange (v, std::memory_order_relaxed); }

    operator T() const noexcept { return load(); }
    RelaxedAtomic& operator= (T v) noexcept
    {
        store (v);
        return *this;
    }

    // For widgets that bind to the field's address.
    std::atomic<T>& raw() noexcept { return value; }

private:
    std::atomic<T> value;
};
