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

// The run's length is a multiple of four.
inline void pairAtRest (const HighPassBlockDesign& blocks, HighPassHistory& left, HighPassHistory& right,
                        const HighPassPairRun& run) noexcept
{
    if (run.numFrames <= 0)
        return;

    // Each coefficient in both lanes once a run, not once a block of four.
    DoublePair g[4], p[4], q[4];
    for (int k = 0; k < 4; ++k)
    {
        g[k] = DoublePair (blocks.fromDifference[k]);
        p[k] = DoublePair (blocks.fromLastOutput[k]);
        q[k] = DoublePair (blocks.fromOutputBefore[k]);
    }

    auto in1 = simd::pairOf (left.in1, right.in1);
    auto in2 = simd::pairOf (left.in2, right.in2);
    auto out1 = simd::pairOf (left.out1, right.out1);
    auto out2 = simd::pairOf (left.out2, right.out2);
    auto step = in1 - in2; // the inputs' last first difference

    for (int i = 0; i < run.numFrames; i += 4)
    {
        DoublePair x[4], u[4], y[4];
        simd::loadFourFrames (run.inLeft + i, run.inRight + i, x);

        for (int k = 0; k < 4; ++k)
        {
            const auto nextStep = x[k] - (k == 0 ? in1 : x[k - 1]);
            u[k] = nextStep - step;
            step = nextStep;
        }

        // The differences' share first: only the two outputs before wait on the block before.
        for (int k = 0; k < 4; ++k)
        {
            auto sum = u[k] * g[0];
            for (int j = k - 1; j >= 0; --j)
                sum = multiplyAdd (u[j], g[k - j], sum);
            y[k] = multiplyAdd (out1, p[k], multiplyAdd (out2, q[k], sum));
        }

        in2 = x[2];
        in1 = x[3];
        out2 = y[2];
        out1 = y[3];
        simd::storeFourFrames (y, run.outLeft + i, run.outRight + i);
    }

    left = { simd::leftOf (in1), simd::leftOf (in2), simd::leftOf (out1), simd::leftOf (out2) };
    right = { simd::rightOf (in1), simd::rightOf (in2), simd::rightOf (out1), simd::rightOf (out2) };
}
} // namespace LUMBRA_SIMD_NAMESPACE
} // namespace highPassLoops
