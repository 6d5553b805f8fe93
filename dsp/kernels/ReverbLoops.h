#pragma once

#include "dsp/simd/Floats.h"
#include "dsp/simd/KernelTable.h"

// The reverb's loops over a run (see ReverbKernel), written once for every path's vector: each lane
// does the sample-by-sample reverb's arithmetic in its order (the combs' damping aside, on paths that
// fuse multiply-adds: see `dampCombsIn`).
namespace reverbLoops
{
inline namespace LUMBRA_SIMD_NAMESPACE
{
using simd::Floats;
using simd::Tile;

// The same rounding as JUCE's denormal guard: adding and taking away 0.1 flushes tiny values.
template <typename V>
V undenormalised (const V& x) noexcept
{
    const V tenth (0.1f);
    return (x + tenth) - tenth;
}

inline void takeInput (const float* l, const float* r, float gain, float* input, int numSamples) noexcept
{
    const Floats g (gain);
    int i = 0;

    for (; i + simd::lanes <= numSamples; i += simd::lanes)
        simd::storeAligned (input + i, (simd::load (l + i) + simd::load (r + i)) * g);

    for (; i < numSamples; ++i)
        input[i] = (l[i] + r[i]) * gain;
}

inline void sumCombs (float* const* outputs, float* sum, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; i += simd::lanes)
    {
        Floats total (0.0f);

        for (int k = 0; k < 8; ++k)
            total = total + simd::load (outputs[k] + i);

        simd::storeAligned (sum + i, total);
    }
}

// The damping filters, a tile's lanes of combs to a vector: as many samples of as many combs are
// loaded and transposed, so each step of the filter is one vector holding the same sample of those
// combs, and the vectors of all the combs take each step in turn, so their filters overlap instead
// of waiting on one another.
//
// Where the path fuses multiply-adds, a step of the filter waits on one fused multiply-add instead
// of a multiply, an add and the denormal guard's two adds: the guard is taken once per tile of
// samples, which flushes tiny values as well. The numbers then differ from the plain path's by
// roundings (far below -100 dBFS); elsewhere each lane does the sample-by-sample arithmetic.
template <int numGroups, bool resting>
void dampCombsIn (const KernelTable::CombRun& run) noexcept
{
    constexpr int width = static_cast<int> (Tile::size);
    const Tile one (1.0f);
    const Tile restingDamping (run.restingDamping), restingFeedback (run.restingFeedback);
    const Tile restingUndamped = one - restingDamping;
    Tile last[numGroups];

    for (int g = 0; g < numGroups; ++g)
        last[g] = Tile::load_unaligned (run.last + width * g);

    const auto step = [&] (const Tile& output, Tile& state, int i)
    {
        const auto damp = resting ? restingDamping : Tile (run.damping[i]);
        const auto fedBack = resting ? restingFeedback : Tile (run.feedback[i]);
        state = undenormalised (output * (one - damp) + state * damp);
        return undenormalised (Tile (run.input[i]) + state * fedBack);
    };

    const auto fusedStep = [&] (const Tile& output, Tile& state, int i)
    {
        const auto damp = resting ? restingDamping : Tile (run.damping[i]);
        const auto fedBack = resting ? restingFeedback : Tile (run.feedback[i]);
        state = simd::multiplyAdd (state, damp, output * (resting ? restingUndamped : one - damp));
        return undenormalised (simd::multiplyAdd (state, fedBack, Tile (run.input[i])));
    };

    const auto* rows = run.rows;
    int i = 0;

    for (; i + width <= run.numSamples; i += width)
    {
        Tile v[numGroups][width];

        for (int g = 0; g < numGroups; ++g)
            simd::loadColumns (rows + width * g, i, v[g]);

        for (int t = 0; t < width; ++t)
            for (int g = 0; g < numGroups; ++g)
                v[g][t] = simd::fusesMultiplyAdd ? fusedStep (v[g][t], last[g], i + t) : step (v[g][t], last[g], i + t);

        for (int g = 0; g < numGroups; ++g)
        {
            if constexpr (simd::fusesMultiplyAdd)
                last[g] = undenormalised (last[g]);

            simd::storeColumns (v[g], rows + width * g, i);
        }
    }

    for (; i < run.numSamples; ++i)
    {
        for (int g = 0; g < numGroups; ++g)
        {
            alignas (64) float lanes[width];

            for (int k = 0; k < width; ++k)
                lanes[k] = rows[width * g + k][i];

            step (Tile::load_aligned (lanes), last[g], i).store_aligned (lanes);

            for (int k = 0; k < width; ++k)
                rows[width * g + k][i] = lanes[k];
        }
    }

    for (int g = 0; g < numGroups; ++g)
        last[g].store_unaligned (run.last + width * g);
}

inline void dampCombs (const KernelTable::CombRun& run) noexcept
{
    constexpr int width = static_cast<int> (Tile::size);

    if (run.numRows == 16)
        run.resting ? dampCombsIn<16 / width, true> (run) : dampCombsIn<16 / width, false> (run);
    else
        run.resting ? dampCombsIn<8 / width, true> (run) : dampCombsIn<8 / width, false> (run);
}

inline void allPass (float* line, float* signal, int numSamples) noexcept
{
    const Floats half (0.5f);
    int i = 0;

    for (; i + simd::lanes <= numSamples; i += simd::lanes)
    {
        const auto buffered = simd::load (line + i);
        const auto in = simd::loadAligned (signal + i);
        simd::store (line + i, undenormalised (in + buffered * half));
        simd::storeAligned (signal + i, buffered - in);
    }

    for (; i < numSamples; ++i)
    {
        const auto buffered = line[i];
        const auto in = signal[i];
        line[i] = undenormalised (in + buffered * 0.5f);
        signal[i] = buffered - in;
    }
}

template <bool resting>
void mixStereoIn (const KernelTable::MixRun& run) noexcept
{
    const Floats restingWet1 (run.restingWet1), restingWet2 (run.restingWet2), restingDry (run.restingDry);
    auto* l = run.left;
    auto* r = run.right;
    int i = 0;

    for (; i + simd::lanes <= run.numSamples; i += simd::lanes)
    {
        const auto outL = simd::loadAligned (run.wetLeft + i), outR = simd::loadAligned (run.wetRight + i);
        const auto w1 = resting ? restingWet1 : simd::loadAligned (run.wet1 + i);
        const auto w2 = resting ? restingWet2 : simd::loadAligned (run.wet2 + i);
        const auto d = resting ? restingDry : simd::loadAligned (run.dry + i);
        const auto mixedL = (outL * w1 + outR * w2) + simd::load (l + i) * d;
        const auto mixedR = (outR * w1 + outL * w2) + simd::load (r + i) * d;
        simd::store (l + i, mixedL);
        simd::store (r + i, mixedR);
    }

    for (; i < run.numSamples; ++i)
    {
        const auto outL = run.wetLeft[i], outR = run.wetRight[i];
        const auto w1 = resting ? run.restingWet1 : run.wet1[i];
        const auto w2 = resting ? run.restingWet2 : run.wet2[i];
        const auto d = resting ? run.restingDry : run.dry[i];
        l[i] = outL * w1 + outR * w2 + l[i] * d;
        r[i] = outR * w1 + outL * w2 + r[i] * d;
    }
}

inline void mixStereo (const KernelTable::MixRun& run) noexcept
{
    run.resting ? mixStereoIn<true> (run) : mixStereoIn<false> (run);
}
} // namespace LUMBRA_SIMD_NAMESPACE
} // namespace reverbLoops
