#pragma once

#include "dsp/kernels/HighPassBlockDesign.h"

// The kernels that have a path of their own (plain, SSE2, AVX2, AVX-512, NEON): one table of
// entry points per path, each compiled with its instruction set (dsp/simd/PathKernels.cpp), and
// the one in force read by the stages through `simd::kernels()` (dsp/simd/Paths.h). Every entry
// works on runs of samples, so the hop through the table is paid once per run, not per sample.
// Every path does the same IEEE operations in the same order in each lane, so their results are the
// same to the bit, except where a path fuses multiply-adds (AVX2 and AVX-512): there the reverb's
// damping filters and the high-pass sections round differently, far below -100 dBFS (`roundsAsPlain`
// is false).
struct KernelTable
{
    bool roundsAsPlain; // every entry gives the plain path's numbers to the bit

    // One run of the reverb's damped combs: each comb's output row in place, its damping filter's
    // last value in `last` (comb k of channel c at 8c + k), the run's input and glides.
    struct CombRun
    {
        float* const* rows;
        int numRows; // 8 (mono) or 16 (stereo)
        float* last;
        const float* input;
        const float* damping;
        const float* feedback;
        bool resting; // the glides have arrived: `restingDamping` and `restingFeedback` for every sample
        float restingDamping, restingFeedback;
        int numSamples;
    };

    // The reverb's stereo mix: each side's wet x wet1, plus the other side's x wet2, plus its dry x dry.
    struct MixRun
    {
        float* left;
        float* right;
        const float* wetLeft;
        const float* wetRight;
        const float* wet1;
        const float* wet2;
        const float* dry;
        bool resting; // the gains have arrived: the three below for every sample
        float restingWet1, restingWet2, restingDry;
        int numSamples;
    };

    // input[i] = (left[i] + right[i]) x gain; `input` aligned to 64 bytes.
    void (*reverbInput) (const float* left, const float* right, float gain, float* input, int numSamples) noexcept;
    // sum[i] = 0 + c0[i] + ... + c7[i] in that order; rows may be read up to 15 values past the run,
    // `sum` (aligned to 64 bytes) written up to the next multiple of 16.
    void (*reverbSumCombs) (float* const* combs, float* sum, int numSamples) noexcept;
    void (*reverbDampCombs) (const CombRun& run) noexcept;
    // One allpass over a run no longer than its line: line[i] = in + line[i] / 2, out = line[i] - in.
    void (*reverbAllPass) (float* line, float* signal, int numSamples) noexcept;
    void (*reverbMixStereo) (const MixRun& run) noexcept;

    // The compressor's gains at rest and while its threshold or ratio glides (dsp/kernels/CompressorGain.h).
    void (*compressorGains) (const float* envelope, float threshold, float inverse, float exponent, float* gains,
                             int numSamples) noexcept;
    void (*compressorGainsGliding) (const float* envelope, const float* inverse, const float* exponent,
                                    bool exponentGlides, float* gains, int numSamples) noexcept;

    // A high-pass section at rest over a stereo pair, four frames at a time (a run of a multiple of
    // four; dsp/kernels/HighPassBlocks.h), going on from each channel's history and leaving its own.
    void (*highPassPairAtRest) (const HighPassBlockDesign& design, HighPassHistory& left, HighPassHistory& right,
                                const HighPassPairRun& run) noexcept;
};
