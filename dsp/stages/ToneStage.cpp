/*
 * Maps each band's character index to a shelf corner frequency and fans every stage call out to
 * the low cut, the low shelf and the high shelf. Processing runs them in that order on the same
 * buffer in place, sharing one scratch buffer, so each band hears the one before it.
 */
#include "dsp/stages/ToneStage.h"

float lowShelfCornerHz (int characterIndex) noexcept
{
    // Any index but 0 or 1, negative ones included, falls to the default row: index 7 gives 400
    // Hz.
    switch (characterIndex)
    {
        case 0: return 200.0f; // "Warm"
        case 1: return 80.0f;  // "Deep"
        default: return 400.0f; // "Air-Cut"
    }
}

float highShelfCornerHz (int characterIndex) noexcept
{
    switch (characterIndex)
    {
        case 0: return 8000.0f; // "Silk"
        case 1: return 5000.0f; // "Sheen"
        default: return 10000.0f; // "Crisp"
    }
}

void ToneStage::prepare (const juce::dsp::ProcessSpec& spec)
{
    lowCut.prepare (spec);
    low.prepare (spec);
    high.prepare (spec);
}

void ToneStage::setTargets (const ToneSettings& settings, bool jump) noexcept
{
    lowCut.setTargets (settings.lowCut, jump);
    low.setTargets (settings.low, jump);
    high.setTargets (settings.high, jump);
}

void ToneStage::process (juce::AudioBuffer<float>& buffer, juce::AudioBuffer<float>& scratch, int numChannels,
                         int numSamples) noexcept
{
    // Each band filters the buffer in place, so the order here is the order the signal takes.
    lowCut.process (buffer, scratch, numChannels, numSamples);
    low.process (buffer, scratch, numChannels, numSamples);
    high.process (buffer, scratch, numChannels, numSamples);
}

// The shelves cut by 12 dB at most, so the stage's output is a fair measure of every memory.
void ToneStage::noteOutput (float peak, int numSamples) noexcept
{
    lowCut.noteOutput (peak, numSamples);
    low.noteOutput (peak, numSamples);
    high.noteOutput (peak, numSamples);
}

bool ToneStage::holdsSound() const noexcept
{
    // The stage holds sound while any one band does, so idling waits for the slowest band.
    return lowCut.holdsSound() || low.holdsSound() || high.holdsSound();
}

void ToneStage::clear() noexcept
{
    lowCut.clear();
    low.clear();
    high.clear();
}
