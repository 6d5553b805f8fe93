#pragma once

#include "dsp/kernels/HighPassBlockDesign.h"
#include "dsp/simd/DoublePairs.h"

// The high-pass section's blocks of four (HighPassBlocks.h) over a run of a stereo pair, written
// once for every path's pair of doubles.
namespace highPassLoops
{
inline namespace LUMBRA_SIMD_NAMESPACE
{
using simd::DoublePair;
using simd::multiplyAdd;

template <size_t rows, size_t columns>
void broadcast (const double (&values)[rows][columns], DoublePair (&pairs)[rows][columns]) noexcept
{
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < columns; ++c)
            pairs[r][c] = DoublePair (values[r][c]);
}

// `memories` holds the left channel's two, then the right's; `numFrames` is a multiple of four.
inline void pairAtRest (const HighPassBlockDesign& blocks, double* memories, float* left, float* right,
                        int numFrames) noexcept
{
    // Each coefficient in both lanes once a run, not once a block of four.
    DoublePair out[4][2], direct[4][4], next[2][2], fed[2][4];
    broadcast (blocks.outputFromMemory, out);
    broadcast (blocks.outputFromInput, direct);
    broadcast (blocks.memoryFromMemory, next);
    broadcast (blocks.memoryFromInput, fed);

    auto s1 = simd::pairOf (memories[0], memories[2]);
    auto s2 = simd::pairOf (memories[1], memories[3]);

    for (int i = 0; i < numFrames; i += 4)
    {
        DoublePair x[4], y[4];
        simd::loadFourFrames (left + i, right + i, x);

        // The inputs' shares first, then the memories': the memories four samples on are all that
        // waits on the block before, two multiply-adds deep.
        for (int k = 0; k < 4; ++k)
        {
            auto sum = x[k] * direct[k][k];
            for (int j = k - 1; j >= 0; --j)
                sum = multiplyAdd (x[j], direct[k][j], sum);
            y[k] = multiplyAdd (s2, out[k][1], multiplyAdd (s1, out[k][0], sum));
        }

        DoublePair memory[2];
        for (int m = 0; m < 2; ++m)
        {
            auto sum = x[3] * fed[m][3];
            for (int j = 2; j >= 0; --j)
                sum = multiplyAdd (x[j], fed[m][j], sum);
            memory[m] = multiplyAdd (s2, next[m][1], multiplyAdd (s1, next[m][0], sum));
        }
        s1 = memory[0];
        s2 = memory[1];

        simd::storeFourFrames (y, left + i, right + i);
    }

    memories[0] = simd::leftOf (s1);
    memories[1] = simd::leftOf (s2);
    memories[2] = simd::rightOf (s1);
    memories[3] = simd::rightOf (s2);
}
} // namespace LUMBRA_SIMD_NAMESPACE
} // namespace highPassLoops
