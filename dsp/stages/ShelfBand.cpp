#include "dsp/stages/ShelfBand.h"

#include "dsp/kernels/Crossfade.h"

namespace
{
// Silent input for this long lets the slowest shelf (80 Hz) forget its past by far more than 140 dB.
constexpr double settleSeconds = 0.05;
} // namespace

void ShelfBand::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    channelMemories.assign (spec.numChannels, {});

    prepareGlide (gainDb, sampleRate, gainDb.getTargetValue());
    prepareGlide (cornerOctaves, sampleRate, cornerOctaves.getTargetValue());
    prepareGlide (onAmount, sampleRate, onAmount.getTargetValue());
    coefficientsAtTarget = false;
    memory.prepare (juce::roundToInt (settleSeconds * sampleRate));
}

void ShelfBand::setTargets (const ShelfBandSettings& settings, bool jump) noexcept
{
    // While the band is off, nothing of it is heard: its settings are taken as they are.
    const auto waiting = jump || restsAtZero (onAmount);
    glideTo (onAmount, settings.enabled ? 1.0f : 0.0f, jump);
    glideTo (gainDb, settings.gainDb, waiting);

    // The corner glides in octaves, so a move from 80 Hz to 400 Hz sounds even all the way.
    if (settings.cornerHz != targetCornerHz || waiting)
    {
        targetCornerHz = settings.cornerHz;
        glideTo (cornerOctaves, std::log2 (targetCornerHz), waiting);
        coefficientsAtTarget = false;
    }

    if (gainDb.isSmoothing())
        coefficientsAtTarget = false;
}

void ShelfBand::process (juce::AudioBuffer<float>& buffer, juce::AudioBuffer<float>& scratch, int numChannels,
                         int numSamples) noexcept
{
    if (restsAtZero (onAmount))
        return;

    juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), static_cast<size_t> (numChannels),
                                        static_cast<size_t> (numSamples));

    if (! onAmount.isSmoothing())
    {
        filter (block);
        return;
    }

    copyBlock (buffer, scratch, numChannels, numSamples);
    filter (block);
    crossfadeInPlace (scratch, buffer, onAmount, numChannels, numSamples);
}

void ShelfBand::filter (juce::dsp::AudioBlock<float> block) noexcept
{
    if (gainDb.isSmoothing() || cornerOctaves.isSmoothing())
    {
        filterWhileMoving (block);
        return;
    }

    // Arrived: the coefficients are those of the exact setting, computed once.
    if (! coefficientsAtTarget)
    {
        design (targetCornerHz, gainDb.getTargetValue());
        coefficientsAtTarget = true;
    }

    const auto* c = coefficients->getRawCoefficients();
    const auto numSamples = static_cast<int> (block.getNumSamples());

    if (block.getNumChannels() == 2)
    {
        processBiquadPair (c, channelMemories[0], channelMemories[1], block.getChannelPointer (0),
                           block.getChannelPointer (1), numSamples);
        return;
    }

    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
        processBiquad (c, channelMemories[channel], block.getChannelPointer (channel), numSamples);
}

// While the gain or corner moves, a new design every sample (see ShelfCourse), a run at a time.
void ShelfBand::filterWhileMoving (juce::dsp::AudioBlock<float> block) noexcept
{
    const auto numSamples = static_cast<int> (block.getNumSamples());
    if (numSamples == 0)
        return;

    ShelfCourse course (kind == Kind::high, sampleRate);
    auto n = 0;

    for (int start = 0; start < numSamples; start += n)
    {
        n = juce::jmin (ShelfCourse::capacity, numSamples - start);
        course.design (cornerOctaves, gainDb, n);

        for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
            course.filter (channelMemories[channel], block.getChannelPointer (channel) + start, n);
    }

    course.coefficientsAt (n - 1, coefficients->getRawCoefficients());
    coefficientsAtTarget = false;
}

void ShelfBand::design (float cornerHz, float gain) noexcept
{
    using Design = juce::dsp::IIR::ArrayCoefficients<float>;
    const auto corner = limitShelfCorner (cornerHz, sampleRate);
    const auto linearGain = decibelsToGain (gain);

    // Written into the band's shared coefficient set: every channel's filter picks the new values up
    // from its next sample, its memory untouched, and nothing is allocated on the audio thread.
    *coefficients = kind == Kind::low ? Design::makeLowShelf (sampleRate, corner, shelfQ, linearGain)
                                     : Design::makeHighShelf (sampleRate, corner, shelfQ, linearGain);
}

void ShelfBand::noteOutput (float peak, int numSamples) noexcept
{
    if (! restsAtZero (onAmount))
        memory.note (louderThanQuiet (peak), numSamples);
}

bool ShelfBand::holdsSound() const noexcept
{
    return ! restsAtZero (onAmount) && ! memory.isQuiet();
}

void ShelfBand::clear() noexcept
{
    if (memory.isQuiet())
        std::fill (channelMemories.begin(), channelMemories.end(), BiquadMemory {});
}
