// libFuzzer target: the fuzzer's bytes as a sequence of host calls on the processor. It prepares at
// any supported rate and block size, runs blocks of 0 to four times that size (the strip's and the
// host's bypass), sets any parameter to any value at any moment, saves and restores the state,
// releases and prepares again (with the side-chain bus active or not, as a host switches it), and
// feeds silence, full-scale noise, a sine or a step, to the track and the key alike. Every output
// sample must be finite and, for input within full scale, far below what could only be a blow-up.

#include "plugin/PluginProcessor.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
// The loudest the strip can make full scale: +24 dB in, +12 dB from each shelf, +6 dB makeup, the
// returns piling up, +24 dB out. Anything above this is a blow-up, not a setting.
constexpr float blowUp = 1.0e5f;

class Bytes
{
public:
    Bytes (const uint8_t* data, size_t size) : data (data), size (size) {}

    bool empty() const { return position >= size; }
    int next() { return empty() ? 0 : data[position++]; }
    int next16() { return next() | (next() << 8); }

private:
    const uint8_t* data;
    size_t size, position = 0;
};

[[noreturn]] void fail (const char* what, int step)
{
    std::fprintf (stderr, "audio path broken at step %d: %s\n", step, what);
    std::abort();
}

void fill (juce::AudioBuffer<float>& audio, int kind, juce::Random& random, double& phase)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        auto* samples = audio.getWritePointer (channel);
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            switch (kind)
            {
                case 0: samples[i] = 0.0f; break;
                case 1: samples[i] = 2.0f * random.nextFloat() - 1.0f; break;
                case 2: samples[i] = static_cast<float> (std::sin (phase + 0.05 * i)); break;
                default: samples[i] = channel == 0 ? 1.0f : -1.0f; break;
            }
        }
    }
    phase += 0.05 * audio.getNumSamples();
}

// The track's stereo pair, and the side-chain's active or not.
void setSideChain (VelbrinLumbraProcessor& processor, bool active)
{
    auto layout = processor.getBusesLayout();
    layout.inputBuses.getReference (1) = active ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::disabled();
    if (! processor.setBusesLayout (layout))
        fail ("the side-chain layout refused", -1);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // JUCE runs for the life of the process. The pointer is volatile so that the optimiser keeps it
    // where LeakSanitizer looks (the corpus replays run with leak checks at -O1).
    static auto* volatile juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);

    constexpr double rates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
    Bytes bytes (data, size);
    juce::Random random (1);
    double phase = 0.0;

    VelbrinLumbraProcessor processor;
    auto prepared = 1 + bytes.next16() % 2048;
    processor.prepareToPlay (rates[bytes.next() % 6], prepared);
    const auto& parameters = processor.getParameters();
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> audio (4, 4 * 2048);

    for (int step = 0; step < 64 && ! bytes.empty(); ++step)
    {
        switch (bytes.next() % 7)
        {
            case 0:
            case 1:
            {
                const auto length = bytes.next16() % (4 * prepared + 1);
                const auto hostBypass = bytes.next() % 8 == 0;
                const auto channels = juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
                juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), channels, length);
                fill (block, bytes.next() % 4, random, phase);
                if (hostBypass)
                    processor.processBlockBypassed (block, midi);
                else
                    processor.processBlock (block, midi);

                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < length; ++i)
                        if (! (std::abs (block.getSample (channel, i)) < blowUp))
                            fail ("an output sample not finite or blown up", step);
                break;
            }
            case 2:
            case 3:
            {
                auto* parameter = parameters[bytes.next() % parameters.size()];
                parameter->setValueNotifyingHost (static_cast<float> (bytes.next16()) / 65535.0f);
                break;
            }
            case 4:
            {
                juce::MemoryBlock state;
                processor.getStateInformation (state);
                processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
                break;
            }
            case 5:
            {
                processor.releaseResources();
                prepared = 1 + bytes.next16() % 2048;
                const auto rate = rates[bytes.next() % 6];
                setSideChain (processor, bytes.next() % 2 == 1);
                processor.prepareToPlay (rate, prepared);
                break;
            }
            default:
                processor.setManualBpm (static_cast<float> (bytes.next16() % 400));
                break;
        }
    }

    return 0;
}
