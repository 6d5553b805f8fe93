#pragma once

#include "dsp/kernels/Glide.h"
#include "dsp/kernels/HighPassBlocks.h"
#include "dsp/kernels/QuietSpan.h"

#include <vector>

// What the low cut is asked for this block.
struct LowCutSettings
{
    bool enabled = false;
    float cornerHz = 80.0f;
    bool steep = false; // 24 dB per octave instead of 12

    bool operator== (const LowCutSettings&) const = default;
};

// The low cut: a Butterworth high-pass of 12 dB per octave (one section) or 24 (two). The corner
// glides in octaves; the slope glides too, the first section's damping moving between the two
// Butterworth designs while the second section's output is mixed in or out (at 12 dB it rests,
// and a new slope starts it from zeros, brought in from nothing along the glide). Switching it on
// or off crosses over from the uncut signal and back; once off it stops and keeps its memory.
class LowCut
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec);
    void setTargets (const LowCutSettings& settings, bool jump) noexcept;

    // `scratch` holds the uncut block while the switch crosses over.
    void process (juce::AudioBuffer<float>& buffer, juce::AudioBuffer<float>& scratch, int numChannels,
                  int numSamples) noexcept;

    // For idling, as a shelving band.
    void noteOutput (float peak, int numSamples) noexcept;
    bool holdsSound() const noexcept;
    void clear() noexcept;

private:
    static constexpr int run = 64;

    void filter (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;
    void filterWhileMoving (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;
    void filterPairAtRest (float* left, float* right, int numSamples, bool steep) noexcept;

    double sampleRate = 44100.0;
    Glide cornerOctaves, steepness, onAmount;
    std::vector<HighPassMemory> firstSections, secondSections; // one of each per channel
    HighPassDesign firstAtRest, secondAtRest;
    HighPassBlockDesign firstBlocks, secondBlocks;
    bool designedAtRest = false;
    bool secondRunning = false; // the second section's memory follows the signal
    QuietSpan memory;
};
