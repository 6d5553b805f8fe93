/*
 * Builds a processor the way a host would, by setting its bus layout and then preparing it, so the
 * other methods can work on it straight away. set and get reach parameters in their natural units,
 * and process feeds a buffer through in host-sized slices. The signals functions make the test
 * inputs, and peakDb, rmsDb and allFinite measure what comes out.
 */
#include "tests/support/ProcessorHarness.h"

ProcessorHarness::ProcessorHarness (double rate, int block, bool monoInput, bool sideChain)
    : processor (std::make_unique<VelbrinLumbraProcessor>()), sampleRate (rate), blockSize (block)
{
    auto layout = processor->getBusesLayout();
    // Bus 0 is the main input, and the flag chooses between one channel and two.
    layout.inputBuses.getReference (0) = monoInput ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    // Bus 1 is the side-chain. Without the flag it keeps the layout the processor already had.
    if (sideChain)
        layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
    // The layout is set before prepareToPlay, so the processor is prepared for these channel
    // counts.
    const auto taken = processor->setBusesLayout (layout);
    jassert (taken);
    juce::ignoreUnused (taken);
    processor->prepareToPlay (sampleRate, blockSize);
}

void ProcessorHarness::set (const juce::String& id, float naturalValue)
{
    auto* parameter = processor->parameters.getParameter (id);
    jassert (parameter != nullptr);
    // The parameter stores values from 0 to 1. For example, 6 dB on a linear -12 to 12 dB range
    // becomes 0.75.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (naturalValue));
}

float ProcessorHarness::get (const juce::String& id) const
{
    // The value comes back in natural units, the same units set takes.
    return processor->parameters.getRawParameterValue (id)->load();
}

void ProcessorHarness::process (juce::AudioBuffer<float>& audio, int block)
{
    juce::MidiBuffer midi;

    for (int start = 0; start < audio.getNumSamples(); start += block)
    {
        // The last slice may be shorter than the others: 1000 samples in blocks of 512 run as 512,
        // then 488.
        const auto length = juce::jmin (block, audio.getNumSamples() - start);
        // The view points into the caller's channels at start, so the processor writes its output
        // into audio in place.
        juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, length);
        processor->processBlock (view, midi);
    }
}

void ProcessorHarness::settle()
{
    // 50 ms of silence, which is 2400 samples at 48 kHz.
    juce::AudioBuffer<float> silence (2, static_cast<int> (sampleRate * 0.05));
    silence.clear();
    process (silence);
}

namespace signals
{
juce::AudioBuffer<float> sine (double frequency, double sampleRate, int numSamples, float amplitude, int numChannels)
{
    juce::AudioBuffer<float> audio (numChannels, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        // The phase is worked out from the sample index each time, so it does not drift. A 1 kHz
        // tone at 48 kHz repeats every 48 samples.
        const auto value = amplitude * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate));
        for (int channel = 0; channel < numChannels; ++channel)
            audio.setSample (channel, i, value);
    }
    return audio;
}

juce::AudioBuffer<float> impulse (int numSamples, float amplitude, int numChannels)
{
    juce::AudioBuffer<float> audio (numChannels, numSamples);
    audio.clear();
    for (int channel = 0; channel < numChannels; ++channel)
        audio.setSample (channel, 0, amplitude);
    return audio;
}

juce::AudioBuffer<float> noise (int numSamples, int seed, float amplitude, int numChannels)
{
    // The same seed gives the same noise on every run.
    juce::Random random (seed);
    juce::AudioBuffer<float> audio (numChannels, numSamples);
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            audio.setSample (channel, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return audio;
}
} // namespace signals

float peakDb (const juce::AudioBuffer<float>& audio, int channel, int start, int length)
{
    // Silence reads -200 dB rather than minus infinity.
    return juce::Decibels::gainToDecibels (audio.getMagnitude (channel, start, length), -200.0f);
}

float rmsDb (const juce::AudioBuffer<float>& audio, int channel, int start, int length)
{
    return juce::Decibels::gainToDecibels (audio.getRMSLevel (channel, start, length), -200.0f);
}

bool allFinite (const juce::AudioBuffer<float>& audio)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (channel, i)))
                return false;
    return true;
}
