#include "plugin/parameters/ParamIDs.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;

// Only the compressor acts: Snap (4:1) at full amount, threshold -24 dBFS, makeup +6 dB.
void compressorOnly (ProcessorHarness& harness)
{
    harness.set (ParamIDs::lowEnabled, 0.0f);
    harness.set (ParamIDs::highEnabled, 0.0f);
    harness.set (ParamIDs::compAmount, 100.0f);
    harness.set (ParamIDs::compMode, 1.0f);
    harness.settle();
}

// A 1 kHz tone at -30 dBFS (below the threshold) under a 50 Hz tone at -6 dBFS, as a vocal over a
// bass note.
juce::AudioBuffer<float> voiceOverBass (int numSamples)
{
    juce::AudioBuffer<float> audio (2, numSamples);
    audio.clear();
    for (int i = 0; i < numSamples; ++i)
    {
        const auto t = static_cast<double> (i) / rate;
        const auto value = static_cast<float> (0.0316 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t)
                                               + 0.501 * std::sin (juce::MathConstants<double>::twoPi * 50.0 * t));
        audio.setSample (0, i, value);
        audio.setSample (1, i, value);
    }
    return audio;
}

// The signal through the strip in its blocks; the largest gain reduction reported over its second half.
float settledReductionDb (ProcessorHarness& harness, juce::AudioBuffer<float>& audio)
{
    float largest = 0.0f;
    juce::MidiBuffer midi;
    const auto numSamples = audio.getNumSamples();
    for (int start = 0; start < numSamples; start += harness.blockSize)
    {
        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), audio.getNumChannels(), start,
                                       juce::jmin (harness.blockSize, numSamples - start));
        harness.processor->processBlock (view, midi);
        if (start >= numSamples / 2)
            largest = juce::jmax (largest, harness.processor->gainReductionDb.load());
    }
    return largest;
}
} // namespace

// Without the filter the bass note drives the compressor: its peak (0.53, -5.5 dBFS) is 18.5 dB
// over the threshold, some 13.9 dB of reduction at 4:1. Through the 120 Hz filter it reaches the
// detector 15 dB lower (the analog Butterworth at 50 Hz), about -18.5 dBFS with the tone: some
// 4 dB. The audio itself is not filtered: with the signal under the threshold, the output is the
// same sample for sample with the filter on or off.
TEST (KeyFilter, KeepsALowNoteFromPullingTheGainDownAndLeavesTheSoundUnfiltered)
{
    ProcessorHarness unfiltered (rate, 480), filtered (rate, 480);
    compressorOnly (unfiltered);
    compressorOnly (filtered);
    filtered.set (ParamIDs::keyFilter, 2.0f); // 120 Hz

    auto a = voiceOverBass (static_cast<int> (rate));
    auto b = voiceOverBass (static_cast<int> (rate));
    const auto withoutFilter = settledReductionDb (unfiltered, a);
    const auto withFilter = settledReductionDb (filtered, b);

    EXPECT_NEAR (withoutFilter, 13.9f, 1.5f);
    EXPECT_LT (withFilter, 6.0f);
    EXPECT_LT (withFilter, withoutFilter - 8.0f);

    // Under the threshold: only the makeup, and the same samples either way.
    ProcessorHarness quietOff (rate, 480), quietOn (rate, 480);
    compressorOnly (quietOff);
    compressorOnly (quietOn);
    quietOn.set (ParamIDs::keyFilter, 3.0f);
    auto quietA = signals::sine (50.0, rate, 9600, 0.03f);
    auto quietB = signals::sine (50.0, rate, 9600, 0.03f);
    quietOff.process (quietA);
    quietOn.process (quietB);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 4800; i < 9600; ++i)
            ASSERT_EQ (quietA.getSample (channel, i), quietB.getSample (channel, i)) << "sample " << i;
}

// The external key drives the gain and the main signal does not: a quiet track keyed by a loud
// side-chain is pulled down by the key's reduction, and a loud track keyed by silence is not.
TEST (ExternalKey, TheKeyMovesTheGainAndTheTrackDoesNot)
{
    struct Case
    {
        const char* what;
        float trackAmplitude, keyAmplitude;
        float lowestReductionDb, highestReductionDb;
    };
    // Key at 0.5 (-6 dBFS) on a 1 kHz square: 18 dB over the threshold, 13.5 dB at 4:1.
    const Case cases[] = {
        { "quiet track, loud key", 0.01f, 0.5f, 12.0f, 15.0f },
        { "loud track, silent key", 0.5f, 0.0f, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        ProcessorHarness harness (rate, 480, false, true);
        harness.set (ParamIDs::keySource, 1.0f); // from the first block, with the other settings
        compressorOnly (harness);

        juce::AudioBuffer<float> audio (4, static_cast<int> (rate / 2));
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const auto square = (i / 24) % 2 == 0 ? 1.0f : -1.0f;
            audio.setSample (0, i, c.trackAmplitude * square);
            audio.setSample (1, i, c.trackAmplitude * square);
            audio.setSample (2, i, c.keyAmplitude * square);
            audio.setSample (3, i, c.keyAmplitude * square);
        }

        const auto reduction = settledReductionDb (harness, audio);
        EXPECT_GE (reduction, c.lowestReductionDb) << c.what;
        EXPECT_LE (reduction, c.highestReductionDb) << c.what;

        // The track comes out at its level, less the reduction, plus the 6 dB makeup.
        const auto expectedDb = juce::Decibels::gainToDecibels (c.trackAmplitude) - reduction + 6.0f;
        EXPECT_NEAR (peakDb (audio, 0, audio.getNumSamples() - 4800, 4800), expectedDb, 0.5f) << c.what;
    }
}

// External with the side-chain bus inactive: the compressor hears silence, reduces nothing, and
// the window reads the key as silent.
TEST (ExternalKey, WithTheBusInactiveTheCompressorHearsSilence)
{
    ProcessorHarness harness (rate, 480);
    harness.set (ParamIDs::keySource, 1.0f);
    compressorOnly (harness);

    auto audio = signals::sine (1000.0, rate, static_cast<int> (rate / 2), 0.5f);
    EXPECT_EQ (settledReductionDb (harness, audio), 0.0f);
    EXPECT_LE (harness.processor->keyLevelDb.load(), -100.0f);
    EXPECT_NEAR (peakDb (audio, 0, audio.getNumSamples() - 4800, 4800), juce::Decibels::gainToDecibels (0.5f) + 6.0f, 0.1f);
}
