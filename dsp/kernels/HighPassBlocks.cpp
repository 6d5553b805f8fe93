#include "dsp/kernels/HighPassBlocks.h"

#include "dsp/simd/Paths.h"

#include <array>

namespace
{
using Matrix = std::array<std::array<double, 2>, 2>;
using Row = std::array<double, 2>;

Matrix times (const Matrix& a, const Matrix& b) noexcept
{
    Matrix product {};
    for (size_t i = 0; i < 2; ++i)
        for (size_t j = 0; j < 2; ++j)
            product[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j];
    return product;
}

Row times (const Row& row, const Matrix& m) noexcept
{
    return { row[0] * m[0][0] + row[1] * m[1][0], row[0] * m[0][1] + row[1] * m[1][1] };
}

Row times (const Matrix& m, const Row& column) noexcept
{
    return { m[0][0] * column[0] + m[0][1] * column[1], m[1][0] * column[0] + m[1][1] * column[1] };
}

Matrix inverse (const Matrix& m) noexcept
{
    const auto determinant = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    return { { { m[1][1] / determinant, -m[0][1] / determinant }, { -m[1][0] / determinant, m[0][0] / determinant } } };
}
} // namespace

// HighPassMemory::process is the state-space system memories' = A memories + B x, y = C memories + D x,
// whose transfer is D (1 - z^-1)^2 / (1 - tr A z^-1 + det A z^-2).
HighPassBlockDesign blockDesignOf (const HighPassDesign& d) noexcept
{
    const Matrix a { { { 2.0 * d.a1 - 1.0, -2.0 * d.a2 }, { 2.0 * d.a2, 1.0 - 2.0 * d.a3 } } };
    const Row b { 2.0 * d.a2, 2.0 * d.a3 };
    const Row c { -(d.k * d.a1 + d.a2), d.k * d.a2 + d.a3 - 1.0 };
    const auto direct = 1.0 - d.k * d.a2 - d.a3;
    const auto c1 = -(a[0][0] + a[1][1]);
    const auto c2 = a[0][0] * a[1][1] - a[0][1] * a[1][0];

    HighPassBlockDesign blocks {};

    // The all-pole part's answer to a unit difference, and to each of the two outputs before.
    auto& g = blocks.fromDifference;
    g[0] = direct;
    g[1] = -c1 * g[0];
    g[2] = -c1 * g[1] - c2 * g[0];
    g[3] = -c1 * g[2] - c2 * g[1];

    Row before { 0.0, 1.0 }, last { 1.0, 0.0 }; // the outputs before the four, as shares of (out1, out2)
    for (int k = 0; k < 4; ++k)
    {
        const Row next { -c1 * last[0] - c2 * before[0], -c1 * last[1] - c2 * before[1] };
        blocks.fromLastOutput[k] = next[0];
        blocks.fromOutputBefore[k] = next[1];
        before = last;
        last = next;
    }

    // Two samples back, out2 = C m + D in2 and out1 = C A m + C B in2 + D in1 give the memories m
    // then; the memories now are A^2 m + A B in2 + B in1.
    const auto cA = times (c, a);
    const Matrix observed { { { c[0], c[1] }, { cA[0], cA[1] } } };
    const auto n = times (times (a, a), inverse (observed));
    const auto cB = c[0] * b[0] + c[1] * b[1];
    const auto aB = times (a, b);

    for (size_t i = 0; i < 2; ++i)
    {
        blocks.memoryFromOutputs[i][0] = n[i][1];
        blocks.memoryFromOutputs[i][1] = n[i][0];
        blocks.memoryFromInputs[i][0] = b[i] - direct * n[i][1];
        blocks.memoryFromInputs[i][1] = aB[i] - direct * n[i][0] - cB * n[i][1];
    }

    return blocks;
}

namespace
{
void memoriesFromHistory (const HighPassBlockDesign& blocks, HighPassMemory& memory) noexcept
{
    const auto& outputs = blocks.memoryFromOutputs;
    const auto& inputs = blocks.memoryFromInputs;
    const auto& h = memory.history;
    memory.s1 = outputs[0][0] * h.out1 + outputs[0][1] * h.out2 + inputs[0][0] * h.in1 + inputs[0][1] * h.in2;
    memory.s2 = outputs[1][0] * h.out1 + outputs[1][1] * h.out2 + inputs[1][0] * h.in1 + inputs[1][1] * h.in2;
}
} // namespace

void highPassPairAtRest (const HighPassDesign& design, const HighPassBlockDesign& blocks, HighPassMemory& leftMemory,
                         HighPassMemory& rightMemory, const HighPassPairRun& run) noexcept
{
    const auto whole = run.numFrames - run.numFrames % 4;

    if (whole > 0)
    {
        simd::kernels().highPassPairAtRest (blocks, leftMemory.history, rightMemory.history,
                                            { run.inLeft, run.inRight, run.outLeft, run.outRight, whole });

        // The state-variable memories, for a per-sample run after this one.
        memoriesFromHistory (blocks, leftMemory);
        memoriesFromHistory (blocks, rightMemory);
    }

    for (int i = whole; i < run.numFrames; ++i)
    {
        run.outLeft[i] = leftMemory.process (design, run.inLeft[i]);
        run.outRight[i] = rightMemory.process (design, run.inRight[i]);
    }

    leftMemory.snapToZero();
    rightMemory.snapToZero();
}
