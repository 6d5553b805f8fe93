#pragma once

#include "dsp/simd/Floats.h"

// Exponential, logarithm, sine and cosine of a vector of values at once, as plain polynomials: each within a few
// float roundings of the library's, for a fraction of the cost.
namespace fastMath
{
inline namespace LUMBRA_SIMD_NAMESPACE
{
using simd::Floats;

inline Floats multiplyAdd (const Floats& a, const Floats& b, float c) noexcept { return a * b + Floats (c); }

// 2^x for x in [-126, 126] (limited to it): 2 to the nearest whole power, times a series for the
// rest (|rest| <= 1/2, where the series' remainder is below 6e-9).
inline Floats exp2 (Floats x) noexcept
{
    x = simd::min (simd::max (x, Floats (-126.0f)), Floats (126.0f));
    const auto whole = simd::nearestInts (x);
    const auto rest = x - simd::toFloats (whole);

    // (ln 2)^k / k!, k = 7 .. 0
    auto series = Floats (1.5252734e-5f);
    series = multiplyAdd (series, rest, 1.5403530e-4f);
    series = multiplyAdd (series, rest, 1.3333558e-3f);
    series = multiplyAdd (series, rest, 9.6181291e-3f);
    series = multiplyAdd (series, rest, 5.5504109e-2f);
    series = multiplyAdd (series, rest, 2.4022651e-1f);
    series = multiplyAdd (series, rest, 6.9314718e-1f);
    series = multiplyAdd (series, rest, 1.0f);

    const auto power = simd::asFloats ((whole + simd::Ints (127)) << 23);
    return series * power;
}

// log2 x for normal x above zero: the float's exponent, and a series in t = (m - 1) / (m + 1) for
// its mantissa m folded to [sqrt(1/2), sqrt(2)) (|t| <= 0.172, where the remainder is below 2e-9).
inline Floats log2 (const Floats& x) noexcept
{
    const auto bits = simd::asBits (x);
    auto exponent = simd::asInts (bits >> 23) - simd::Ints (127);
    auto mantissa = simd::asFloats ((bits & simd::Bits (0x007fffff)) | simd::Bits (0x3f800000));
    const auto above = mantissa > Floats (1.41421356f);
    mantissa = simd::select (above, mantissa * Floats (0.5f), mantissa);
    exponent = exponent - simd::asInts (simd::maskBits (above)); // the mask is -1 where halved

    const auto one = Floats (1.0f);
    const auto t = simd::divide (mantissa - one, mantissa + one);
    const auto t2 = t * t;

    // 2 / (k ln 2), k = 9, 7, 5, 3, 1
    auto series = Floats (0.32059889f);
    series = multiplyAdd (series, t2, 0.41219857f);
    series = multiplyAdd (series, t2, 0.57707802f);
    series = multiplyAdd (series, t2, 0.96179669f);
    series = multiplyAdd (series, t2, 2.88539008f);
    return simd::toFloats (exponent) + t * series;
}

// Sine and cosine of angles in [0, pi]: folded to [0, pi/2] (the fold exact, with pi in two
// parts), then their series to the 13th and 16th power.
inline void sinCos (const Floats& angle, Floats& sine, Floats& cosine) noexcept
{
    const auto folded = angle > Floats (1.57079637f);
    const auto fromPi = (Floats (3.14159274f) - angle) + Floats (-8.74227766e-8f);
    const auto r = simd::select (folded, fromPi, angle);
    const auto r2 = r * r;

    // sin r = r - r^3 (1/3! - r^2/5! + ... - r^10/13!)
    auto s = Floats (-1.6059044e-10f);
    s = multiplyAdd (s, r2, 2.5052108e-8f);
    s = multiplyAdd (s, r2, -2.7557319e-6f);
    s = multiplyAdd (s, r2, 1.9841270e-4f);
    s = multiplyAdd (s, r2, -8.3333333e-3f);
    s = multiplyAdd (s, r2, 1.6666667e-1f);
    sine = r - (r * r2) * s;

    // cos r = 1 + r^2 (-1/2! + r^2/4! - ... + r^14/16!), its sign turned where folded
    auto c = Floats (4.7794773e-14f);
    c = multiplyAdd (c, r2, -1.1470746e-11f);
    c = multiplyAdd (c, r2, 2.0876757e-9f);
    c = multiplyAdd (c, r2, -2.7557319e-7f);
    c = multiplyAdd (c, r2, 2.4801587e-5f);
    c = multiplyAdd (c, r2, -1.3888889e-3f);
    c = multiplyAdd (c, r2, 4.1666667e-2f);
    c = multiplyAdd (c, r2, -0.5f);
    const auto unfolded = multiplyAdd (r2, c, 1.0f);
    cosine = unfolded ^ (simd::maskBits (folded) & Floats (-0.0f));
}
} // namespace LUMBRA_SIMD_NAMESPACE
} // namespace fastMath
