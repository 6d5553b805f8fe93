/*
 * Provides a gtest fixture that loads the built VST3 bundle through the host-side loader, sets its
 * track layout and prepares it. Each test gets a fresh 48 kHz, 512-sample instance in `plugin`.
 * Tests can load further instances at other rates, block sizes or a mono input, and can look
 * parameters up by display name. They can also push a long buffer through an instance in
 * host-sized blocks.
 */
#pragma once

#include "tests/support/BuildPaths.h"
#include "tools/host/PluginLoader.h"

#include <gtest/gtest.h>

// The built module, loaded through JUCE's VST3 hosting as a DAW loads it.
inline juce::File builtBundle() { return juce::File (lumbra::buildPaths::vst3Bundle); }

class Vst3Fixture : public ::testing::Test
{
protected:
    void SetUp() override { plugin = load (48000.0, 512); }

    std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate, int blockSize, bool monoInput = false)
    {
        juce::String error;
        auto instance = loadVst3Plugin (builtBundle(), sampleRate, blockSize, error);
        // A failed load is recorded as a test failure but does not stop the test, so callers get
        // null back and must check it before use.
        EXPECT_NE (instance, nullptr) << error;
        if (instance != nullptr)
        {
            EXPECT_TRUE (setTrackLayout (*instance, monoInput));
            // The layout is set before prepareToPlay, so the instance is prepared with the channel
            // counts the test asked for.
            instance->prepareToPlay (sampleRate, blockSize);
        }
        return instance;
    }

    // The parameter with this display name; the first one when two share it ("Bypass").
    juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& instance, const juce::String& name)
    {
        for (auto* parameter : instance.getParameters())
            if (parameter->getName (256) == name)
                return parameter;
        return nullptr;
    }

    void process (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& audio, int blockSize)
    {
        juce::MidiBuffer midi;
        for (int start = 0; start < audio.getNumSamples(); start += blockSize)
        {
            // Each view points into the channels of `audio`, so processing writes in place. The
            // last slice may be shorter: 1000 samples at 512 give 512, then 488.
            juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), audio.getNumChannels(), start,
                                           juce::jmin (blockSize, audio.getNumSamples() - start));
            instance.processBlock (view, midi);
        }
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
