#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Our own parameters as a host lists them. Both formats list the first release's 28 parameters
// first, in our order, then the host's own bypass (named "Bypass" like ours), then the parameters
// added since: a parameter is found by its name, ours first. LV2 hosts (JUCE's among them) spread a
// port's value evenly between its minimum and maximum, where our own parameter and VST3 put a
// frequency on a logarithmic scale: the host's 0..1 value of a setting differs there.
namespace hostedparameters
{
inline bool isLv2 (const juce::AudioProcessor& strip)
{
    const auto* instance = dynamic_cast<const juce::AudioPluginInstance*> (&strip);
    return instance != nullptr && instance->getPluginDescription().pluginFormatName == "LV2";
}

inline juce::AudioProcessorParameter* find (juce::AudioProcessor& strip, const juce::AudioProcessorParameter& own)
{
    const auto name = own.getName (256);
    for (auto* parameter : strip.getParameters())
        if (parameter->getName (256) == name)
            return parameter;
    return nullptr;
}

// The host's 0..1 value for a setting in natural units (dB, %, ms, Hz, choice index, 0/1).
inline float normalised (const juce::AudioProcessor& strip, const juce::RangedAudioParameter& own, float natural)
{
    if (! isLv2 (strip))
        return own.convertTo0to1 (natural);

    const auto& range = own.getNormalisableRange();
    return juce::jlimit (0.0f, 1.0f, (natural - range.start) / (range.end - range.start));
}

// The setting in natural units for the host's 0..1 value.
inline float natural (const juce::AudioProcessor& strip, const juce::RangedAudioParameter& own, float hostValue)
{
    if (! isLv2 (strip))
        return own.convertFrom0to1 (hostValue);

    const auto& range = own.getNormalisableRange();
    return range.start + hostValue * (range.end - range.start);
}
} // namespace hostedparameters
