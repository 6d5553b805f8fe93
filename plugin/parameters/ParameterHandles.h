#pragma once

#include "dsp/ChainSettings.h"
#include "plugin/parameters/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

// The raw-value atomic of every parameter of the table, resolved once at construction so the audio
// thread never looks a parameter up by name. Each holds the value in natural units.
class ParameterHandles
{
public:
    explicit ParameterHandles (juce::AudioProcessorValueTreeState& state);

    // Every value the chain needs for one block, each parameter loaded once, with the tempo in force
    // (not a parameter) for the echo and the synced pre-delays. The settings are filled again only
    // when a value moved: an idling strip's block costs little more than the loads. Not for two
    // threads at once (the host never prepares and processes together).
    const ChainSettings& read (double bpm = 120.0) noexcept;

    // The same settings made afresh from the values now in force, for any thread (the host asks
    // for the tail from its own); nothing is kept.
    ChainSettings current (double bpm) const noexcept;

    // One parameter's value as the chain reads it (its choice index, its switch).
    ParameterReading reading (const juce::String& id) const noexcept;

private:
    struct Handle
    {
        const std::atomic<float>* raw;
        void (*fill) (ChainSettings&, const ParameterReading&) noexcept;
        int numChoices;
    };

    std::vector<Handle> handles; // in the table's order
    std::vector<float> lastValues; // what the last read loaded, per handle
    ChainSettings lastSettings; // filled from lastValues
    bool filled = false;
};
