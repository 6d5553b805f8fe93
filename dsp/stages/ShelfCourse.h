#pragma once

#include "dsp/kernels/Biquad.h"
#include "dsp/kernels/Glide.h"

// The shelves' Q: the cookbook's gentlest shelf with no bump.
constexpr float shelfQ = 0.7071f;

// A corner at or above Nyquist makes the biquad unstable; at the usual rates no corner comes near this.
inline float limitShelfCorner (float cornerHz, double sampleRate) noexcept
{
    return juce::jmin (cornerHz, static_cast<float> (0.45 * sampleRate));
}

// A shelf on its way from one setting to another: the cookbook design (as JUCE's) taken anew for
// every sample of a run from that sample's corner and gain, then the filter run with each
// sample's own coefficients. A gain or corner moved in steps, even small ones, would modulate
// the signal at the step rate and be heard as a buzz on a bright shelf. The designs of a run are
// worked out together, with polynomial exponentials and sines, four samples at a time.
class ShelfCourse
{
public:
    static constexpr int capacity = 32;

    ShelfCourse (bool high, double sampleRate) noexcept : high (high), sampleRate (sampleRate) {}

    // One design per sample, from the next numSamples (1 .. capacity) values of the corner's glide
    // in octaves (log2 of Hz) and of the gain's in decibels.
    void design (Glide& cornerOctaves, Glide& gainDb, int numSamples) noexcept;

    // Filters a channel's run with the designs, one sample each.
    void filter (BiquadMemory& memory, float* samples, int numSamples) const noexcept;

    // The normalised b0 b1 b2 a1 a2 of a sample's design.
    void coefficientsAt (int index, float* c) const noexcept;

private:
    bool high;
    double sampleRate;
    alignas (16) float b0[capacity], b1[capacity], b2[capacity], a1[capacity], a2[capacity];
};
