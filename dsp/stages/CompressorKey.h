#pragma once

#include "dsp/kernels/Glide.h"
#include "dsp/kernels/HighPassBlocks.h"

#include <vector>

// The external key's channels for one block: none while no key is connected (heard as silence).
// A mono key feeds every channel's detector.
struct KeyInput
{
    const float* const* channels = nullptr;
    int numChannels = 0;

    bool isConnected() const noexcept { return channels != nullptr && numChannels > 0; }
    const float* channel (int index) const noexcept { return channels[juce::jmin (index, numChannels - 1)]; }
};

// The key filter's corner for each choice ("Off", "60 Hz", "120 Hz", "200 Hz"); 0 for "Off" and
// for anything outside the list.
float keyFilterHz (int index) noexcept;

// What the compressor's detector listens to: the audio itself or the external key, through the
// key filter (a 12 dB per octave Butterworth high-pass, so low notes stop pumping the gain) or not.
// The audio the compressor acts on is never filtered. A new source crosses over from the old one
// in half a second, switching the filter crosses over from the unfiltered key (20 ms), and a new
// corner glides in octaves.
class CompressorKey
{
public:
    // At the rate of the stage it feeds.
    void prepare (const juce::dsp::ProcessSpec& spec);
    void setTargets (bool external, float filterHz, bool jump) noexcept;

    // The detector's channels for this block, or null where it is the audio itself (the internal
    // key, unfiltered), which costs nothing.
    const float* const* feed (const juce::AudioBuffer<float>& audio, const KeyInput& external, int numChannels,
                              int numSamples) noexcept;

    // Whether the external key is heard, or crossed to or from.
    bool listensToExternal() const noexcept { return ! restsAtZero (externalAmount); }

    // Zeros in place of the filter's memory, for idling.
    void clear() noexcept;

private:
    static constexpr int run = 64;

    const float* const* source (const juce::AudioBuffer<float>& audio, const KeyInput& external, int numChannels,
                                int numSamples) noexcept;
    void filter (const float* const* key, int numChannels, int numSamples) noexcept;

    double sampleRate = 44100.0;
    Glide externalAmount, filterAmount, cornerOctaves;
    std::vector<HighPassMemory> memories; // one per channel
    HighPassDesign atRest;
    HighPassBlockDesign atRestBlocks;
    bool designedAtRest = false;
    juce::AudioBuffer<float> keyBuffer; // the key as mixed or filtered here
    std::vector<const float*> keyChannels; // what the detector reads, channel by channel
};
