#include "dsp/stages/ShelfCourse.h"

#include "dsp/kernels/FastMath.h"

#include <algorithm>

void ShelfCourse::design (Glide& cornerOctaves, Glide& gainDb, int numSamples) noexcept
{
    // The glides give every sample's value; the last is repeated to fill out a group of four.
    float octaves[capacity], gains[capacity];
    const auto groups = (numSamples + 3) / 4;
    cornerOctaves.fill (octaves, numSamples);
    gainDb.fill (gains, numSamples);
    std::fill (octaves + numSamples, octaves + 4 * groups, octaves[numSamples - 1]);
    std::fill (gains + numSamples, gains + 4 * groups, gains[numSamples - 1]);

    const auto radiansPerHz = _mm_set1_ps (juce::MathConstants<float>::twoPi / static_cast<float> (sampleRate));
    const auto lowestCorner = _mm_set1_ps (2.0f);
    const auto highestCorner = _mm_set1_ps (limitShelfCorner (1.0e9f, sampleRate));
    const auto flip = _mm_set1_ps (high ? -1.0f : 1.0f); // a high shelf is the low one with the cosine's sign turned
    const auto one = _mm_set1_ps (1.0f);
    const auto two = _mm_set1_ps (2.0f);

    for (int i = 0; i < 4 * groups; i += 4)
    {
        const auto cornerHz = _mm_min_ps (_mm_max_ps (fastMath::exp2 (_mm_loadu_ps (octaves + i)), lowestCorner), highestCorner);
        __m128 sine, cosine;
        fastMath::sinCos (_mm_mul_ps (cornerHz, radiansPerHz), sine, cosine);
        cosine = _mm_mul_ps (cosine, flip);

        // A = 10^(gain / 40) and its square root (2^(gain x log2 (10) / 80)); none below -100 dB.
        const auto gain = _mm_loadu_ps (gains + i);
        const auto audible = _mm_cmpgt_ps (gain, _mm_set1_ps (-100.0f));
        const auto rootA = _mm_and_ps (audible, fastMath::exp2 (_mm_mul_ps (gain, _mm_set1_ps (0.0415241012f))));
        const auto a = _mm_mul_ps (rootA, rootA);
        const auto minus = _mm_sub_ps (a, one);
        const auto plus = _mm_add_ps (a, one);
        const auto beta = _mm_mul_ps (_mm_div_ps (sine, _mm_set1_ps (shelfQ)), rootA);
        const auto minusCos = _mm_mul_ps (minus, cosine);
        const auto plusCos = _mm_mul_ps (plus, cosine);

        const auto inverse = _mm_div_ps (one, _mm_add_ps (_mm_add_ps (plus, minusCos), beta));
        const auto aInverse = _mm_mul_ps (a, inverse);
        const auto twiceFlipped = _mm_mul_ps (two, _mm_mul_ps (flip, inverse));
        _mm_store_ps (b0 + i, _mm_mul_ps (aInverse, _mm_add_ps (_mm_sub_ps (plus, minusCos), beta)));
        _mm_store_ps (b1 + i, _mm_mul_ps (_mm_mul_ps (a, twiceFlipped), _mm_sub_ps (minus, plusCos)));
        _mm_store_ps (b2 + i, _mm_mul_ps (aInverse, _mm_sub_ps (_mm_sub_ps (plus, minusCos), beta)));
        _mm_store_ps (a1 + i, _mm_mul_ps (_mm_sub_ps (_mm_setzero_ps(), twiceFlipped), _mm_add_ps (minus, plusCos)));
        _mm_store_ps (a2 + i, _mm_mul_ps (_mm_sub_ps (_mm_add_ps (plus, minusCos), beta), inverse));
    }
}

void ShelfCourse::filter (BiquadMemory& memory, float* samples, int numSamples) const noexcept
{
    auto m = memory;

    for (int i = 0; i < numSamples; ++i)
    {
        const float c[] = { b0[i], b1[i], b2[i], a1[i], a2[i] };
        samples[i] = m.process (c, samples[i]);
    }

    memory = m;
}

void ShelfCourse::coefficientsAt (int index, float* c) const noexcept
{
    c[0] = b0[index];
    c[1] = b1[index];
    c[2] = b2[index];
    c[3] = a1[index];
    c[4] = a2[index];
}
