#pragma once

#include <chrono>
#include <cstdint>

#if defined(__x86_64__) || defined(_M_X64)
 #include <x86intrin.h>
#endif

// For the benchmarks: a counter that ticks at a fixed rate, cheap enough to read around every block: the time-stamp
// counter on x86-64, the virtual counter on ARM64 (both fenced, so the block's own work is not
// reordered across the reading), the steady clock's nanoseconds elsewhere. Ticks become time
// through a rate measured against the steady clock.
inline std::uint64_t clockTicks() noexcept
{
#if defined(__x86_64__) || defined(_M_X64)
    _mm_lfence();
    const auto now = __rdtsc();
    _mm_lfence();
    return now;
#elif defined(__aarch64__)
    std::uint64_t now;
    asm volatile ("isb\n\tmrs %0, cntvct_el0" : "=r"(now) : : "memory");
    return now;
#else
    return static_cast<std::uint64_t> (
        std::chrono::duration_cast<std::chrono::nanoseconds> (std::chrono::steady_clock::now().time_since_epoch()).count());
#endif
}

// Nanoseconds per tick, measured over 200 ms against the steady clock.
inline double nanosecondsPerTick()
{
    const auto wallStart = std::chrono::steady_clock::now();
    const auto start = clockTicks();
    while (std::chrono::steady_clock::now() - wallStart < std::chrono::milliseconds (200)) {}
    const auto elapsed = std::chrono::duration<double, std::nano> (std::chrono::steady_clock::now() - wallStart).count();
    return elapsed / static_cast<double> (clockTicks() - start);
}
