#include "dsp/stages/LowCut.h"

#include "dsp/kernels/Crossfade.h"

#include <algorithm>

namespace
{
// Silent input for this long lets the slowest design (20 Hz, the 24 dB pair's Q of 1.3) forget
// its past by far more than 140 dB: its decay takes 21 ms per neper.
constexpr double settleSeconds = 0.4;

// The first section's damping along the slope's glide: 0 is the 12 dB section, 1 the first of
// the 24 dB pair.
double firstDamping (float steepness) noexcept
{
    return butterworthDamping + steepness * (butterworthPairDamping[0] - butterworthDamping);
}
} // namespace

void LowCut::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    firstSections.assign (spec.numChannels, {});
    secondSections.assign (spec.numChannels, {});
    prepareGlide (cornerOctaves, sampleRate, cornerOctaves.getTargetValue());
    prepareGlide (steepness, sampleRate, steepness.getTargetValue());
    prepareGlide (onAmount, sampleRate, onAmount.getTargetValue());
    designedAtRest = false;
    secondRunning = false;
    memory.prepare (juce::roundToInt (settleSeconds * sampleRate));
}

void LowCut::setTargets (const LowCutSettings& settings, bool jump) noexcept
{
    // While the cut is off, nothing of it is heard: its settings are taken as they are.
    const auto waiting = jump || restsAtZero (onAmount);
    glideTo (onAmount, settings.enabled ? 1.0f : 0.0f, jump);

    if (settings.cornerHz > 0.0f)
        glideTo (cornerOctaves, std::log2 (settings.cornerHz), waiting);
    glideTo (steepness, settings.steep ? 1.0f : 0.0f, waiting);

    if (cornerOctaves.isSmoothing() || steepness.isSmoothing() || waiting)
        designedAtRest = false;
}

void LowCut::process (juce::AudioBuffer<float>& buffer, juce::AudioBuffer<float>& scratch, int numChannels,
                      int numSamples) noexcept
{
    if (restsAtZero (onAmount) || numSamples == 0)
        return;

    if (! onAmount.isSmoothing())
    {
        filter (buffer, numChannels, numSamples);
        return;
    }

    copyBlock (buffer, scratch, numChannels, numSamples);
    filter (buffer, numChannels, numSamples);
    crossfadeInPlace (scratch, buffer, onAmount, numChannels, numSamples);
}

void LowCut::filter (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    if (cornerOctaves.isSmoothing() || steepness.isSmoothing())
    {
        filterWhileMoving (buffer, numChannels, numSamples);
        return;
    }

    if (! designedAtRest)
    {
        const auto warp = highPassWarp (std::exp2 (cornerOctaves.getTargetValue()), sampleRate);
        firstAtRest = HighPassDesign::of (warp, firstDamping (steepness.getTargetValue()));
        secondAtRest = HighPassDesign::of (warp, butterworthPairDamping[1]);
        firstBlocks = blockDesignOf (firstAtRest);
        secondBlocks = blockDesignOf (secondAtRest);
        designedAtRest = true;
    }

    // At 12 dB the second section rests; a change of slope starts it from zeros (see below).
    const auto steep = steepness.getTargetValue() > 0.5f;
    secondRunning = steep;

    if (numChannels == 2)
    {
        filterPairAtRest (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples, steep);
        return;
    }

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto first = firstSections[static_cast<size_t> (channel)];
        auto second = secondSections[static_cast<size_t> (channel)];
        auto* x = buffer.getWritePointer (channel);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto once = first.process (firstAtRest, x[i]);
            x[i] = steep ? second.process (secondAtRest, once) : once;
        }

        first.snapToZero();
        second.snapToZero();
        firstSections[static_cast<size_t> (channel)] = first;
        secondSections[static_cast<size_t> (channel)] = second;
    }
}

// Both channels in step, four samples at a time; at 24 dB the second section runs over the block
// after the first.
void LowCut::filterPairAtRest (float* left, float* right, int numSamples, bool steep) noexcept
{
    const HighPassPairRun inPlace { left, right, left, right, numSamples };
    highPassPairAtRest (firstAtRest, firstBlocks, firstSections[0], firstSections[1], inPlace);

    if (steep)
        highPassPairAtRest (secondAtRest, secondBlocks, secondSections[0], secondSections[1], inPlace);
}

// While the corner or the slope moves, a new design every sample, a run at a time.
void LowCut::filterWhileMoving (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    HighPassDesign firstDesigns[run], secondDesigns[run];
    float octaves[run], steepnesses[run];

    // The second section rested at 12 dB: it starts from zeros, heard only as the slope's glide
    // brings it in from nothing.
    if (! secondRunning)
    {
        std::fill (secondSections.begin(), secondSections.end(), HighPassMemory {});
        secondRunning = true;
    }

    for (int start = 0; start < numSamples; start += run)
    {
        const auto n = juce::jmin (run, numSamples - start);
        cornerOctaves.fill (octaves, n);
        steepness.fill (steepnesses, n);

        for (int i = 0; i < n; ++i)
        {
            const auto warp = highPassWarp (std::exp2 (octaves[i]), sampleRate);
            firstDesigns[i] = HighPassDesign::of (warp, firstDamping (steepnesses[i]));
            secondDesigns[i] = HighPassDesign::of (warp, butterworthPairDamping[1]);
        }

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto& first = firstSections[static_cast<size_t> (channel)];
            auto& second = secondSections[static_cast<size_t> (channel)];
            auto* x = buffer.getWritePointer (channel) + start;

            for (int i = 0; i < n; ++i)
            {
                const auto once = first.process (firstDesigns[i], x[i]);
                const auto twice = second.process (secondDesigns[i], once);
                x[i] = once + steepnesses[i] * (twice - once);
            }
        }
    }

    designedAtRest = false;
}

void LowCut::noteOutput (float peak, int numSamples) noexcept
{
    if (! restsAtZero (onAmount))
        memory.note (louderThanQuiet (peak), numSamples);
}

bool LowCut::holdsSound() const noexcept
{
    return ! restsAtZero (onAmount) && ! memory.isQuiet();
}

void LowCut::clear() noexcept
{
    if (! memory.isQuiet())
        return;

    std::fill (firstSections.begin(), firstSections.end(), HighPassMemory {});
    std::fill (secondSections.begin(), secondSections.end(), HighPassMemory {});
}
