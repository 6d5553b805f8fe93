// The chain on its own, as the processor drives it: plain settings and buffers, no plug-in.

#include "dsp/Chain.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int prepared = 64;

// Every stage heard: both shelves cut or boosted, the compressor working hard, both spaces and
// the echo at half their level.
ChainSettings everyStageOn()
{
    ChainSettings settings;
    settings.inputGain = 1.4f;
    settings.tone.low = { true, 100.0f, 6.0f };
    settings.tone.high = { true, 8000.0f, -4.0f };
    settings.dynamics = { true, 1, 0.9f, 0 };
    settings.spaceA = { true, 1, 0.5f, 30.0f, false, 120.0 };
    settings.spaceB = { true, 2, 0.5f, 80.0f, false, 120.0 };
    settings.echo = { true, 2, 0.5f, 0.5f, 120.0 };
    settings.blend = 0.8f;
    return settings;
}

// The settings of block `index`: Oversample moves to 2x, then to 4x five blocks later (the first
// crossover lasts 20 ms, so the second is asked for in its middle), and the host's bypass goes on
// and off again.
ChainSettings settingsOfBlock (int index)
{
    auto settings = everyStageOn();
    settings.dynamics.oversampling = index >= 20 ? 2 : index >= 15 ? 1 : 0;
    settings.bypass = index >= 40 && index < 46;
    return settings;
}
} // namespace

// Blocks of 1, 17, the prepared size plus one and four times it, in turn: a block longer than the
// prepared size runs as pieces of that size, so its result is that of the same pieces sent as
// blocks of their own (and nothing is written past a buffer: the sanitizer build runs this too).
TEST (Chain, BlocksOfAnyLengthRunAsPiecesOfThePreparedSizeThroughEveryStageAndSwitch)
{
    const int lengths[] = { 1, 17, prepared + 1, 4 * prepared };
    constexpr int numBlocks = 60;
    int total = 0;
    for (int i = 0; i < numBlocks; ++i)
        total += lengths[i % 4];

    const auto input = signals::noise (total, 5, 0.5f);
    auto longBlocks = input, pieces = input;
    Chain asBlocks, asPieces;
    asBlocks.allowIdling (false);
    asPieces.allowIdling (false);
    asBlocks.prepare (rate, prepared, 2, settingsOfBlock (0));
    asPieces.prepare (rate, prepared, 2, settingsOfBlock (0));

    for (int i = 0, start = 0; i < numBlocks; start += lengths[i % 4], ++i)
    {
        const auto length = lengths[i % 4];
        juce::AudioBuffer<float> block (longBlocks.getArrayOfWritePointers(), 2, start, length);
        asBlocks.process (block, settingsOfBlock (i), i == 0);

        for (int offset = 0; offset < length; offset += prepared)
        {
            juce::AudioBuffer<float> piece (pieces.getArrayOfWritePointers(), 2, start + offset,
                                            juce::jmin (prepared, length - offset));
            asPieces.process (piece, settingsOfBlock (i), i == 0 && offset == 0);
        }
    }

    ASSERT_TRUE (allFinite (longBlocks));
    EXPECT_GT (peakDb (longBlocks, 0, 0, total), -20.0f);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < total; ++i)
            ASSERT_EQ (longBlocks.getSample (channel, i), pieces.getSample (channel, i)) << "channel " << channel << ", sample " << i;
}

// A 2x setting delays an impulse by its latency: at defaults (every stage at rest), what comes out
// is the impulse again, shaped only by the linear-phase resampler, centred that many samples late.
TEST (Chain, AnOversampledChainDelaysAnImpulseByTheLatencyItReports)
{
    ChainSettings settings;
    settings.dynamics.oversampling = 1;
    Chain chain;
    chain.prepare (rate, 512, 2, settings);
    const auto latency = chain.latencyOf (1);
    ASSERT_GT (latency, 0);
    EXPECT_EQ (chain.latencyOf (0), 0);

    juce::AudioBuffer<float> silence (2, 512);
    for (int i = 0; i < 20; ++i) // past the trims' fade-in from silence
    {
        silence.clear();
        chain.process (silence, settings, i == 0);
    }

    auto audio = signals::impulse (512);
    chain.process (audio, settings, false);

    int loudest = 0;
    for (int i = 1; i < 512; ++i)
        if (std::abs (audio.getSample (0, i)) > std::abs (audio.getSample (0, loudest)))
            loudest = i;
    EXPECT_EQ (loudest, latency);
    EXPECT_NEAR (audio.getSample (0, loudest), 1.0f, 0.05f);
}

// A chain that was never prepared passes silence and touches nothing it has not sized.
TEST (Chain, AnUnpreparedChainOutputsSilence)
{
    Chain chain;
    auto audio = signals::noise (300, 3);
    chain.process (audio, ChainSettings {}, true);
    EXPECT_EQ (audio.getMagnitude (0, 300), 0.0f);
}
