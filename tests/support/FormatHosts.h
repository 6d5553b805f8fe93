#pragma once

#include "tests/support/BuildPaths.h"
#include "tools/host/HostedParameters.h"
#include "tools/host/PluginLoader.h"

#include <gtest/gtest.h>

// The two built bundles of the same plug-in, each loaded through JUCE's own hosting of its format.
inline juce::File builtVst3Bundle() { return juce::File (lumbra::buildPaths::vst3Bundle); }
inline juce::File builtLv2Bundle() { return juce::File (lumbra::buildPaths::lv2Bundle); }

inline std::unique_ptr<juce::AudioPluginInstance> loadPrepared (const juce::File& bundle, double sampleRate,
                                                                int blockSize, bool monoInput = false)
{
    juce::String error;
    auto instance = loadPlugin (bundle, sampleRate, blockSize, error);
    EXPECT_NE (instance, nullptr) << error;
    if (instance != nullptr)
    {
        if (! (monoInput && setTrackLayout (*instance, true)))
            setTrackLayout (*instance, false);
        instance->prepareToPlay (sampleRate, blockSize);
    }
    return instance;
}

// Whether the instance took a mono input bus (the VST3 module does; the LV2 ports are stereo).
inline bool hasMonoInput (const juce::AudioPluginInstance& instance)
{
    return instance.getTotalNumInputChannels() == 1;
}

// Runs `audio` (two channels) through in blocks. `monoSource` feeds the first channel as a mono
// source: to a mono bus as it is, to a stereo bus on both inputs, as a host wires a mono track.
inline void processInBlocks (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& audio, int blockSize,
                             bool monoSource = false)
{
    if (monoSource)
    {
        if (hasMonoInput (instance))
            audio.clear (1, 0, audio.getNumSamples());
        else
            audio.copyFrom (1, 0, audio, 0, 0, audio.getNumSamples());
    }

    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), 2, start,
                                       juce::jmin (blockSize, audio.getNumSamples() - start));
        instance.processBlock (view, midi);
    }
}

// Both formats list the first release's 28 parameters first, in our order, then the host's own
// bypass, then the parameters added since (see tools/host/HostedParameters.h).
constexpr int firstReleaseParameters = 28;

inline juce::AudioProcessorParameter& hostedParameter (juce::AudioProcessor& strip, const juce::RangedAudioParameter& own)
{
    auto* found = hostedparameters::find (strip, own);
    EXPECT_NE (found, nullptr) << own.getParameterID();
    return found != nullptr ? *found : *strip.getParameters()[own.getParameterIndex()];
}

inline float hostedNormalised (const juce::AudioProcessor& strip, const juce::RangedAudioParameter& own, float natural)
{
    return hostedparameters::normalised (strip, own, natural);
}

inline float hostedNatural (juce::AudioProcessor& strip, const juce::RangedAudioParameter& own)
{
    return hostedparameters::natural (strip, own, hostedParameter (strip, own).getValue());
}

// The hosted parameter for one of our own, set in the parameter's natural units (dB, %, ms, Hz,
// choice index, 0/1): both formats take the same ranges.
inline void setNatural (juce::AudioPluginInstance& instance, const juce::RangedAudioParameter& own, float natural)
{
    hostedParameter (instance, own).setValueNotifyingHost (hostedNormalised (instance, own, natural));
}
