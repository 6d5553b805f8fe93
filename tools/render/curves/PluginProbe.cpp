/*
 * Runs the plug-in offline on a mono test signal copied to both channels. Each `run` builds a
 * fresh instance, applies the parameter settings, feeds silence for a settling stretch and then
 * the signal in blocks, and returns stereo output aligned sample for sample with the signal.
 * `onlyStage` puts "off" for every stage first and appends the measurement's own settings after
 * them.
 */
#include "tools/render/curves/PluginProbe.h"

#include "tools/render/Commands.h"

PluginProbe::PluginProbe (FoundPlugin foundPlugin, double rate, int block)
    : found (std::move (foundPlugin)), sampleRate (rate), blockSize (block)
{
}

std::vector<ParameterAssignment> PluginProbe::onlyStage (std::vector<ParameterAssignment> stageSettings)
{
    std::vector<ParameterAssignment> settings { { "lowEnabled", "off" },    { "highEnabled", "off" },
                                                { "compEnabled", "off" },   { "spaceAEnabled", "off" },
                                                { "spaceBEnabled", "off" }, { "echoEnabled", "off" } };
    settings.insert (settings.end(), stageSettings.begin(), stageSettings.end());
    return settings;
}

std::optional<juce::AudioBuffer<float>> PluginProbe::run (const std::vector<ParameterAssignment>& settings,
                                                          const std::vector<float>& signal, juce::String& error) const
{
    // A fresh instance per run, so no state from an earlier measurement carries over.
    auto plugin = found.instantiate (sampleRate, blockSize, error);
    if (plugin == nullptr)
        return std::nullopt;

    setTrackLayout (*plugin, false);
    plugin->prepareToPlay (sampleRate, blockSize);
    if (! applyAssignments (*plugin, settings, error))
        return std::nullopt;

    // Whole blocks, so the signal starts with a block as a host's playback does.
    const auto settling = (juce::roundToInt (0.25 * sampleRate) + blockSize - 1) / blockSize * blockSize;
    const auto length = static_cast<int> (signal.size());
    juce::AudioBuffer<float> output (2, length);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (int start = -settling; start < length; start += blockSize)
    {
        // The last block may be shorter. The buffer is resized without reallocating.
        const auto count = juce::jmin (blockSize, length - start);
        block.setSize (2, count, false, false, true);

        for (int i = 0; i < count; ++i)
        {
            const auto at = start + i;
            const auto value = at >= 0 ? signal[static_cast<size_t> (at)] : 0.0f;
            block.setSample (0, i, value);
            block.setSample (1, i, value);
        }

        plugin->processBlock (block, midi);

        // Output from the settling blocks, where the index is below zero, is dropped.
        for (int i = 0; i < count; ++i)
            if (start + i >= 0)
                for (int channel = 0; channel < 2; ++channel)
                    output.setSample (channel, start + i, block.getSample (channel, i));
    }

    plugin->releaseResources();
    return output;
}

std::vector<float> impulse (float amplitude, int length)
{
    // A length below 1 still gives one sample, so writing `signal[0]` stays in range.
    std::vector<float> signal (static_cast<size_t> (juce::jmax (1, length)), 0.0f);
    signal[0] = amplitude;
    return signal;
}
