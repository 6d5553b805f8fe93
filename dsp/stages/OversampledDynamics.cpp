#include "dsp/stages/OversampledDynamics.h"

#include "dsp/kernels/Crossfade.h"

#include <cmath>

OversampledDynamics::OversampledDynamics()
{
    for (int i = 0; i < fadeInSamples; ++i)
    {
        const auto position = static_cast<float> (i) / fadeInSamples;
        fadeInCurve[static_cast<size_t> (i)] = 0.5f * (1.0f - std::cos (juce::MathConstants<float>::pi * position));
    }

    for (int setting = 1; setting < numSettings; ++setting)
    {
        paths[static_cast<size_t> (setting)].resampler = std::make_unique<Resampler> (setting);
        paths[static_cast<size_t> (setting)].keyResampler = std::make_unique<Resampler> (setting);
        paths[static_cast<size_t> (setting)].factor = 1 << setting;
    }
}

void OversampledDynamics::prepare (const juce::dsp::ProcessSpec& spec)
{
    maximumBlock = static_cast<int> (spec.maximumBlockSize);

    for (auto& path : paths)
    {
        const auto factor = static_cast<juce::uint32> (path.factor);
        path.stage.prepare ({ spec.sampleRate * path.factor, spec.maximumBlockSize * factor, spec.numChannels });

        if (path.resampler != nullptr)
        {
            path.resampler->prepare (static_cast<int> (spec.numChannels), maximumBlock);
            path.keyResampler->prepare (static_cast<int> (spec.numChannels), maximumBlock);
            path.keyResamplerRunning = false;
            path.scratch.setSize (static_cast<int> (spec.numChannels), static_cast<int> (spec.maximumBlockSize * factor));
            path.fadingInput.setSize (static_cast<int> (spec.numChannels), maximumBlock);
            path.freshSamples = fadeInSamples;
        }
    }

    outgoingBuffer.setSize (static_cast<int> (spec.numChannels), maximumBlock);
    prepareGlide (crossover, spec.sampleRate, 1.0f);
    outgoing = -1;
    paused = false;
}

int OversampledDynamics::latencyOf (int setting) const noexcept
{
    const auto& resampler = paths[static_cast<size_t> (oversamplingSetting (setting))].resampler;
    return resampler != nullptr ? resampler->latency() : 0;
}

void OversampledDynamics::setTargets (const DynamicsSettings& settings, bool jump) noexcept
{
    wanted = oversamplingSetting (settings.oversampling);

    if (jump)
    {
        crossover.setCurrentAndTargetValue (1.0f);
        outgoing = -1;

        if (wanted != active)
        {
            active = wanted;
            auto& path = paths[static_cast<size_t> (active)];
            if (path.resampler != nullptr)
                path.resampler->reset();
        }
    }
    else if (wanted != active && outgoing < 0)
    {
        startCrossover (wanted, settings);
    }

    paths[static_cast<size_t> (active)].stage.setTargets (settings, jump);

    if (outgoing >= 0)
        paths[static_cast<size_t> (outgoing)].stage.setTargets (settings, false);
}

// The stage taking over starts at the settings and the envelope of the one it replaces, from
// empty resampler memories into which the signal fades.
void OversampledDynamics::startCrossover (int setting, const DynamicsSettings& settings) noexcept
{
    auto& from = paths[static_cast<size_t> (active)];
    auto& to = paths[static_cast<size_t> (setting)];

    to.stage.setTargets (settings, true);
    to.stage.continueFrom (from.stage);
    restart (to);

    outgoing = active;
    active = setting;
    crossover.setCurrentAndTargetValue (0.0f);
    crossover.setTargetValue (1.0f);
}

float OversampledDynamics::process (juce::AudioBuffer<float>& buffer, const KeyInput& external,
                                    juce::AudioBuffer<float>& scratch, int numChannels, int numSamples) noexcept
{
    auto& current = paths[static_cast<size_t> (active)];

    if (paused)
    {
        restart (current);
        paused = false;
    }

    if (outgoing < 0)
        return run (current, buffer, external, scratch, numChannels, numSamples);

    copyBlock (buffer, outgoingBuffer, numChannels, numSamples);
    const auto outgoingReduction = run (paths[static_cast<size_t> (outgoing)], outgoingBuffer, external, scratch,
                                        numChannels, numSamples);
    const auto reduction = run (current, buffer, external, scratch, numChannels, numSamples);
    crossfadeInPlace (outgoingBuffer, buffer, crossover, numChannels, numSamples);

    if (! crossover.isSmoothing())
        outgoing = -1;

    return juce::jmax (reduction, outgoingReduction);
}

// The host-rate stage works on the block itself; a resampled one a prepared block's length at a
// time, as long blocks as the host sends.
float OversampledDynamics::run (Path& path, juce::AudioBuffer<float>& buffer, const KeyInput& external,
                                juce::AudioBuffer<float>& scratch, int numChannels, int numSamples) noexcept
{
    if (path.resampler == nullptr)
        return path.stage.process (buffer, external, scratch, numChannels, numSamples);

    auto reduction = 0.0f;

    for (int start = 0; start < numSamples; start += maximumBlock)
    {
        const auto n = juce::jmin (maximumBlock, numSamples - start);
        float* channels[2] = { buffer.getWritePointer (0, start), buffer.getWritePointer (numChannels > 1 ? 1 : 0, start) };
        juce::AudioBuffer<float> part (channels, numChannels, n); // refers to the block: allocates nothing
        const float* keyChannels[2] = {};
        KeyInput keyPart;
        if (external.isConnected())
        {
            for (int channel = 0; channel < 2; ++channel)
                keyChannels[channel] = external.channel (channel) + start;
            keyPart = { keyChannels, juce::jmin (2, external.numChannels) };
        }
        reduction = juce::jmax (reduction, runResampled (path, part, keyPart, numChannels, n));
    }

    return reduction;
}

float OversampledDynamics::runResampled (Path& path, juce::AudioBuffer<float>& buffer, const KeyInput& external,
                                         int numChannels, int numSamples) noexcept
{
    float* raised[2] = {};
    for (int channel = 0; channel < juce::jmin (numChannels, 2); ++channel)
        raised[channel] = path.resampler->up (channel, fadedIn (path, channel, buffer.getReadPointer (channel), numSamples), numSamples);
    path.freshSamples = juce::jmin (fadeInSamples, path.freshSamples + numSamples);
    path.resamplerUsed = true;

    const auto raisedSamples = numSamples * path.factor;
    juce::AudioBuffer<float> raisedBuffer (raised, numChannels, raisedSamples); // refers: allocates nothing
    const auto raisedKey = raiseKey (path, external, numSamples);
    const auto reduction = path.stage.process (raisedBuffer, raisedKey, path.scratch, numChannels, raisedSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        path.resampler->down (channel, buffer.getWritePointer (channel), numSamples);

    return reduction;
}

// The external key at the path's rate, only while its stage listens to it. A key resampler that
// did not run in the last block starts from empty memories: the key it raises is crossed in from
// nothing (or heard through a crossover that has barely begun), so their start is not heard.
KeyInput OversampledDynamics::raiseKey (Path& path, const KeyInput& external, int numSamples) noexcept
{
    path.keyRaised = {};

    if (! external.isConnected() || ! path.stage.listensToExternal())
    {
        path.keyResamplerRunning = false;
        return {};
    }

    if (! path.keyResamplerRunning)
        path.keyResampler->reset();
    path.keyResamplerRunning = true;

    const auto numKeyChannels = juce::jmin (2, external.numChannels);
    for (int channel = 0; channel < numKeyChannels; ++channel)
        path.keyRaised[static_cast<size_t> (channel)] = path.keyResampler->up (channel, external.channel (channel), numSamples);

    return { path.keyRaised.data(), numKeyChannels };
}

void OversampledDynamics::restart (Path& path) noexcept
{
    if (path.resampler == nullptr)
        return;

    path.resampler->reset();
    path.freshSamples = 0;
}

// A raised-cosine fade over the first samples after a fresh start; afterwards the input as it is.
// The curve is worked out once: a cosine per sample made the crossover's first block the dearest.
const float* OversampledDynamics::fadedIn (Path& path, int channel, const float* input, int numSamples) const noexcept
{
    if (path.freshSamples >= fadeInSamples)
        return input;

    auto* faded = path.fadingInput.getWritePointer (channel);
    const auto fading = juce::jmin (numSamples, fadeInSamples - path.freshSamples);
    for (int i = 0; i < fading; ++i)
        faded[i] = input[i] * fadeInCurve[static_cast<size_t> (path.freshSamples + i)];
    std::copy (input + fading, input + numSamples, faded + fading);
    return faded;
}

bool OversampledDynamics::holdsSound() const noexcept
{
    return paths[static_cast<size_t> (active)].stage.holdsSound()
           || (outgoing >= 0 && paths[static_cast<size_t> (outgoing)].stage.holdsSound());
}

// Idling starts after a stretch of silent input far longer than any latency, so the resamplers
// hold only quiet samples: they are cleared with the envelopes. One that has not run since it was
// last cleared holds zeros already and is left untouched (its memory is out of the cache by then).
void OversampledDynamics::clear() noexcept
{
    for (auto& path : paths)
    {
        path.stage.clear();
        if (path.resampler != nullptr && path.resamplerUsed && ! path.stage.holdsSound())
        {
            path.resampler->reset();
            path.resamplerUsed = false;
        }
    }
}

bool OversampledDynamics::awaitsChange() const noexcept
{
    return paths[static_cast<size_t> (active)].stage.awaitsCharacter() || wanted != active;
}
