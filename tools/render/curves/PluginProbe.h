#pragma once

#include "tools/host/PluginLoader.h"
#include "tools/render/Arguments.h"

#include <optional>
#include <vector>

// Runs test signals through the built plug-in as a host does, one fresh instance per run, so no
// measurement hears what an earlier one left in a tail or an envelope.
class PluginProbe
{
public:
    PluginProbe (FoundPlugin found, double sampleRate, int blockSize);

    double getSampleRate() const { return sampleRate; }

    // Every stage switched off but those the settings switch on again: a measurement hears one stage.
    static std::vector<ParameterAssignment> onlyStage (std::vector<ParameterAssignment> stageSettings);

    // Feeds `signal` to both inputs of a new stereo instance with these settings, after a quarter
    // second of silence in which the trims' start-up fade and every glide have settled; returns the
    // two output channels from the signal's first sample on.
    std::optional<juce::AudioBuffer<float>> run (const std::vector<ParameterAssignment>& settings,
                                                 const std::vector<float>& signal, juce::String& error) const;

private:
    FoundPlugin found;
    double sampleRate;
    int blockSize;
};

// A single sample of `amplitude`, then `length - 1` zeros.
std::vector<float> impulse (float amplitude, int length);
