// What a switch costs the block it lands in, measured from outside: the built .vst3 loaded through
// JUCE's VST3 hosting as a DAW loads it, 48 kHz, 32-sample blocks, typical settings, noise in. The
// host moves the parameters between two blocks (they reach the plug-in with the next block, as
// automation does), and each block is timed around the host's process call. Every scenario runs on
// five fresh instances fed the same samples; per block index the smallest time counts, so a
// preemption on a shared machine does not.

#include "bench/TypicalSettings.h"
#include "tools/host/PluginLoader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 32, runs = 5, blocksBefore = 400, blocksAfter = 40;
constexpr double deadlineUs = 1.0e6 * blockSize / rate;

juce::AudioProcessorParameter* hostedParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (100) == name)
            return parameter;

    std::fprintf (stderr, "no parameter %s\n", name.toRawUTF8());
    std::exit (1);
}

struct Scenario
{
    const char* name;
    std::vector<std::pair<const char*, float>> moves; // parameter names and their new 0..1 values
};

// The time of every block of one run, in microseconds.
std::vector<double> timeOneRun (const FoundPlugin& plugin, const juce::MemoryBlock& typicalState, const Scenario& scenario,
                                const juce::AudioBuffer<float>& noise)
{
    juce::String error;
    auto instance = plugin.instantiate (rate, blockSize, error);
    if (instance == nullptr)
    {
        std::fprintf (stderr, "%s\n", error.toRawUTF8());
        std::exit (1);
    }

    instance->setStateInformation (typicalState.getData(), static_cast<int> (typicalState.getSize()));
    instance->prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    std::vector<double> times;

    for (int index = 0; index < blocksBefore + blocksAfter; ++index)
    {
        if (index == blocksBefore)
            for (const auto& [name, value] : scenario.moves)
                hostedParameter (*instance, name)->setValue (value);

        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, noise, channel, (index * blockSize) % (noise.getNumSamples() - blockSize), blockSize);

        const auto start = std::chrono::steady_clock::now();
        instance->processBlock (block, midi);
        times.push_back (std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count());
    }

    instance->releaseResources();
    return times;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File bundle (argc > 1 ? argv[1] : LUMBRA_VST3_BUNDLE);
    juce::String error;
    const auto plugin = findVst3Plugin (bundle, error);
    if (! plugin.has_value())
    {
        std::fprintf (stderr, "%s\n", error.toRawUTF8());
        return 1;
    }

    juce::MemoryBlock typicalState;
    {
        VelbrinLumbraProcessor reference;
        TypicalSettings().applyTo (reference);
        reference.getStateInformation (typicalState);
    }

    juce::AudioBuffer<float> noise (2, 48000);
    juce::Random random (7);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample (channel, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));

    const Scenario scenarios[] = {
        { "nothing moves", {} },
        { "all six enable switches off at once",
          { { "Low Enabled", 0.0f }, { "High Enabled", 0.0f }, { "Dynamics Enabled", 0.0f }, { "Space A Enabled", 0.0f },
            { "Space B Enabled", 0.0f }, { "Echo Enabled", 0.0f } } },
        { "one enable switch off (Space A)", { { "Space A Enabled", 0.0f } } },
        { "one character change (Dynamics Snap)", { { "Dynamics Character", 0.5f } } },
        { "one fader moved (Echo)", { { "Echo", 0.3f } } },
    };

    std::printf ("Through the VST3 host, %.0f Hz, %d-sample blocks (deadline %.0f us), typical settings;\n"
                 "smallest of %d runs per block index\n", rate, blockSize, deadlineUs, runs);
    std::printf ("%-42s %12s %12s %12s\n", "what moves", "steady us", "moved us", "% deadline");

    for (const auto& scenario : scenarios)
    {
        std::vector<double> smallest (blocksBefore + blocksAfter, 1.0e9);
        for (int run = 0; run < runs; ++run)
        {
            const auto times = timeOneRun (*plugin, typicalState, scenario, noise);
            for (size_t i = 0; i < times.size(); ++i)
                smallest[i] = std::min (smallest[i], times[i]);
        }

        std::vector<double> steady (smallest.begin() + blocksBefore - 100, smallest.begin() + blocksBefore);
        std::nth_element (steady.begin(), steady.begin() + 50, steady.end());
        const auto moved = smallest[static_cast<size_t> (blocksBefore)];
        std::printf ("%-42s %12.2f %12.2f %11.2f%%\n", scenario.name, steady[50], moved, 100.0 * moved / deadlineUs);
    }

    return 0;
}
