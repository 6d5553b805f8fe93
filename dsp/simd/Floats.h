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
inline Floats divide (const Floats& a, const Floats& b) noexcept { return a / b; }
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

// Correctly rounded, as IEEE asks and as the other paths give: xsimd 8.1's NEON square root and
// division are estimates refined by Newton steps, a rounding or two away (ARM64 has both exactly).
 #if defined(__aarch64__)
inline Floats sqrt (const Floats& a) noexcept { return vsqrtq_f32 (a); }
inline Floats divide (const Floats& a, const Floats& b) noexcept { return vdivq_f32 (a, b); }
 #else
inline Floats sqrt (const Floats& a) noexcept { return xsimd::sqrt (a); }
inline Floats divide (const Floats& a, const Floats& b) noexcept { return a / b; }
 #endif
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
using Tile = xsimd::batch<float, xsimd::fma3<xsimd::avx2>>;

// Whether the path multiplies and adds in one rounding (a x b + c). Where it does, a kernel may
// take it for a recursion whose every step waits on the one before.
constexpr bool fusesMultiplyAdd = true;

inline Tile multiplyAdd (const Tile& a, const Tile& b, const Tile& c) noexcept { return xsimd::fma (a, b, c); }

// Four rows of four become four columns in each half of the vectors at once.
inline void transposeHalves (__m256& a, __m256& b, __m256& c, __m256& d) noexcept
{
    const auto ab0 = _mm256_unpacklo_ps (a, b), ab1 = _mm256_unpackhi_ps (a, b);
    const auto cd0 = _mm256_unpacklo_ps (c, d), cd1 = _mm256_unpackhi_ps (c, d);
    a = _mm256_shuffle_ps (ab0, cd0, _MM_SHUFFLE (1, 0, 1, 0));
    b = _mm256_shuffle_ps (ab0, cd0, _MM_SHUFFLE (3, 2, 3, 2));
    c = _mm256_shuffle_ps (ab1, cd1, _MM_SHUFFLE (1, 0, 1, 0));
    d = _mm256_shuffle_ps (ab1, cd1, _MM_SHUFFLE (3, 2, 3, 2));
}

// Lane k of columns[c] becomes rows[k][offset + c]: a tile's samples of as many rows, one sample to a
// vector. Rows k and k + 4 are loaded into the two halves of one vector, so the turn takes two
// rounds of shuffles in place of three.
inline void loadColumns (const float* const* rows, int offset, Tile (&columns)[8]) noexcept
{
    __m256 t[8];

    for (int k = 0; k < 4; ++k)
        for (int half = 0; half < 2; ++half)
            t[k + 4 * half] = _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_loadu_ps (rows[k] + offset + 4 * half)),
                                                    _mm_loadu_ps (rows[k + 4] + offset + 4 * half), 1);

    transposeHalves (t[0], t[1], t[2], t[3]);
    transposeHalves (t[4], t[5], t[6], t[7]);

    for (int c = 0; c < 8; ++c)
        columns[c] = t[c];
}

// The way back: rows[k][offset + c] becomes lane k of columns[c].
inline void storeColumns (const Tile (&columns)[8], float* const* rows, int offset) noexcept
{
    __m256 t[8];

    for (int c = 0; c < 8; ++c)
        t[c] = columns[c];

    transposeHalves (t[0], t[1], t[2], t[3]);
    transposeHalves (t[4], t[5], t[6], t[7]);

    for (int k = 0; k < 4; ++k)
        for (int half = 0; half < 2; ++half)
        {
            _mm_storeu_ps (rows[k] + offset + 4 * half, _mm256_castps256_ps128 (t[k + 4 * half]));
            _mm_storeu_ps (rows[k + 4] + offset + 4 * half, _mm256_extractf128_ps (t[k + 4 * half], 1));
        }
}
#else
using Tile = Floats;

constexpr bool fusesMultiplyAdd = false;

inline Tile multiplyAdd (const Tile& a, const Tile& b, const Tile& c) noexcept { return a * b + c; }

// Lane k of columns[c] becomes rows[k][offset + c], and back.
inline void loadColumns (const float* const* rows, int offset, Tile (&columns)[4]) noexcept
{
    for (int k = 0; k < 4; ++k)
        columns[k] = load (rows[k] + offset);

    transpose (columns[0], columns[1], columns[2], columns[3]);
}

inline void storeColumns (const Tile (&columns)[4], float* const* rows, int offset) noexcept
{
    Tile turned[4] = { columns[0], columns[1], columns[2], columns[3] };
    transpose (turned[0], turned[1], turned[2], turned[3]);

    for (int k = 0; k < 4; ++k)
        store (rows[k] + offset, turned[k]);
}
#endif

} // namespace LUMBRA_SIMD_NAMESPACE
} // namespace simd
