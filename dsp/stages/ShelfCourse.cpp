/*
 * Turns a run of glide values (corner in octaves, that is log2 of Hz, and gain in dB) into one
 * shelving biquad coefficient set per sample, four samples at a time with SIMD, kept in the member
 * arrays b0 to a2. `design` fills those arrays for up to `capacity` samples. `filter` then runs a
 * channel's memory through them, one set per sample. `coefficientsAt` copies out one sample's set.
 * Both read only what the last `design` wrote, so `design` must run first on each run.
 */
#include "dsp/stages/ShelfCourse.h"

#include "dsp/kernels/FastMath.h"

#include <algorithm>

void ShelfCourse::design (Glide& cornerOctaves, Glide& gainDb, int numSamples) noexcept
{
    // The glides give every sample's value; the last is repeated to fill out a group of four.
    float octaves[capacity], gains[capacity];
    // Rounds up to whole groups: 5 samples give 2 groups, 8 slots, and slots 5 to 7 repeat sample
    // 4. `numSamples` must be at least 1, since the padding reads index numSamples - 1.
    const auto groups = (numSamples + 3) / 4;
    cornerOctaves.fill (octaves, numSamples);
    gainDb.fill (gains, numSamples);
    std::fill (octaves + numSamples, octaves + 4 * groups, octaves[numSamples - 1]);
    std::fill (gains + numSamples, gains + 4 * groups, gains[numSamples - 1]);

    using simd::Floats;
    const Floats radiansPerHz (juce::MathConstants<float>::twoPi / static_cast<float> (sampleRate));
    const Floats lowestCorner (2.0f);
    const Floats highestCorner (limitShelfCorner (1.0e9f, sampleRate));
    const Floats flip (high ? -1.0f : 1.0f); // a high shelf is the low one with the cosine's sign turned
    const Floats one (1.0f);
    const Floats two (2.0f);

    for (int i = 0; i < 4 * groups; i += 4)
    {
        // The corner is 2^octaves, held between 2 Hz and the highest corner `limitShelfCorner`
        // allows.
        const auto cornerHz = xsimd::min (xsimd::max (fastMath::exp2 (simd::load (octaves + i)), lowestCorner), highestCorner);
        Floats sine, cosine;
        fastMath::sinCos (cornerHz * radiansPerHz, sine, cosine);
        cosine = cosine * flip;

        // A = 10^(gain / 40) and its square root (2^(gain x log2 (10) / 80)); none below -100 dB.
        const auto gain = simd::load (gains + i);
        const auto audible = gain > Floats (-100.0f);
        // 0.0415241012 is log2 (10) / 80, so 40 dB gives 2^1.661, about 3.162 = sqrt (10). A gain
        // of -100 dB or below masks rootA to zero, so A is 0.
        const auto rootA = simd::maskBits (audible) & fastMath::exp2 (gain * Floats (0.0415241012f));
        const auto a = rootA * rootA;
        const auto minus = a - one;
        const auto plus = a + one;
        const auto beta = simd::divide (sine, Floats (shelfQ)) * rootA;
        const auto minusCos = minus * cosine;
        const auto plusCos = plus * cosine;

        // Dividing every term by a0 leaves the stored set normalised, with a0 taken as 1.
        const auto inverse = simd::divide (one, (plus + minusCos) + beta);
        const auto aInverse = a * inverse;
        const auto twiceFlipped = two * (flip * inverse);
        simd::storeAligned (b0 + i, aInverse * ((plus - minusCos) + beta));
        simd::storeAligned (b1 + i, (a * twiceFlipped) * (minus - plusCos));
        simd::storeAligned (b2 + i, aInverse * ((plus - minusCos) - beta));
        simd::storeAligned (a1 + i, (Floats (0.0f) - twiceFlipped) * (minus + plusCos));
        simd::storeAligned (a2 + i, ((plus + minusCos) - beta) * inverse);
    }
}

void ShelfCourse::filter (BiquadMemory& memory, float* samples, int numSamples) const noexcept
{
    // Works on a local copy of the memory, written back once after the run.
    auto m = memory;

    for (int i = 0; i < numSamples; ++i)
    {
        const float c[] = { b0[i], b1[i], b2[i], a1[i], a2[i] };
        samples[i] = m.process (c, samples[i]);
    }

    memory = m;
}

// Copies in the order b0, b1, b2, a1, a2, the same order `filter` hands to the memory.
void ShelfCourse::coefficientsAt (int index, float* c) const noexcept
{
    c[0] = b0[index];
    c[1] = b1[index];
    c[2] = b2[index];
    c[3] = a1[index];
    c[4] = a2[index];
}
