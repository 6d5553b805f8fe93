#include "dsp/kernels/HighPassBlocks.h"
#include "dsp/simd/Paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// Every vector path the processor has runs each kernel of the table on the same runs (lengths that
// leave a partial vector on four, eight and sixteen lanes) and must give the plain path's numbers to
// the bit: each lane does the same IEEE operations in the same order. The one exception is the
// combs' damping on a path that fuses multiply-adds, which must agree within a few roundings. The CTest runs
// kernels_on_<path> repeat the kernel and stage tests with LUMBRA_SIMD forcing each path.
namespace
{
using simd::Path;

// Puts back the path in force when a test has taken another.
struct PathGuard
{
    Path before = simd::activePath();
    ~PathGuard() { simd::usePath (before); }
};

constexpr int runLengths[] = { 1, 3, 4, 7, 8, 13, 16, 31, 64, 127, 128 };
constexpr int padding = 16; // a run's rows may be read past their end (see the table)

std::vector<float> noise (size_t n, unsigned seed, float scale = 1.0f)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> uniform (-scale, scale);
    std::vector<float> values (n);
    for (auto& v : values)
        v = uniform (random);
    return values;
}

bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

bool within (const std::vector<float>& a, const std::vector<float>& b, float tolerance)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (! (std::abs (a[i] - b[i]) <= tolerance))
            return false;
    return true;
}

// Aligned scratch of 64 bytes and more, as the reverb's own rows are.
struct alignas (64) AlignedRun
{
    float values[128 + padding] {};
};

// Everything one pass through the table writes, for one run length.
struct TableOutputs
{
    std::vector<float> input, sums, combs, last, allPassLine, allPassSignal, mixedLeft, mixedRight, gains, glidingGains;
};

TableOutputs runTable (const KernelTable& table, int n, bool resting, int numRows)
{
    TableOutputs out;
    const auto l = noise (128, 1), r = noise (128, 2);
    AlignedRun input;
    table.reverbInput (l.data(), r.data(), 0.015f, input.values, n);
    out.input.assign (input.values, input.values + n);

    // Sixteen comb rows of the run, each with its padding.
    std::vector<AlignedRun> rows (16);
    std::vector<float*> rowPointers;
    for (size_t k = 0; k < rows.size(); ++k)
    {
        const auto values = noise (128 + padding, 10 + static_cast<unsigned> (k), 0.5f);
        std::copy (values.begin(), values.end(), rows[k].values);
        rowPointers.push_back (rows[k].values);
    }

    AlignedRun sum;
    table.reverbSumCombs (rowPointers.data(), sum.values, n);
    out.sums.assign (sum.values, sum.values + n);

    auto last = noise (16, 40, 0.3f);
    AlignedRun damping, feedback;
    const auto glide = noise (128, 41, 0.1f);
    for (int i = 0; i < 128; ++i)
    {
        damping.values[i] = 0.2f + glide[static_cast<size_t> (i)];
        feedback.values[i] = 0.84f + 0.5f * glide[static_cast<size_t> (i)];
    }

    table.reverbDampCombs ({ rowPointers.data(), numRows, last.data(), input.values, damping.values, feedback.values,
                             resting, 0.2f, 0.84f, n });
    for (int k = 0; k < numRows; ++k)
        out.combs.insert (out.combs.end(), rows[static_cast<size_t> (k)].values, rows[static_cast<size_t> (k)].values + n);
    out.last = last;

    AlignedRun line, signal;
    const auto lineValues = noise (128 + padding, 50), signalValues = noise (128, 51);
    std::copy (lineValues.begin(), lineValues.end(), line.values);
    std::copy (signalValues.begin(), signalValues.end(), signal.values);
    table.reverbAllPass (line.values, signal.values, n);
    out.allPassLine.assign (line.values, line.values + n + padding);
    out.allPassSignal.assign (signal.values, signal.values + n);

    auto mixedLeft = noise (128, 60), mixedRight = noise (128, 61);
    AlignedRun wetL, wetR, wet1, wet2, dry;
    const auto wetLeft = noise (128, 62), wetRight = noise (128, 63);
    for (int i = 0; i < 128; ++i)
    {
        wetL.values[i] = wetLeft[static_cast<size_t> (i)], wetR.values[i] = wetRight[static_cast<size_t> (i)];
        wet1.values[i] = 0.6f + glide[static_cast<size_t> (i)], wet2.values[i] = 0.1f - glide[static_cast<size_t> (i)];
        dry.values[i] = 0.8f + glide[static_cast<size_t> (i)];
    }
    table.reverbMixStereo ({ mixedLeft.data(), mixedRight.data(), wetL.values, wetR.values, wet1.values, wet2.values,
                             dry.values, resting, 0.6f, 0.1f, 0.8f, n });
    mixedLeft.resize (static_cast<size_t> (n)), mixedRight.resize (static_cast<size_t> (n));
    out.mixedLeft = mixedLeft, out.mixedRight = mixedRight;

    // Envelopes around the threshold (0.1), for each ratio's exponent and one with no square-root form.
    auto envelope = noise (128, 70, 0.3f);
    for (auto& e : envelope)
        e = std::abs (e);
    for (const auto exponent : { -0.5f, -0.75f, -0.875f, -0.6f })
    {
        std::vector<float> gains (static_cast<size_t> (n));
        table.compressorGains (envelope.data(), 0.1f, 10.0f, exponent, gains.data(), n);
        out.gains.insert (out.gains.end(), gains.begin(), gains.end());
    }

    std::vector<float> inverses (128), exponents (128), gliding (static_cast<size_t> (n));
    for (size_t i = 0; i < 128; ++i)
        inverses[i] = 9.0f + glide[i] * 10.0f, exponents[i] = -0.5f - 0.4f * std::abs (glide[i]) * 10.0f;
    for (const auto glides : { true, false })
    {
        table.compressorGainsGliding (envelope.data(), inverses.data(), glides ? exponents.data() : std::vector<float> (128, -0.75f).data(),
                                      glides, gliding.data(), n);
        out.glidingGains.insert (out.glidingGains.end(), gliding.begin(), gliding.end());
    }

    return out;
}
} // namespace

TEST (SimdPaths, TheFastestPathHereIsTakenUnlessTheEnvironmentAsksForAnother)
{
    const auto here = simd::pathsHere();
    ASSERT_FALSE (here.empty());
    EXPECT_EQ (here.front(), Path::scalar);
    PathGuard guard;
#if defined(__x86_64__)
    EXPECT_NE (std::find (here.begin(), here.end(), Path::sse2), here.end());
    EXPECT_EQ (std::find (here.begin(), here.end(), Path::neon), here.end());
    EXPECT_FALSE (simd::usePath (Path::neon)) << "a path the processor lacks is refused";
#elif defined(__aarch64__)
    EXPECT_NE (std::find (here.begin(), here.end(), Path::neon), here.end());
    EXPECT_FALSE (simd::usePath (Path::avx2));
#endif

    if (const auto* asked = std::getenv ("LUMBRA_SIMD"))
        EXPECT_STREQ (simd::nameOf (simd::activePath()), asked) << "LUMBRA_SIMD names a path this processor lacks";
    else
    {
        const auto hasAvx2 = std::find (here.begin(), here.end(), Path::avx2) != here.end();
        EXPECT_EQ (simd::activePath(), hasAvx2 ? Path::avx2 : here.back()) << "AVX2 where there is, not AVX-512";
    }

    for (const auto path : here)
        EXPECT_EQ (simd::pathNamed (simd::nameOf (path)), path);
    EXPECT_FALSE (simd::pathNamed ("sse3").has_value());
}

TEST (SimdPaths, EveryPathHereGivesThePlainPathsNumbers)
{
    PathGuard guard;
    ASSERT_TRUE (simd::usePath (Path::scalar));
    const auto& plain = simd::kernels();

    for (const auto path : simd::pathsHere())
    {
        ASSERT_TRUE (simd::usePath (path));
        const auto& table = simd::kernels();

        for (const auto n : runLengths)
            for (const auto resting : { true, false })
                for (const auto numRows : { 8, 16 })
                {
                    const auto expected = runTable (plain, n, resting, numRows);
                    const auto got = runTable (table, n, resting, numRows);
                    const auto where = std::string (simd::nameOf (path)) + ", run of " + std::to_string (n)
                                       + (resting ? ", resting" : ", gliding") + ", rows " + std::to_string (numRows);
                    EXPECT_TRUE (sameBits (got.input, expected.input)) << where;
                    EXPECT_TRUE (sameBits (got.sums, expected.sums)) << where;
                    if (table.roundsAsPlain)
                    {
                        EXPECT_TRUE (sameBits (got.combs, expected.combs)) << where;
                        EXPECT_TRUE (sameBits (got.last, expected.last)) << where;
                    }
                    else
                    {
                        // Values below 1.5; a run of up to 128 steps at a feedback below 0.9.
                        EXPECT_TRUE (within (got.combs, expected.combs, 2.0e-6f)) << where;
                        EXPECT_TRUE (within (got.last, expected.last, 2.0e-6f)) << where;
                    }
                    EXPECT_TRUE (sameBits (got.allPassLine, expected.allPassLine)) << where;
                    EXPECT_TRUE (sameBits (got.allPassSignal, expected.allPassSignal)) << where;
                    EXPECT_TRUE (sameBits (got.mixedLeft, expected.mixedLeft)) << where;
                    EXPECT_TRUE (sameBits (got.mixedRight, expected.mixedRight)) << where;
                    EXPECT_TRUE (sameBits (got.gains, expected.gains)) << where;
                    EXPECT_TRUE (sameBits (got.glidingGains, expected.glidingGains)) << where;
                }
    }
}

// The damping filters against their recursion worked out in double, on every path: a comb's new
// value is input + s x feedback, where s = output x (1 - damping) + s x damping, starting from the
// filter's last value. The guard's rounding (adding and taking away 0.1) is within 1e-8 a step.
TEST (SimdPaths, EachPathsCombsFollowTheirDampedFeedback)
{
    PathGuard guard;

    for (const auto path : simd::pathsHere())
    {
        ASSERT_TRUE (simd::usePath (path));

        for (const auto n : { 5, 64, 100 })
        {
            std::vector<AlignedRun> rows (16);
            std::vector<float*> pointers;
            std::vector<std::vector<float>> outputs;
            for (size_t k = 0; k < rows.size(); ++k)
            {
                const auto values = noise (128, 100 + static_cast<unsigned> (k), 0.5f);
                std::copy (values.begin(), values.end(), rows[k].values);
                pointers.push_back (rows[k].values);
                outputs.push_back (values);
            }

            const auto input = noise (128, 200, 0.02f);
            auto last = noise (16, 201, 0.2f);
            const auto lastBefore = last;
            const double damping = 0.25, feedback = 0.9;
            simd::kernels().reverbDampCombs ({ pointers.data(), 16, last.data(), input.data(), nullptr, nullptr, true,
                                               static_cast<float> (damping), static_cast<float> (feedback), n });

            for (size_t k = 0; k < 16; ++k)
            {
                double state = lastBefore[k];
                for (int i = 0; i < n; ++i)
                {
                    const auto at = static_cast<size_t> (i);
                    state = outputs[k][at] * (1.0 - damping) + state * damping;
                    ASSERT_NEAR (rows[k].values[i], input[at] + state * feedback, 1.0e-6)
                        << simd::nameOf (path) << ", comb " << k << ", sample " << i;
                }
                EXPECT_NEAR (last[k], state, 1.0e-6) << simd::nameOf (path) << ", comb " << k;
            }
        }
    }
}

// The high-pass section's blocks of four against the section sample by sample (the state-variable
// filter, in double), on every path: a low corner at a high rate, where the recursion is most
// sensitive, and a high one, from a history of earlier samples; then the history the run leaves.
TEST (SimdPaths, EachPathsHighPassBlocksFollowTheSectionSampleBySample)
{
    PathGuard guard;

    for (const auto path : simd::pathsHere())
        for (const auto& [corner, rate] : { std::pair { 20.0, 96000.0 }, std::pair { 500.0, 44100.0 } })
        {
            ASSERT_TRUE (simd::usePath (path));
            const auto design = HighPassDesign::of (highPassWarp (corner, rate), butterworthDamping);
            const auto blocks = blockDesignOf (design);

            HighPassMemory leftReference, rightReference;
            auto left = noise (160, 80), right = noise (160, 81, 0.25f);
            for (int i = 0; i < 32; ++i) // the history the run starts from
            {
                left[static_cast<size_t> (i)] = leftReference.process (design, left[static_cast<size_t> (i)]);
                right[static_cast<size_t> (i)] = rightReference.process (design, right[static_cast<size_t> (i)]);
            }

            auto leftBlocks = leftReference, rightBlocks = rightReference;
            auto leftExpected = left, rightExpected = right;
            for (size_t i = 32; i < 160; ++i)
            {
                leftExpected[i] = leftReference.process (design, left[i]);
                rightExpected[i] = rightReference.process (design, right[i]);
            }

            // From the inputs into other outputs, as the key filter runs.
            std::vector<float> leftOut (128), rightOut (128);
            simd::kernels().highPassPairAtRest (blocks, leftBlocks.history, rightBlocks.history,
                                                { left.data() + 32, right.data() + 32, leftOut.data(), rightOut.data(), 128 });
            std::copy (leftOut.begin(), leftOut.end(), left.begin() + 32);
            std::copy (rightOut.begin(), rightOut.end(), right.begin() + 32);

            const auto where = std::string (simd::nameOf (path)) + ", " + std::to_string (corner) + " Hz";
            for (size_t i = 32; i < 160; ++i)
            {
                ASSERT_NEAR (left[i], leftExpected[i], 1.0e-6f) << where << ", sample " << i;
                ASSERT_NEAR (right[i], rightExpected[i], 1.0e-6f) << where << ", sample " << i;
            }

            const std::pair<const HighPassHistory*, const HighPassHistory*> histories[] = {
                { &leftBlocks.history, &leftReference.history }, { &rightBlocks.history, &rightReference.history }
            };
            for (const auto& [got, expected] : histories)
            {
                EXPECT_NEAR (got->in1, expected->in1, 1.0e-9) << where;
                EXPECT_NEAR (got->in2, expected->in2, 1.0e-9) << where;
                EXPECT_NEAR (got->out1, expected->out1, 1.0e-9) << where;
                EXPECT_NEAR (got->out2, expected->out2, 1.0e-9) << where;
            }
        }
}
