#pragma once

#include "dsp/simd/PlainLanes.h"

#include <xsimd/xsimd.hpp>

#if defined(__x86_64__) || defined(_M_X64)
 #include <immintrin.h>
#elif defined(__aarch64__)
 #include <arm_neon.h>
#endif

#include <cstdint>

// The path this file is compiled for. The build compiles the kernels that have a path of their own
// (dsp/simd/PathKernels.cpp) once per path, with that path's instruction set and one of these
// defined; every other file takes the path every processor of the build's machine has (SSE2 on
// x86-64, NEON on ARM64). Each path's names live in a namespace of their own, so the copies of an
// inline function compiled for two paths never stand in for one another.
#if defined(LUMBRA_SIMD_PATH_SCALAR)
 #define LUMBRA_SIMD_NAMESPACE scalarPath
#elif defined(LUMBRA_SIMD_PATH_AVX512)
 #define LUMBRA_SIMD_NAMESPACE avx512Path
#elif defined(LUMBRA_SIMD_PATH_AVX2)
 #define LUMBRA_SIMD_NAMESPACE avx2Path
#elif defined(__x86_64__) || defined(_M_X64)
 #define LUMBRA_SIMD_NAMESPACE sse2Path
#elif defined(__aarch64__)
 #define LUMBRA_SIMD_NAMESPACE neonPath
#else
 #error "The kernels need SSE2 (x86-64) or NEON (ARM64)"
#endif

// The kernels' vector of floats: four lanes on the plain, SSE2 and NEON paths, eight on AVX2,
// sixteen on AVX-512. The kernels are written against these names alone; no instruction set's own
// code lives outside this folder.
namespace simd
{
inline namespace LUMBRA_SIMD_NAMESPACE
{
#if defined(LUMBRA_SIMD_PATH_SCALAR)
using Floats = plain::Lanes<float>;
using Ints = plain::Lanes<std::int32_t>;
using Bits = plain::Lanes<std::uint32_t>;
using Mask = plain::Mask;

inline Floats select (const Mask& mask, const Floats& whereSet, const Floats& elsewhere) noexcept
{
    return plain::select (mask, whereSet, elsewhere);
}

inline Floats min (const Floats& a, const Floats& b) noexcept { return plain::min (a, b); }
inline Floats max (const Floats& a, const Floats& b) noexcept { return plain::max (a, b); }
inline Floats sqrt (const Floats& a) noexcept { return plain::sqrt (a); }
inline Ints asInts (const Floats& v) noexcept { return plain::bitCast<std::int32_t> (v); }
inline Bits asBits (const Floats& v) noexcept { return plain::bitCast<std::uint32_t> (v); }
inline Floats asFloats (const Ints& v) noexcept { return plain::bitCast<float> (v); }
inline Floats asFloats (const Bits& v) noexcept { return plain::bitCast<float> (v); }
inline Ints asInts (const Bits& v) noexcept { return plain::bitCast<std::int32_t> (v); }
inline Ints nearestInts (const Floats& v) noexcept { return plain::nearestInts (v); }
inline Floats toFloats (const Ints& v) noexcept { return plain::toFloats (v); }
#else
 #if defined(LUMBRA_SIMD_PATH_AVX512)
using Arch = xsimd::avx512f;
 #elif defined(LUMBRA_SIMD_PATH_AVX2)
using Arch = xsimd::avx2;
 #elif defined(__x86_64__) || defined(_M_X64)
using Arch = xsimd::sse2;
 #else
using Arch = xsimd::neon64;
 #endif

using Floats = xsimd::batch<float, Arch>;
using Ints = xsimd::batch<std::int32_t, Arch>;
using Bits = xsimd::batch<std::uint32_t, Arch>;
using Mask = xsimd::batch_bool<float, Arch>;

inline Floats select (const Mask& mask, const Floats& whereSet, const Floats& elsewhere) noexcept
{
    return xsimd::select (mask, whereSet, elsewhere);
}

inline Floats min (const Floats& a, const Floats& b) noexcept { return xsimd::min (a, b); }
inline Floats max (const Floats& a, const Floats& b) noexcept { return xsimd::max (a, b); }
inline Floats sqrt (const Floats& a) noexcept { return xsimd::sqrt (a); }
inline Ints asInts (const Floats& v) noexcept { return xsimd::bitwise_cast<Ints> (v); }
inline Bits asBits (const Floats& v) noexcept { return xsimd::bitwise_cast<Bits> (v); }
inline Floats asFloats (const Ints& v) noexcept { return xsimd::bitwise_cast<Floats> (v); }
inline Floats asFloats (const Bits& v) noexcept { return xsimd::bitwise_cast<Floats> (v); }
inline Ints asInts (const Bits& v) noexcept { return xsimd::bitwise_cast<Ints> (v); }

// To the nearest whole number (ties to even), and back.
inline Ints nearestInts (const Floats& v) noexcept { return xsimd::nearbyint_as_int (v); }
inline Floats toFloats (const Ints& v) noexcept { return xsimd::to_float (v); }
#endif

// Lanes in a vector.
constexpr int lanes = static_cast<int> (Floats::size);

inline Floats load (const float* p) noexcept { return Floats::load_unaligned (p); }
inline Floats loadAligned (const float* p) noexcept { return Floats::load_aligned (p); }
inline void store (float* p, const Floats& v) noexcept { v.store_unaligned (p); }
inline void storeAligned (float* p, const Floats& v) noexcept { v.store_aligned (p); }

// The first lane.
inline float first (const Floats& v) noexcept { return v.get (0); }

// All bits set in a lane where the mask is set.
inline Floats maskBits (const Mask& mask) noexcept
{
#if defined(LUMBRA_SIMD_PATH_SCALAR) || defined(LUMBRA_SIMD_PATH_AVX512)
    return select (mask, asFloats (Bits (0xffffffffu)), Floats (0.0f)); // a mask there is not a vector
#else
    return xsimd::bitwise_cast (mask);
#endif
}

// Asks for the cache line holding `p` ahead of its use.
inline void prefetch (const void* p) noexcept { __builtin_prefetch (p, 0, 3); }

// Four rows of four become four columns: afterwards a holds the first lane of each, b the second, ...
#if defined(LUMBRA_SIMD_PATH_SCALAR)
inline void transpose (Floats& a, Floats& b, Floats& c, Floats& d) noexcept
{
    const Floats rows[4] = { a, b, c, d };
    a = { rows[0].v[0], rows[1].v[0], rows[2].v[0], rows[3].v[0] };
    b = { rows[0].v[1], rows[1].v[1], rows[2].v[1], rows[3].v[1] };
    c = { rows[0].v[2], rows[1].v[2], rows[2].v[2], rows[3].v[2] };
    d = { rows[0].v[3], rows[1].v[3], rows[2].v[3], rows[3].v[3] };
}
#elif defined(__x86_64__) || defined(_M_X64)
inline void transpose (xsimd::batch<float, xsimd::sse2>& a, xsimd::batch<float, xsimd::sse2>& b,
                       xsimd::batch<float, xsimd::sse2>& c, xsimd::batch<float, xsimd::sse2>& d) noexcept
{
    __m128 r0 = a, r1 = b, r2 = c, r3 = d;
    _MM_TRANSPOSE4_PS (r0, r1, r2, r3);
    a = r0, b = r1, c = r2, d = r3;
}
#elif defined(__aarch64__)
inline void transpose (Floats& a, Floats& b, Floats& c, Floats& d) noexcept
{
    const auto ab = vtrnq_f32 (a, b), cd = vtrnq_f32 (c, d);
    a = vcombine_f32 (vget_low_f32 (ab.val[0]), vget_low_f32 (cd.val[0]));
    b = vcombine_f32 (vget_low_f32 (ab.val[1]), vget_low_f32 (cd.val[1]));
    c = vcombine_f32 (vget_high_f32 (ab.val[0]), vget_high_f32 (cd.val[0]));
    d = vcombine_f32 (vget_high_f32 (ab.val[1]), vget_high_f32 (cd.val[1]));
}
#endif

// The vector whose square of lanes x lanes the kernels turn rows into columns with: four lanes on
// the plain, SSE2 and NEON paths, eight on AVX2 and AVX-512 (sixteen rows are more than a square
// of the reverb's combs fills).
#if defined(LUMBRA_SIMD_PATH_AVX2) || defined(LUMBRA_SIMD_PATH_AVX512)
using Tile = xsimd::batch<float, xsimd::avx2>;

inline void transpose (Tile (&rows)[8]) noexcept
{
    __m256 t[8], s[8];

    for (int k = 0; k < 8; k += 2)
    {
        t[k] = _mm256_unpacklo_ps (rows[k], rows[k + 1]);
        t[k + 1] = _mm256_unpackhi_ps (rows[k], rows[k + 1]);
    }

    for (int k = 0; k < 8; k += 4)
    {
        s[k] = _mm256_shuffle_ps (t[k], t[k + 2], _MM_SHUFFLE (1, 0, 1, 0));
        s[k + 1] = _mm256_shuffle_ps (t[k], t[k + 2], _MM_SHUFFLE (3, 2, 3, 2));
        s[k + 2] = _mm256_shuffle_ps (t[k + 1], t[k + 3], _MM_SHUFFLE (1, 0, 1, 0));
        s[k + 3] = _mm256_shuffle_ps (t[k + 1], t[k + 3], _MM_SHUFFLE (3, 2, 3, 2));
    }

    for (int k = 0; k < 4; ++k)
    {
        rows[k] = _mm256_permute2f128_ps (s[k], s[k + 4], 0x20);
        rows[k + 4] = _mm256_permute2f128_ps (s[k], s[k + 4], 0x31);
    }
}
#else
using Tile = Floats;

inline void transpose (Tile (&rows)[4]) noexcept { transpose (rows[0], rows[1], rows[2], rows[3]); }
#endif

} // namespace LUMBRA_SIMD_NAMESPACE
} // namespace simd
