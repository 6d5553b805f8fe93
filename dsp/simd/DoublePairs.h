#pragma once

#include "dsp/simd/Floats.h"

// Two doubles side by side: one frame of a stereo pair, left in the first lane and right in the
// second, for a recursive filter whose two channels run in step. Every path holds two: SSE2's
// register (VEX-encoded on AVX2 and AVX-512, which also fuse multiply-adds), NEON's, or two plain
// doubles.
namespace simd
{
inline namespace LUMBRA_SIMD_NAMESPACE
{
#if defined(LUMBRA_SIMD_PATH_SCALAR)
struct DoublePair
{
    double v[2] {};

    DoublePair() = default;
    explicit DoublePair (double both) noexcept : v { both, both } {}
    DoublePair (double left, double right) noexcept : v { left, right } {}

    friend DoublePair operator+ (const DoublePair& a, const DoublePair& b) noexcept { return { a.v[0] + b.v[0], a.v[1] + b.v[1] }; }
    friend DoublePair operator- (const DoublePair& a, const DoublePair& b) noexcept { return { a.v[0] - b.v[0], a.v[1] - b.v[1] }; }
    friend DoublePair operator* (const DoublePair& a, const DoublePair& b) noexcept { return { a.v[0] * b.v[0], a.v[1] * b.v[1] }; }
};

inline DoublePair pairOf (double left, double right) noexcept { return { left, right }; }
inline double leftOf (const DoublePair& pair) noexcept { return pair.v[0]; }
inline double rightOf (const DoublePair& pair) noexcept { return pair.v[1]; }
#else
 #if defined(__x86_64__) || defined(_M_X64)
using DoublePair = xsimd::batch<double, xsimd::sse2>;
 #else
using DoublePair = xsimd::batch<double, xsimd::neon64>;
 #endif

// In registers: through memory, two narrow stores read back as one wide load stall the load.
inline DoublePair pairOf (double left, double right) noexcept
{
 #if defined(__x86_64__) || defined(_M_X64)
    return _mm_unpacklo_pd (_mm_set_sd (left), _mm_set_sd (right));
 #else
    return vcombine_f64 (vdup_n_f64 (left), vdup_n_f64 (right));
 #endif
}

inline double leftOf (const DoublePair& pair) noexcept
{
 #if defined(__x86_64__) || defined(_M_X64)
    return _mm_cvtsd_f64 (pair);
 #else
    return vgetq_lane_f64 (pair, 0);
 #endif
}

inline double rightOf (const DoublePair& pair) noexcept
{
 #if defined(__x86_64__) || defined(_M_X64)
    return _mm_cvtsd_f64 (_mm_unpackhi_pd (pair, pair));
 #else
    return vgetq_lane_f64 (pair, 1);
 #endif
}
#endif

// a x b + c, in one rounding on the paths that fuse (as multiplyAdd of Floats.h).
inline DoublePair multiplyAdd (const DoublePair& a, const DoublePair& b, const DoublePair& c) noexcept
{
#if defined(LUMBRA_SIMD_PATH_AVX2) || defined(LUMBRA_SIMD_PATH_AVX512)
    return _mm_fmadd_pd (a, b, c);
#else
    return a * b + c;
#endif
}

// Four frames of two channels: frames[k] holds (left[k], right[k]), widened to double.
inline void loadFourFrames (const float* left, const float* right, DoublePair (&frames)[4]) noexcept
{
#if defined(LUMBRA_SIMD_PATH_SCALAR)
    for (int k = 0; k < 4; ++k)
        frames[k] = { static_cast<double> (left[k]), static_cast<double> (right[k]) };
#elif defined(__x86_64__) || defined(_M_X64)
    const auto l = _mm_loadu_ps (left), r = _mm_loadu_ps (right);
    const auto low = _mm_unpacklo_ps (l, r), high = _mm_unpackhi_ps (l, r); // l0 r0 l1 r1, l2 r2 l3 r3
    frames[0] = _mm_cvtps_pd (low);
    frames[1] = _mm_cvtps_pd (_mm_movehl_ps (low, low));
    frames[2] = _mm_cvtps_pd (high);
    frames[3] = _mm_cvtps_pd (_mm_movehl_ps (high, high));
#else
    const auto zipped = vzipq_f32 (vld1q_f32 (left), vld1q_f32 (right));
    frames[0] = vcvt_f64_f32 (vget_low_f32 (zipped.val[0]));
    frames[1] = vcvt_high_f64_f32 (zipped.val[0]);
    frames[2] = vcvt_f64_f32 (vget_low_f32 (zipped.val[1]));
    frames[3] = vcvt_high_f64_f32 (zipped.val[1]);
#endif
}

// And back: each lane rounded to the nearest float, as a cast rounds it.
inline void storeFourFrames (const DoublePair (&frames)[4], float* left, float* right) noexcept
{
#if defined(LUMBRA_SIMD_PATH_SCALAR)
    for (int k = 0; k < 4; ++k)
    {
        left[k] = static_cast<float> (frames[k].v[0]);
        right[k] = static_cast<float> (frames[k].v[1]);
    }
#elif defined(__x86_64__) || defined(_M_X64)
    const auto first = _mm_movelh_ps (_mm_cvtpd_ps (frames[0]), _mm_cvtpd_ps (frames[1])); // l0 r0 l1 r1
    const auto second = _mm_movelh_ps (_mm_cvtpd_ps (frames[2]), _mm_cvtpd_ps (frames[3]));
    _mm_storeu_ps (left, _mm_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0)));
    _mm_storeu_ps (right, _mm_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1)));
#else
    const auto first = vcvt_high_f32_f64 (vcvt_f32_f64 (frames[0]), frames[1]);
    const auto second = vcvt_high_f32_f64 (vcvt_f32_f64 (frames[2]), frames[3]);
    const auto unzipped = vuzpq_f32 (first, second);
    vst1q_f32 (left, unzipped.val[0]);
    vst1q_f32 (right, unzipped.val[1]);
#endif
}
} // namespace LUMBRA_SIMD_NAMESPACE
} // namespace simd
