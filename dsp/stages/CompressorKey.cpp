#include "dsp/stages/CompressorKey.h"

#include <algorithm>

float keyFilterHz (int index) noexcept
{
    switch (index)
    {
        case 1: return 60.0f;
        case 2: return 120.0f;
        case 3: return 200.0f;
        default: return 0.0f; // "Off"
    }
}

namespace
{
// A new key crosses over more slowly than a control glides: the detector rises from a silent key to
// a loud one along this half-second S-curve, where a 20 ms crossover let the compressor's attack
// snap its gain down on a held note (hard knee: the threshold is crossed a few milliseconds in,
// with a kink heard as a click).
constexpr double keyChangeSeconds = 0.5;
} // namespace

void CompressorKey::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    const auto numChannels = static_cast<int> (spec.numChannels);
    memories.assign (static_cast<size_t> (numChannels), {});
    keyBuffer.setSize (numChannels, static_cast<int> (spec.maximumBlockSize));
    keyChannels.assign (static_cast<size_t> (numChannels), nullptr);
    externalAmount.reset (sampleRate, keyChangeSeconds);
    externalAmount.setCurrentAndTargetValue (externalAmount.getTargetValue());
    prepareGlide (filterAmount, sampleRate, filterAmount.getTargetValue());
    prepareGlide (cornerOctaves, sampleRate, cornerOctaves.getTargetValue());
    designedAtRest = false;
}

void CompressorKey::setTargets (bool external, float filterHz, bool jump) noexcept
{
    glideTo (externalAmount, external ? 1.0f : 0.0f, jump);

    // While the filter is out, nothing of it is heard: a corner is taken as it is.
    const auto waiting = jump || restsAtZero (filterAmount);
    glideTo (filterAmount, filterHz > 0.0f ? 1.0f : 0.0f, jump);

    if (filterHz > 0.0f)
        glideTo (cornerOctaves, std::log2 (filterHz), waiting);

    if (waiting || cornerOctaves.isSmoothing())
        designedAtRest = false;
}

const float* const* CompressorKey::feed (const juce::AudioBuffer<float>& audio, const KeyInput& external,
                                         int numChannels, int numSamples) noexcept
{
    if (! listensToExternal() && restsAtZero (filterAmount))
        return nullptr;

    numChannels = juce::jmin (numChannels, static_cast<int> (keyChannels.size()));
    const auto* const* key = source (audio, external, numChannels, numSamples);

    if (restsAtZero (filterAmount))
        return key;

    filter (key, numChannels, numSamples);
    return keyChannels.data();
}

// The unfiltered key: the audio, the external key (silence where none is connected), or a
// crossover from one to the other.
const float* const* CompressorKey::source (const juce::AudioBuffer<float>& audio, const KeyInput& external,
                                           int numChannels, int numSamples) noexcept
{
    const auto connected = external.isConnected();

    if (! externalAmount.isSmoothing())
    {
        for (int channel = 0; channel < numChannels; ++channel)
        {
            const float* chosen = audio.getReadPointer (channel);

            if (listensToExternal())
            {
                if (connected)
                {
                    chosen = external.channel (channel);
                }
                else
                {
                    keyBuffer.clear (channel, 0, numSamples);
                    chosen = keyBuffer.getReadPointer (channel);
                }
            }

            keyChannels[static_cast<size_t> (channel)] = chosen;
        }

        return keyChannels.data();
    }

    forEachGlideRun (externalAmount, numSamples, [&] (const float* amount, int start, int count)
    {
        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto* inside = audio.getReadPointer (channel) + start;
            auto* mixed = keyBuffer.getWritePointer (channel) + start;

            if (connected)
            {
                const auto* outside = external.channel (channel) + start;
                for (int i = 0; i < count; ++i)
                    mixed[i] = inside[i] + amount[i] * (outside[i] - inside[i]);
            }
            else
            {
                for (int i = 0; i < count; ++i)
                    mixed[i] = (1.0f - amount[i]) * inside[i];
            }
        }
    });

    for (int channel = 0; channel < numChannels; ++channel)
        keyChannels[static_cast<size_t> (channel)] = keyBuffer.getReadPointer (channel);

    return keyChannels.data();
}

// The high-passed key, in the key's own buffer, crossed over from the unfiltered one while the
// filter switches. A gliding corner takes a new design every sample, a run at a time.
void CompressorKey::filter (const float* const* key, int numChannels, int numSamples) noexcept
{
    const auto moving = cornerOctaves.isSmoothing();
    const auto switching = filterAmount.isSmoothing();

    if (! moving && ! designedAtRest)
    {
        atRest = HighPassDesign::of (highPassWarp (std::exp2 (cornerOctaves.getTargetValue()), sampleRate),
                                     butterworthDamping);
        atRestBlocks = blockDesignOf (atRest);
        designedAtRest = true;
    }

    // At rest, both channels in step, four samples at a time, straight into the buffer. (`key` may
    // be `keyChannels` itself: each channel is read before it is pointed at the buffer.)
    if (! moving && ! switching && numChannels == 2)
    {
        highPassPairAtRest (atRest, atRestBlocks, memories[0], memories[1],
                            { key[0], key[1], keyBuffer.getWritePointer (0), keyBuffer.getWritePointer (1), numSamples });
        keyChannels[0] = keyBuffer.getReadPointer (0);
        keyChannels[1] = keyBuffer.getReadPointer (1);
        return;
    }

    // Otherwise sample by sample, in place in the buffer.
    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* own = keyBuffer.getWritePointer (channel);
        if (key[channel] != own)
            std::copy (key[channel], key[channel] + numSamples, own);
        keyChannels[static_cast<size_t> (channel)] = own;
    }

    HighPassDesign designs[run];
    float octaves[run], amounts[run];

    for (int start = 0; start < numSamples; start += run)
    {
        const auto n = juce::jmin (run, numSamples - start);

        if (moving)
        {
            cornerOctaves.fill (octaves, n);
            for (int i = 0; i < n; ++i)
                designs[i] = HighPassDesign::of (highPassWarp (std::exp2 (octaves[i]), sampleRate), butterworthDamping);
        }

        if (switching)
            filterAmount.fill (amounts, n);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto section = memories[static_cast<size_t> (channel)];
            auto* key = keyBuffer.getWritePointer (channel) + start;

            for (int i = 0; i < n; ++i)
            {
                const auto high = section.process (moving ? designs[i] : atRest, key[i]);
                key[i] = switching ? key[i] + amounts[i] * (high - key[i]) : high;
            }

            memories[static_cast<size_t> (channel)] = section;
        }
    }

    if (moving)
        designedAtRest = false;

    for (auto& section : memories)
        section.snapToZero();
}

void CompressorKey::clear() noexcept
{
    std::fill (memories.begin(), memories.end(), HighPassMemory {});
}
