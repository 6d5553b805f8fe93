#pragma once

#include <emmintrin.h>

// Exponential, logarithm, sine and cosine of four values at once, as plain polynomials: each within a few
// float roundings of the library's, for a fraction of the cost.
namespace fastMath
{
inline __m128 multiplyAdd (__m128 a, __m128 b, float c) noexcept
{
    return _mm_add_ps (_mm_mul_ps (a, b), _mm_set1_ps (c));
}

// 2^x for x in [-126, 126] (limited to it): 2 to the nearest whole power, times a series for the
// rest (|rest| <= 1/2, where the series' remainder is below 6e-9).
inline __m128 exp2 (__m128 x) noexcept
{
    x = _mm_min_ps (_mm_max_ps (x, _mm_set1_ps (-126.0f)), _mm_set1_ps (126.0f));
    const auto whole = _mm_cvtps_epi32 (x);
    const auto rest = _mm_sub_ps (x, _mm_cvtepi32_ps (whole));

    // (ln 2)^k / k!, k = 7 .. 0
    auto series = _mm_set1_ps (1.5252734e-5f);
    series = multiplyAdd (series, rest, 1.5403530e-4f);
    series = multiplyAdd (series, rest, 1.3333558e-3f);
    series = multiplyAdd (series, rest, 9.6181291e-3f);
    series = multiplyAdd (series, rest, 5.5504109e-2f);
    series = multiplyAdd (series, rest, 2.4022651e-1f);
    series = multiplyAdd (series, rest, 6.9314718e-1f);
    series = multiplyAdd (series, rest, 1.0f);

    const auto power = _mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (whole, _mm_set1_epi32 (127)), 23));
    return _mm_mul_ps (series, power);
}

// log2 x for normal x above zero: the float's exponent, and a series in t = (m - 1) / (m + 1) for
// its mantissa m folded to [sqrt(1/2), sqrt(2)) (|t| <= 0.172, where the remainder is below 2e-9).
inline __m128 log2 (__m128 x) noexcept
{
    const auto bits = _mm_castps_si128 (x);
    auto exponent = _mm_sub_epi32 (_mm_srli_epi32 (bits, 23), _mm_set1_epi32 (127));
    auto mantissa = _mm_castsi128_ps (_mm_or_si128 (_mm_and_si128 (bits, _mm_set1_epi32 (0x007fffff)), _mm_set1_epi32 (0x3f800000)));
    const auto above = _mm_cmpgt_ps (mantissa, _mm_set1_ps (1.41421356f));
    mantissa = _mm_or_ps (_mm_and_ps (above, _mm_mul_ps (mantissa, _mm_set1_ps (0.5f))), _mm_andnot_ps (above, mantissa));
    exponent = _mm_sub_epi32 (exponent, _mm_castps_si128 (above)); // the mask is -1 where halved

    const auto one = _mm_set1_ps (1.0f);
    const auto t = _mm_div_ps (_mm_sub_ps (mantissa, one), _mm_add_ps (mantissa, one));
    const auto t2 = _mm_mul_ps (t, t);

    // 2 / (k ln 2), k = 9, 7, 5, 3, 1
    auto series = _mm_set1_ps (0.32059889f);
    series = multiplyAdd (series, t2, 0.41219857f);
    series = multiplyAdd (series, t2, 0.57707802f);
    series = multiplyAdd (series, t2, 0.96179669f);
    series = multiplyAdd (series, t2, 2.88539008f);
    return _mm_add_ps (_mm_cvtepi32_ps (exponent), _mm_mul_ps (t, series));
}

// Sine and cosine of angles in [0, pi]: folded to [0, pi/2] (the fold exact, with pi in two
// parts), then their series to the 13th and 16th power.
inline void sinCos (__m128 angle, __m128& sine, __m128& cosine) noexcept
{
    const auto folded = _mm_cmpgt_ps (angle, _mm_set1_ps (1.57079637f));
    const auto fromPi = _mm_add_ps (_mm_sub_ps (_mm_set1_ps (3.14159274f), angle), _mm_set1_ps (-8.74227766e-8f));
    const auto r = _mm_or_ps (_mm_and_ps (folded, fromPi), _mm_andnot_ps (folded, angle));
    const auto r2 = _mm_mul_ps (r, r);

    // sin r = r - r^3 (1/3! - r^2/5! + ... - r^10/13!)
    auto s = _mm_set1_ps (-1.6059044e-10f);
    s = multiplyAdd (s, r2, 2.5052108e-8f);
    s = multiplyAdd (s, r2, -2.7557319e-6f);
    s = multiplyAdd (s, r2, 1.9841270e-4f);
    s = multiplyAdd (s, r2, -8.3333333e-3f);
    s = multiplyAdd (s, r2, 1.6666667e-1f);
    sine = _mm_sub_ps (r, _mm_mul_ps (_mm_mul_ps (r, r2), s));

    // cos r = 1 + r^2 (-1/2! + r^2/4! - ... + r^14/16!), its sign turned where folded
    auto c = _mm_set1_ps (4.7794773e-14f);
    c = multiplyAdd (c, r2, -1.1470746e-11f);
    c = multiplyAdd (c, r2, 2.0876757e-9f);
    c = multiplyAdd (c, r2, -2.7557319e-7f);
    c = multiplyAdd (c, r2, 2.4801587e-5f);
    c = multiplyAdd (c, r2, -1.3888889e-3f);
    c = multiplyAdd (c, r2, 4.1666667e-2f);
    c = multiplyAdd (c, r2, -0.5f);
    const auto unfolded = multiplyAdd (r2, c, 1.0f);
    cosine = _mm_xor_ps (unfolded, _mm_and_ps (folded, _mm_set1_ps (-0.0f)));
}
} // namespace fastMath
