#include "dsp/LatencyDelay.h"
#include "tests/support/ReferenceSCurve.h"

#include <gtest/gtest.h>

namespace
{
constexpr int longestDelay = 48;
constexpr int blockSize = 64;

juce::AudioBuffer<float> filled (float value)
{
    juce::AudioBuffer<float> block (2, blockSize);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (block.getWritePointer (channel), value, blockSize);
    return block;
}

// A line that held loud sound at the longest delay, then rested (no latency asked for) while
// other loud sound passed: whatever it held is old sound from then on.
LatencyDelay lineHoldingOldSound()
{
    LatencyDelay delay;
    delay.prepare (2, longestDelay, 48000.0);
    delay.setTarget (longestDelay, true);
    for (int block = 0; block < 8; ++block)
    {
        auto loud = filled (5.0f);
        delay.process (loud, 2, blockSize);
    }

    delay.setTarget (0, true);
    for (int block = 0; block < 3; ++block)
    {
        auto loud = filled (-5.0f);
        delay.process (loud, 2, blockSize);
    }
    return delay;
}
} // namespace

// Taken up again, the line plays silence until the input fed since then arrives: nothing of what
// it held before it rested, whatever delay it reads at.
TEST (LatencyDelay, TakenUpAgainItPlaysNoOldSoundAtAnyDelay)
{
    for (const auto delayTime : { 1, 17, longestDelay })
    {
        SCOPED_TRACE (delayTime);
        auto delay = lineHoldingOldSound();
        delay.setTarget (delayTime, true);

        auto block = filled (1.0f);
        delay.process (block, 2, blockSize);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (block.getSample (channel, i), i < delayTime ? 0.0f : 1.0f) << "channel " << channel << " sample " << i;
    }
}

// Taken up at a short delay and crossed over to the longest: both reads reach only silence or the
// fresh input (ones), so every output lies between 0 and 1, never near the old +-5.
TEST (LatencyDelay, ACrossoverToALongerDelayReachesNoOldSoundEither)
{
    for (const auto fedFirst : { false, true })
    {
        SCOPED_TRACE (fedFirst ? "fed one block at the short delay first" : "crossed over at once");
        auto delay = lineHoldingOldSound();
        delay.setTarget (1, true);
        if (fedFirst)
        {
            auto block = filled (1.0f);
            delay.feed (block, 2, blockSize);
        }
        delay.setTarget (longestDelay, false);
        ASSERT_TRUE (delay.isActive());

        for (int block = 0; block < 4; ++block)
        {
            auto ones = filled (1.0f);
            delay.process (ones, 2, blockSize);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                {
                    ASSERT_GE (ones.getSample (channel, i), 0.0f) << "block " << block << " sample " << i;
                    ASSERT_LE (ones.getSample (channel, i), 1.0f) << "block " << block << " sample " << i;
                }
        }
    }
}

// A new latency crosses over between the two delays along the S-curve, with no jump: a 110 Hz
// tone comes out as (1 - f) x[n - 24] + f x[n - 40] over the 20 ms after the change.
TEST (LatencyDelay, ANewDelayCrossesOverBetweenTheTwo)
{
    constexpr double rate = 48000.0;
    constexpr int fade = 960, switchAt = 16 * blockSize, length = switchAt + 2 * fade;
    const auto tone = [] (int n) { return n < 0 ? 0.0 : 0.5 * std::sin (juce::MathConstants<double>::twoPi * 110.0 * n / rate); };

    LatencyDelay delay;
    delay.prepare (2, longestDelay, rate);
    delay.setTarget (24, true);
    juce::AudioBuffer<float> audio (2, length);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            audio.setSample (channel, i, static_cast<float> (tone (i)));

    for (int start = 0; start < length; start += blockSize)
    {
        if (start == switchAt)
            delay.setTarget (40, false);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, blockSize);
        delay.process (block, 2, blockSize);
    }

    for (int n = switchAt - blockSize; n < length; ++n)
    {
        const auto x = juce::jlimit (0.0, 1.0, (n - switchAt + 1.0) / fade);
        const auto f = referenceSCurve (x);
        const auto expected = (1.0 - f) * tone (n - 24) + f * tone (n - 40);
        for (int channel = 0; channel < 2; ++channel)
            ASSERT_NEAR (audio.getSample (channel, n), expected, 1.0e-5) << "sample " << n - switchAt << " after the change";
    }
}
