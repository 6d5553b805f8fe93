/*
 * Turns a block's peak magnitude, taken over all of the buffer's channels, into a meter level in
 * dBFS that never reads below -100.
 */
#include "dsp/LevelMeter.h"

#include "dsp/kernels/BlockPeak.h"
#include "dsp/kernels/DspTypes.h"

float peakLevelDb (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    return peakToLevelDb (peakMagnitude (buffer, buffer.getNumChannels(), numSamples));
}

float peakToLevelDb (float peak) noexcept
{
    // A zero or NaN peak fails this test, so it reads as the floor instead of reaching the decibel
    // conversion.
    if (! (peak > 0.0f))
        return -100.0f;

    return juce::jmax (-100.0f, gainToDecibels (peak));
}
