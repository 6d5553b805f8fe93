#pragma once

#include "dsp/kernels/FastMath.h"

#include <algorithm>
#include <cmath>

// The hard-knee gain computer: 1 below the threshold, (envelope / threshold)^exponent above it,
// with exponent = 1 / ratio - 1. For the ratios 2, 4 and 8 the power is a product of square roots
// (x^-1/2, x^-3/4 = x^-(1/2 + 1/4), x^-7/8 = x^-(1/2 + 1/4 + 1/8)), a vector of samples per step;
// any other exponent takes std::pow.
namespace compressorGain
{
inline namespace LUMBRA_SIMD_NAMESPACE
{
using simd::Floats;

inline Floats rootPower (const Floats& x, int halvings) noexcept
{
    auto root = simd::sqrt (x);
    auto product = root;

    for (int h = 1; h < halvings; ++h)
    {
        root = simd::sqrt (root);
        product = product * root;
    }

    return simd::divide (Floats (1.0f), product);
}

// How many square roots make x^exponent, or 0 when the exponent has no such form.
inline int halvingsFor (float exponent) noexcept
{
    if (exponent == -0.5f)
        return 1;
    if (exponent == -0.75f)
        return 2;
    if (exponent == -0.875f)
        return 3;
    return 0;
}

// x^exponent one sample at a time, rounded exactly as the vector form.
inline float power (float x, float exponent) noexcept
{
    const auto halvings = halvingsFor (exponent);

    if (halvings == 0)
        return std::pow (x, exponent);

    auto root = std::sqrt (x);
    auto product = root;

    for (int h = 1; h < halvings; ++h)
    {
        root = std::sqrt (root);
        product *= root;
    }

    return 1.0f / product;
}

inline Floats gainsOf (const Floats& envelope, const Floats& threshold, const Floats& inverse, int halvings) noexcept
{
    // Below the threshold the power is not wanted (it may be infinite there): 1 is taken.
    const auto power = rootPower (envelope * inverse, halvings);
    return simd::select (envelope < threshold, Floats (1.0f), power);
}

// gains[i] = envelope[i] < threshold ? 1 : (envelope[i] x inverse)^exponent; `inverse` is 1 / threshold.
inline void compute (const float* envelope, float threshold, float inverse, float exponent, float* gains,
                     int numSamples) noexcept
{
    const auto halvings = halvingsFor (exponent);

    if (halvings == 0)
    {
        for (int i = 0; i < numSamples; ++i)
            gains[i] = envelope[i] < threshold ? 1.0f : std::pow (envelope[i] * inverse, exponent);
        return;
    }

    const Floats limit (threshold), scale (inverse);
    int i = 0;

    for (; i + simd::lanes <= numSamples; i += simd::lanes)
        simd::store (gains + i, gainsOf (simd::load (envelope + i), limit, scale, halvings));

    if (i < numSamples)
    {
        float last[simd::lanes] {};
        std::copy (envelope + i, envelope + numSamples, last);
        simd::store (last, gainsOf (simd::load (last), limit, scale, halvings));
        std::copy (last, last + (numSamples - i), gains + i);
    }
}
// While the threshold or the ratio glides: gains[i] = 1 where x = envelope[i] x inverse[i] is
// below 1, else x^exponent[i]. An exponent resting on a ratio of 2, 4 or 8 takes the square roots
// (as `compute` does); any other, 2^(exponent log2 x), within a few roundings of std::pow.
inline void computeGliding (const float* envelope, const float* inverse, const float* exponent, bool exponentGlides,
                            float* gains, int numSamples) noexcept
{
    const auto halvings = exponentGlides ? 0 : halvingsFor (exponent[0]);
    const Floats one (1.0f);
    const auto vector = [&] (const float* e, const float* scale, const float* power)
    {
        const auto x = simd::load (e) * simd::load (scale);
        const auto raised = halvings > 0 ? rootPower (x, halvings) : fastMath::exp2 (simd::load (power) * fastMath::log2 (x));
        return simd::select (x < one, one, raised);
    };

    int i = 0;
    for (; i + simd::lanes <= numSamples; i += simd::lanes)
        simd::store (gains + i, vector (envelope + i, inverse + i, exponent + i));

    if (i < numSamples)
    {
        float e[simd::lanes] {}, scale[simd::lanes] {}, power[simd::lanes] {};
        float last[simd::lanes];
        std::copy (envelope + i, envelope + numSamples, e);
        std::copy (inverse + i, inverse + numSamples, scale);
        std::copy (exponent + i, exponent + numSamples, power);
        simd::store (last, vector (e, scale, power));
        std::copy (last, last + (numSamples - i), gains + i);
    }
}
} // namespace LUMBRA_SIMD_NAMESPACE
} // namespace compressorGain
