#pragma once

#include <xsimd/xsimd.hpp>

#if defined(__x86_64__) || defined(_M_X64)
 #include <xmmintrin.h>
#elif defined(__aarch64__)
 #include <arm_neon.h>
#endif

#include <cstdint>

// The kernels' vector of four floats: xsimd's batch on the instruction set every processor of the
// build's machine has (SSE2 on x86-64, NEON on ARM64). The kernels are written against these names
// alone; no instruction set's own code lives outside this folder.
namespace simd
{
#if defined(__x86_64__) || defined(_M_X64)
using Arch = xsimd::sse2;
#elif defined(__aarch64__)
using Arch = xsimd::neon64;
#else
 #error "The kernels need SSE2 (x86-64) or NEON (ARM64)"
#endif

using Floats = xsimd::batch<float, Arch>;
using Ints = xsimd::batch<std::int32_t, Arch>;
using Bits = xsimd::batch<std::uint32_t, Arch>;
using Mask = xsimd::batch_bool<float, Arch>;

static_assert (Floats::size == 4, "the kernels' lanes are four floats");

inline Floats load (const float* p) noexcept { return Floats::load_unaligned (p); }
inline Floats loadAligned (const float* p) noexcept { return Floats::load_aligned (p); }
inline void store (float* p, const Floats& v) noexcept { v.store_unaligned (p); }
inline void storeAligned (float* p, const Floats& v) noexcept { v.store_aligned (p); }

// The first lane.
inline float first (const Floats& v) noexcept { return v.get (0); }

// Where the mask is set, `whereSet`, else `elsewhere`, bit for bit.
inline Floats select (const Mask& mask, const Floats& whereSet, const Floats& elsewhere) noexcept
{
    return xsimd::select (mask, whereSet, elsewhere);
}

// All bits set in a lane where the mask is set.
inline Floats maskBits (const Mask& mask) noexcept { return xsimd::bitwise_cast (mask); }

inline Ints asInts (const Floats& v) noexcept { return xsimd::bitwise_cast<Ints> (v); }
inline Bits asBits (const Floats& v) noexcept { return xsimd::bitwise_cast<Bits> (v); }
inline Floats asFloats (const Ints& v) noexcept { return xsimd::bitwise_cast<Floats> (v); }
inline Floats asFloats (const Bits& v) noexcept { return xsimd::bitwise_cast<Floats> (v); }
inline Ints asInts (const Bits& v) noexcept { return xsimd::bitwise_cast<Ints> (v); }

// To the nearest whole number (ties to even), and back.
inline Ints nearestInts (const Floats& v) noexcept { return xsimd::nearbyint_as_int (v); }
inline Floats toFloats (const Ints& v) noexcept { return xsimd::to_float (v); }

// Four rows of four become four columns: afterwards a holds the first lane of each, b the second, ...
inline void transpose (Floats& a, Floats& b, Floats& c, Floats& d) noexcept
{
#if defined(__x86_64__) || defined(_M_X64)
    __m128 r0 = a, r1 = b, r2 = c, r3 = d;
    _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
    a = r0, b = r1, c = r2, d = r3;
#elif defined(__aarch64__)
    const auto ab = vtrnq_f32 (a, b), cd = vtrnq_f32 (c, d);
    a = vcombine_f32 (vget_low_f32 (ab.val[0]), vget_low_f32 (cd.val[0]));
    b = vcombine_f32 (vget_low_f32 (ab.val[1]), vget_low_f32 (cd.val[1]));
    c = vcombine_f32 (vget_high_f32 (ab.val[0]), vget_high_f32 (cd.val[0]));
    d = vcombine_f32 (vget_high_f32 (ab.val[1]), vget_high_f32 (cd.val[1]));
#else
    alignas (16) float rows[4][4];
    storeAligned (rows[0], a), storeAligned (rows[1], b), storeAligned (rows[2], c), storeAligned (rows[3], d);
    alignas (16) float columns[4][4];
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            columns[k][r] = rows[r][k];
    a = loadAligned (columns[0]), b = loadAligned (columns[1]), c = loadAligned (columns[2]), d = loadAligned (columns[3]);
#endif
}

// Asks for the cache line holding `p` ahead of its use.
inline void prefetch (const void* p) noexcept { __builtin_prefetch (p, 0, 3); }
} // namespace simd
