#include "dsp/kernels/HighPassBlocks.h"

#include "dsp/simd/DoublePairs.h"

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
HighPassBlockDesign HighPassBlockDesign::of (const HighPassDesign& d) noexcept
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
    using simd::DoublePair;

    auto s1 = simd::pairOf (leftMemory.s1, rightMemory.s1);
    auto s2 = simd::pairOf (leftMemory.s2, rightMemory.s2);
    const auto& out = blocks.outputFromMemory;
    const auto& direct = blocks.outputFromInput;
    const auto& next = blocks.memoryFromMemory;
    const auto& fed = blocks.memoryFromInput;

    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        DoublePair x[4], y[4];
        simd::loadFourFrames (left + i, right + i, x);

        y[0] = s1 * out[0][0] + s2 * out[0][1] + x[0] * direct[0][0];
        y[1] = s1 * out[1][0] + s2 * out[1][1] + (x[0] * direct[1][0] + x[1] * direct[1][1]);
        y[2] = s1 * out[2][0] + s2 * out[2][1] + (x[0] * direct[2][0] + x[1] * direct[2][1] + x[2] * direct[2][2]);
        y[3] = s1 * out[3][0] + s2 * out[3][1] +
               (x[0] * direct[3][0] + x[1] * direct[3][1] + (x[2] * direct[3][2] + x[3] * direct[3][3]));

        const auto fed1 = (x[0] * fed[0][0] + x[1] * fed[0][1]) + (x[2] * fed[0][2] + x[3] * fed[0][3]);
        const auto fed2 = (x[0] * fed[1][0] + x[1] * fed[1][1]) + (x[2] * fed[1][2] + x[3] * fed[1][3]);
        const auto newS1 = s1 * next[0][0] + s2 * next[0][1] + fed1;
        s2 = s1 * next[1][0] + s2 * next[1][1] + fed2;
        s1 = newS1;

        simd::storeFourFrames (y, left + i, right + i);
    }

    leftMemory.s1 = simd::leftOf (s1);
    leftMemory.s2 = simd::leftOf (s2);
    rightMemory.s1 = simd::rightOf (s1);
    rightMemory.s2 = simd::rightOf (s2);

    for (; i < numSamples; ++i)
    {
        left[i] = leftMemory.process (design, left[i]);
        right[i] = rightMemory.process (design, right[i]);
    }

    leftMemory.snapToZero();
    rightMemory.snapToZero();
}
