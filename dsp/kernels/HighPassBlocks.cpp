#include "dsp/kernels/HighPassBlocks.h"

#include "dsp/simd/Paths.h"

#include <array>

namespace
{
using Matrix = std::array<std::array<double, 2>, 2>;

Matrix times (const Matrix& a, const Matrix& b) noexcept
{
    Matrix product {};
    for (size_t i = 0; i < 2; ++i)
        for (size_t j = 0; j < 2; ++j)
            product[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j];
    return product;
}
} // namespace

// HighPassMemory::process as a state-space system: memories' = A memories + B x, y = C memories + D x.
HighPassBlockDesign blockDesignOf (const HighPassDesign& d) noexcept
{
    const Matrix a { { { 2.0 * d.a1 - 1.0, -2.0 * d.a2 }, { 2.0 * d.a2, 1.0 - 2.0 * d.a3 } } };
    const double b[2] = { 2.0 * d.a2, 2.0 * d.a3 };
    const double c[2] = { -(d.k * d.a1 + d.a2), d.k * d.a2 + d.a3 - 1.0 };
    const double direct = 1.0 - d.k * d.a2 - d.a3;

    HighPassBlockDesign blocks {};
    double impulse[4] = { direct, 0.0, 0.0, 0.0 }; // the section's first four outputs for a unit input
    Matrix power { { { 1.0, 0.0 }, { 0.0, 1.0 } } }; // A^k

    for (int k = 0; k < 4; ++k)
    {
        for (size_t j = 0; j < 2; ++j)
            blocks.outputFromMemory[k][j] = c[0] * power[0][j] + c[1] * power[1][j];

        if (k < 3)
            impulse[k + 1] = blocks.outputFromMemory[k][0] * b[0] + blocks.outputFromMemory[k][1] * b[1];

        // Input j reaches the memories four samples on through A^(3 - j) B.
        for (size_t i = 0; i < 2; ++i)
            blocks.memoryFromInput[i][3 - k] = power[i][0] * b[0] + power[i][1] * b[1];

        power = times (a, power);
    }

    for (int k = 0; k < 4; ++k)
        for (int j = 0; j <= k; ++j)
            blocks.outputFromInput[k][j] = impulse[k - j];

    for (size_t i = 0; i < 2; ++i)
        for (size_t j = 0; j < 2; ++j)
            blocks.memoryFromMemory[i][j] = power[i][j];

    return blocks;
}

void highPassPairAtRest (const HighPassDesign& design, const HighPassBlockDesign& blocks, HighPassMemory& leftMemory,
                         HighPassMemory& rightMemory, float* left, float* right, int numSamples) noexcept
{
    const auto whole = numSamples - numSamples % 4;
    double memories[4] = { leftMemory.s1, leftMemory.s2, rightMemory.s1, rightMemory.s2 };
    simd::kernels().highPassPairAtRest (blocks, memories, left, right, whole);
    leftMemory.s1 = memories[0];
    leftMemory.s2 = memories[1];
    rightMemory.s1 = memories[2];
    rightMemory.s2 = memories[3];

    for (int i = whole; i < numSamples; ++i)
    {
        left[i] = leftMemory.process (design, left[i]);
        right[i] = rightMemory.process (design, right[i]);
    }

    leftMemory.snapToZero();
    rightMemory.snapToZero();
}
