// The compressor's external key through each format as a host wires it: VST3's auxiliary input
// bus and LV2's side-chain ports, through JUCE's own hosting of the built bundles.

#include "plugin/parameters/ParamIDs.h"
#include "plugin/PluginProcessor.h"
#include "tests/support/FormatHosts.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 480;

struct Case
{
    const char* what;
    bool sideChain; // the host activates the side-chain bus
    float track, key; // amplitudes of the 1 kHz squares on the main input and the side-chain
    int oversample;
    bool hostBypass;
    float expectedDb; // the track's level out
};

// Snap (4:1) at full amount: threshold -24 dBFS, makeup +6 dB. A key at 0.5 (-6 dBFS) is 18 dB
// over the threshold: 13.5 dB of reduction. A track at 0.01 is -40 dBFS, at 0.5 -6 dBFS.
const Case cases[] = {
    { "a loud key pulls a quiet track down", true, 0.01f, 0.5f, 0, false, -40.0f - 13.5f + 6.0f },
    { "a silent key leaves a loud track alone", true, 0.5f, 0.0f, 0, false, -6.02f + 6.0f },
    { "an inactive bus is a silent key", false, 0.5f, 0.0f, 0, false, -6.02f + 6.0f },
    { "the key at 2x", true, 0.01f, 0.5f, 1, false, -40.0f - 13.5f + 6.0f },
    { "the key at 4x", true, 0.01f, 0.5f, 2, false, -40.0f - 13.5f + 6.0f },
    { "the host's bypass passes the track", true, 0.01f, 0.5f, 0, true, -40.0f },
};

float squareAt (int i) { return (i / 24) % 2 == 0 ? 1.0f : -1.0f; }

// The track's peak over the last 100 ms of half a second through the instance.
float keyedTrackLevelDb (juce::AudioPluginInstance& instance, const Case& c)
{
    const auto numChannels = juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
    EXPECT_EQ (numChannels, c.sideChain ? 4 : 2);

    juce::AudioBuffer<float> audio (numChannels, static_cast<int> (rate / 2));
    for (int i = 0; i < audio.getNumSamples(); ++i)
    {
        audio.setSample (0, i, c.track * squareAt (i));
        audio.setSample (1, i, c.track * squareAt (i));
        for (int channel = 2; channel < numChannels; ++channel)
            audio.setSample (channel, i, c.key * squareAt (i));
    }

    // The host's own bypass switch: VST3's bypass parameter, LV2's enabled port.
    if (c.hostBypass)
        instance.getBypassParameter()->setValueNotifyingHost (1.0f);

    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), numChannels, start, blockSize);
        instance.processBlock (view, midi);
    }

    EXPECT_TRUE (allFinite (audio));
    return peakDb (audio, 0, audio.getNumSamples() - 4800, 4800);
}
} // namespace

TEST (SideChainHost, TheKeyMovesTheTracksGainInBothFormats)
{
    VelbrinLumbraProcessor own;
    const auto ownParameter = [&] (const juce::String& id) -> const juce::RangedAudioParameter&
    { return *own.parameters.getParameter (id); };

    for (const auto& bundle : { builtVst3Bundle(), builtLv2Bundle() })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (bundle.getFileName() + ": " + c.what);
            juce::String error;
            auto instance = loadPlugin (bundle, rate, blockSize, error);
            ASSERT_NE (instance, nullptr) << error;
            ASSERT_EQ (instance->getBusCount (true), 2);
            ASSERT_TRUE (setTrackLayout (*instance, false, c.sideChain));
            instance->prepareToPlay (rate, blockSize);

            for (const auto& [id, value] : { std::pair { ParamIDs::lowEnabled, 0.0f }, { ParamIDs::highEnabled, 0.0f },
                                             { ParamIDs::compAmount, 100.0f }, { ParamIDs::compMode, 1.0f },
                                             { ParamIDs::keySource, 1.0f },
                                             { ParamIDs::compOversample, static_cast<float> (c.oversample) } })
                setNatural (*instance, ownParameter (id), value);

            // Raised, the square key's edges overshoot in the up-sampler's half-band filter: its
            // peak, and so the reduction, is up to 0.6 dB higher.
            EXPECT_NEAR (keyedTrackLevelDb (*instance, c), c.expectedDb, c.oversample > 0 ? 0.75f : 0.5f);
            instance->releaseResources();
        }
}
