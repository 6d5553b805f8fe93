/*
 * Feeds NaN and infinite samples through the processor and through silenceNonFiniteSamples
 * directly. Each bad sample should come out as zero while its neighbours pass unchanged. The level
 * meters must stay finite, and a block carrying bad samples must leave no lasting non-finite state
 * in the chain's memory. With bypass on, the block is expected back untouched, infinities
 * included.
 */
#include "dsp/kernels/InputGuard.h"
#include "plugin/parameters/ParamIDs.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Every stage with memory engaged, so a poisoned sample would stay in the chain.
void engageEveryStage (ProcessorHarness& harness)
{
    // Gains, compression, both spaces, pre-delay and a 90 % echo feedback all hold past samples,
    // so a bad value reaching any of them would keep recirculating into later blocks.
    harness.set (ParamIDs::lowGain, 6.0f);
    harness.set (ParamIDs::highGain, -4.0f);
    harness.set (ParamIDs::compAmount, 80.0f);
    harness.set (ParamIDs::spaceAMix, 60.0f);
    harness.set (ParamIDs::spaceAPreDelay, 30.0f);
    harness.set (ParamIDs::spaceBMix, 60.0f);
    harness.set (ParamIDs::echoMix, 70.0f);
    harness.set (ParamIDs::echoFeedback, 90.0f);
}
} // namespace

TEST (NonFiniteInput, ABadBlockDoesNotPoisonTheRestOfTheSession)
{
    const float badValues[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity() };

    for (const auto bad : badValues)
    {
        SCOPED_TRACE (bad);
        ProcessorHarness harness (48000.0, 256);
        engageEveryStage (harness);

        auto glitch = signals::noise (256, 5, 0.5f);
        glitch.setSample (0, 10, bad);
        glitch.setSample (1, 200, bad);
        // The smallest denormal is finite, so it sits in the same block as the bad values without
        // being one of them.
        glitch.setSample (0, 100, std::numeric_limits<float>::denorm_min());
        harness.process (glitch);
        EXPECT_TRUE (std::isfinite (harness.processor->inputLevelDb.load()));
        EXPECT_TRUE (std::isfinite (harness.processor->outputLevelDb.load()));

        // One second of fresh noise after the bad block; its last 1000 samples must still carry
        // signal, so a chain stuck at silence would fail too.
        auto after = signals::noise (48000, 7, 0.5f);
        harness.process (after);
        EXPECT_TRUE (allFinite (after));
        EXPECT_TRUE (std::isfinite (harness.processor->outputLevelDb.load()));
        EXPECT_GT (after.getMagnitude (0, 47000, 1000), 0.01f);
    }
}

TEST (NonFiniteInput, BadSamplesAreSilencedAndTheirNeighboursKept)
{
    ProcessorHarness harness (48000.0, 512);
    // Settled before the bad samples arrive, so the neighbours of each bad sample can be compared
    // with the input to within 1e-5.
    harness.settle();

    auto audio = signals::noise (512, 9, 0.5f);
    const auto input = audio;
    audio.setSample (0, 100, std::numeric_limits<float>::quiet_NaN());
    audio.setSample (1, 300, std::numeric_limits<float>::infinity());
    harness.process (audio);

    EXPECT_NEAR (audio.getSample (0, 100), 0.0f, 1.0e-6f);
    EXPECT_NEAR (audio.getSample (1, 300), 0.0f, 1.0e-6f);
    EXPECT_NEAR (audio.getSample (0, 101), input.getSample (0, 101), 1.0e-5f);
    EXPECT_NEAR (audio.getSample (1, 299), input.getSample (1, 299), 1.0e-5f);
}

TEST (NonFiniteInput, BypassStillPassesTheBlockUntouched)
{
    ProcessorHarness harness;
    // With bypass on, the guard is not applied either: the infinity at sample 5 is expected back
    // as it went in.
    harness.set (ParamIDs::bypass, 1.0f);
    auto audio = signals::noise (64, 3);
    audio.setSample (0, 5, std::numeric_limits<float>::infinity());
    harness.process (audio);
    EXPECT_TRUE (std::isinf (audio.getSample (0, 5)));
}

// The guard's scan runs over the whole block whatever its length: a bad sample at any position,
// the first and the last included, on either channel, becomes zero, and every other sample is
// left exactly as it was.
TEST (NonFiniteInput, ABadSampleAtAnyPositionOfAnyBlockLengthIsSilencedAlone)
{
    const float badValues[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity() };

    // Lengths from a single sample up to 512, several of them odd, so every position of every
    // length is tried on each channel with each bad value.
    for (const auto length : { 1, 3, 4, 5, 16, 37, 512 })
        for (const auto bad : badValues)
            for (int channel = 0; channel < 2; ++channel)
                for (int position = 0; position < length; ++position)
                {
                    const auto input = signals::noise (length, 11, 0.5f);
                    auto audio = input;
                    audio.setSample (channel, position, bad);
                    silenceNonFiniteSamples (audio, 2, length);

                    for (int c = 0; c < 2; ++c)
                        for (int i = 0; i < length; ++i)
                            ASSERT_EQ (audio.getSample (c, i), c == channel && i == position ? 0.0f : input.getSample (c, i))
                                << "block of " << length << ", " << bad << " at " << channel << ", " << position;
                }
}
