/*
 * Runs a reverb with juce::Reverb's arithmetic, a run of samples at a time instead of one sample
 * at a time. `sizeLines` lays every comb and allpass line out in one allocation. `setParameters`
 * sets the glide targets. `process` cuts each block into runs no longer than the shortest line.
 * For each run it takes the input, fills the glide rows (or the resting targets), runs the combs,
 * then the allpasses, and mixes the result. The scratch rows, `atRest` and `targets` are shared by
 * those steps within a run. The constructor already prepares at 44.1 kHz, so a kernel works before
 * the host's own `prepare`.
 */
#include "dsp/kernels/ReverbKernel.h"

#include "dsp/kernels/SampleCopy.h"
#include "dsp/simd/Paths.h"

#include <algorithm>

namespace
{
// Lengths in samples at 44.1 kHz, scaled to the rate with integer division: at 48 kHz, 1116
// becomes 48000 * 1116 / 44100 = 1214.
constexpr short combTunings[] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 }; // at 44.1 kHz
constexpr short allPassTunings[] = { 556, 441, 341, 225 };
// Added to every right-channel line before scaling, so the two channels decorrelate.
constexpr int stereoSpread = 23;
constexpr double glideSeconds = 0.01;

template <typename Glide>
void fill (Glide& glide, float* values, int numSamples) noexcept
{
    // A glide that has arrived fills its row with the target, without stepping it.
    if (! glide.isSmoothing())
    {
        std::fill (values, values + numSamples, glide.getTargetValue());
        return;
    }

    for (int i = 0; i < numSamples; ++i)
        values[i] = glide.getNextValue();
}

// Exact float comparison of all six fields, so any change at all counts as new parameters.
bool sameParameters (const juce::Reverb::Parameters& a, const juce::Reverb::Parameters& b) noexcept
{
    return a.roomSize == b.roomSize && a.damping == b.damping && a.wetLevel == b.wetLevel && a.dryLevel == b.dryLevel
           && a.width == b.width && a.freezeMode == b.freezeMode;
}
} // namespace

// All the lines in one stretch of memory, each starting on its own cache line: a strip's lines
// then lie on a few pages, not one or two each. Lines of the same lengths as before keep their
// memory and places.
void ReverbKernel::sizeLines (double sampleRate)
{
    // The rate is truncated, so 44100.5 Hz sizes the lines as 44100 Hz does.
    const auto rate = static_cast<int> (sampleRate);
    std::array<int, 2 * (numCombs + numAllPasses)> sizes {};
    std::array<Line*, 2 * (numCombs + numAllPasses)> lines {};
    size_t n = 0;

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto spread = channel == 0 ? 0 : stereoSpread;

        for (int i = 0; i < numCombs; ++i, ++n)
        {
            sizes[n] = (rate * (combTunings[i] + spread)) / 44100;
            lines[n] = &combs[static_cast<size_t> (channel)][static_cast<size_t> (i)];
        }

        for (int i = 0; i < numAllPasses; ++i, ++n)
        {
            sizes[n] = (rate * (allPassTunings[i] + spread)) / 44100;
            lines[n] = &allPasses[static_cast<size_t> (channel)][static_cast<size_t> (i)];
        }
    }

    // Stays true only if memory exists and every line keeps its length; then the lines keep their
    // memory, contents and indexes.
    auto same = lineMemory.data() != nullptr;
    size_t total = 0;
    std::array<size_t, sizes.size()> offsets {};

    for (size_t k = 0; k < sizes.size(); ++k)
    {
        // At least one sample, even at a rate so low that the scaling gives zero.
        sizes[k] = juce::jmax (1, sizes[k]);
        same = same && sizes[k] == lines[k]->size;
        offsets[k] = total;
        // Each stretch is the line plus its padding, rounded up to whole 64-byte groups of 16
        // floats: 1116 + 16 = 1132 becomes 1136.
        total += static_cast<size_t> (sizes[k] + padding + 15) / 16 * 16;
    }

    if (same)
        return;

    // The new memory is zeroed later by `prepare`'s `reset`; each line's index starts at 0.
    lineMemory.allocate (total);

    for (size_t k = 0; k < sizes.size(); ++k)
        *lines[k] = { lineMemory.data() + offsets[k], sizes[k], 0 };
}

void ReverbKernel::Line::copyWrapped (const float* first, float* firstTo, const float* rest, float* restTo,
                                      int numSamples) const noexcept
{
    // `toEnd` samples reach the line's end; the remainder wraps. Callers only get here when the
    // run does cross the end, so both counts are positive.
    const auto toEnd = size - index;
    copySamples (first, firstTo, toEnd);
    copySamples (rest, restTo, numSamples - toEnd);
}

double ReverbKernel::longestCombSeconds() noexcept
{
    // Independent of the rate: (1617 + 23) / 44100, about 37 ms.
    return (*std::max_element (std::begin (combTunings), std::end (combTunings)) + stereoSpread) / 44100.0;
}

ReverbKernel::ReverbKernel()
{
    // Parameters first, so `parametersTaken` is set and the glides have targets before `prepare`
    // snaps them there.
    setParameters (Parameters());
    prepare ({ 44100.0, 512, 2 });
}

// The same parameters again change nothing, as they would not change the sample-by-sample reverb.
void ReverbKernel::setParameters (const Parameters& newParameters) noexcept
{
    // The first call always applies, because `parametersTaken` starts false.
    if (parametersTaken && sameParameters (newParameters, parameters))
        return;

    parametersTaken = true;
    atRest = false;
    // For example, wetLevel 0.33 and width 1 give wet = 0.99, wet1 = 0.99 and wet2 = 0: each
    // channel's wet output goes only to its own side.
    const auto wet = newParameters.wetLevel * 3.0f;
    glides.dry.setTargetValue (newParameters.dryLevel * 2.0f);
    glides.wet1.setTargetValue (0.5f * wet * (1.0f + newParameters.width));
    glides.wet2.setTargetValue (0.5f * wet * (1.0f - newParameters.width));

    // Frozen, the combs take no input, no damping and unit feedback, so they keep circulating what
    // they hold.
    const auto frozen = newParameters.freezeMode >= 0.5f;
    gain = frozen ? 0.0f : 0.015f;
    parameters = newParameters;
    glides.damping.setTargetValue (frozen ? 0.0f : parameters.damping * 0.4f);
    glides.feedback.setTargetValue (frozen ? 1.0f : combFeedbackFor (parameters.roomSize));
}

void ReverbKernel::prepare (const juce::dsp::ProcessSpec& spec)
{
    sizeLines (spec.sampleRate);

    // Resetting with the rate also snaps each glide's current value to its target.
    for (auto* glide : { &glides.damping, &glides.feedback, &glides.dry, &glides.wet1, &glides.wet2 })
        glide->reset (spec.sampleRate, glideSeconds);

    atRest = false;
    // Runs must not outgrow any line, or a run would read samples it has not yet written. At 8 kHz
    // the shortest allpass is 225 * 8000 / 44100 = 40 samples, so runs are 40.
    longestRun = maximumRun;

    for (const auto& lines : combs)
        for (const auto& comb : lines)
            longestRun = juce::jmin (longestRun, comb.size);

    for (const auto& lines : allPasses)
        for (const auto& allPass : lines)
            longestRun = juce::jmin (longestRun, allPass.size);

    reset();
}

void ReverbKernel::reset() noexcept
{
    // Every line is handed to a local SpreadClear that is finished at once, rather than spread
    // over later blocks.
    SpreadClear now;
    reset (now);
    now.finish();
}

void ReverbKernel::reset (SpreadClear& later) noexcept
{
    for (int channel = 0; channel < 2; ++channel)
    {
        for (auto& comb : combs[static_cast<size_t> (channel)])
            later.add (comb.data, static_cast<size_t> (comb.size + padding));

        for (auto& allPass : allPasses[static_cast<size_t> (channel)])
            later.add (allPass.data, static_cast<size_t> (allPass.size + padding));
    }

    // The damping filters' state is zeroed at once, even when the lines are cleared later.
    std::fill (std::begin (lastOfComb), std::end (lastOfComb), 0.0f);
}

void ReverbKernel::process (const ReplacingContext& context) noexcept
{
    auto& block = context.getOutputBlock();
    const auto numSamples = static_cast<int> (block.getNumSamples());

    // Bypassed, the block passes untouched and no line advances.
    if (context.isBypassed)
        return;

    if (block.getNumChannels() == 1)
        processMono (block.getChannelPointer (0), numSamples);
    else if (block.getNumChannels() == 2)
        processStereo (block.getChannelPointer (0), block.getChannelPointer (1), numSamples);
}

void ReverbKernel::processStereo (float* left, float* right, int numSamples) noexcept
{
    for (int start = 0; start < numSamples;)
    {
        // A run is the rest of the block, capped at `longestRun`.
        const auto n = runLength (numSamples - start);
        auto* l = left + start;
        auto* r = right + start;

        takeInput (l, r, n);
        fillGlides (n, true);
        // Both channels' combs are run before the allpasses, which read the `wetL` and `wetR` sums
        // the combs leave.
        runCombs (2, n);
        runAllPasses (0, wetL, n);
        runAllPasses (1, wetR, n);
        mixStereo (l, r, n);
        start += n;
    }
}

void ReverbKernel::takeGlideStep (int i) noexcept
{
    // Stepped values live in the rows, so the resting targets must not be used for this run.
    atRest = false;
    damping[i] = glides.damping.getNextValue();
    feedback[i] = glides.feedback.getNextValue();
    dry[i] = glides.dry.getNextValue();
    wet1[i] = glides.wet1.getNextValue();
    wet2[i] = glides.wet2.getNextValue();
}

void ReverbKernel::processStereoStepped (float* left, float* right, int numSamples) noexcept
{
    // No `fillGlides` here: `takeGlideStep` already filled the rows for each sample, so
    // `numSamples` must not exceed `longestRunLength()`.
    takeInput (left, right, numSamples);
    runCombs (2, numSamples);
    runAllPasses (0, wetL, numSamples);
    runAllPasses (1, wetR, numSamples);
    mixStereo (left, right, numSamples);
}

void ReverbKernel::takeInput (const float* l, const float* r, int numSamples) noexcept
{
    simd::kernels().reverbInput (l, r, gain, input, numSamples);
}

void ReverbKernel::mixStereo (float* l, float* r, int numSamples) const noexcept
{
    simd::kernels().reverbMixStereo ({ l, r, wetL, wetR, wet1, wet2, dry, atRest, targets.wet1, targets.wet2, targets.dry,
                                       numSamples });
}

void ReverbKernel::processMono (float* samples, int numSamples) noexcept
{
    for (int start = 0; start < numSamples;)
    {
        const auto n = runLength (numSamples - start);
        auto* s = samples + start;

        // Mono feeds the single channel scaled by `gain`, with no left and right sum.
        for (int i = 0; i < n; ++i)
            input[i] = s[i] * gain;

        fillGlides (n, false);
        runCombs (1, n);
        runAllPasses (0, wetL, n);

        for (int i = 0; i < n; ++i)
            s[i] = atRest ? wetL[i] * targets.wet1 + s[i] * targets.dry : wetL[i] * wet1[i] + s[i] * dry[i];

        start += n;
    }
}

// The glides' values for the run, one per sample, as the sample-by-sample reverb reads them
// (mono reads no second wet gain). Once every glide has arrived, their targets, taken once.
void ReverbKernel::fillGlides (int numSamples, bool stereo) noexcept
{
    const auto moving = glides.damping.isSmoothing() || glides.feedback.isSmoothing() || glides.dry.isSmoothing()
                        || glides.wet1.isSmoothing() || glides.wet2.isSmoothing();

    if (! moving)
    {
        // The targets are copied once, on entering rest; later resting runs reuse them.
        if (! atRest)
            targets = { glides.damping.getTargetValue(), glides.feedback.getTargetValue(), glides.dry.getTargetValue(),
                        glides.wet1.getTargetValue(), glides.wet2.getTargetValue() };

        atRest = true;
        return;
    }

    atRest = false;

    fill (glides.damping, damping, numSamples);
    fill (glides.feedback, feedback, numSamples);
    fill (glides.dry, dry, numSamples);
    fill (glides.wet1, wet1, numSamples);

    // Mono never reads `wet2`, so its row is left unfilled.
    if (stereo)
        fill (glides.wet2, wet2, numSamples);
}

// The combs' outputs are what they wrote a full comb length ago; each channel's sum is taken in
// the combs' order, then each comb writes its damped feedback in their place.
void ReverbKernel::runCombs (int numChannels, int numSamples) noexcept
{
    const auto& kernels = simd::kernels();

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* rows = combRows + channel * numCombs;

        // Each row points into the line where the run does not wrap, and otherwise at that comb's
        // own `combRun` copy.
        for (int k = 0; k < numCombs; ++k)
            rows[k] = combs[static_cast<size_t> (channel)][static_cast<size_t> (k)].borrow (combRun[channel * numCombs + k],
                                                                                           numSamples);

        // The sum reads the comb outputs written one line length ago, before damping overwrites
        // the rows.
        kernels.reverbSumCombs (rows, channel == 0 ? wetL : wetR, numSamples);
    }

    // All combs of all channels are damped in one call, overwriting each row with the value to
    // write back.
    kernels.reverbDampCombs ({ combRows, numChannels * numCombs, lastOfComb, input, damping, feedback, atRest,
                               targets.damping, targets.feedback, numSamples });

    // Copied rows are written back across the wrap, and every line's index moves on by the run.
    for (int channel = 0; channel < numChannels; ++channel)
        for (int k = 0; k < numCombs; ++k)
            combs[static_cast<size_t> (channel)][static_cast<size_t> (k)].giveBack (combRows[channel * numCombs + k],
                                                                                   numSamples);
}

// In a run no longer than the allpass, every value it reads is already written: each allpass
// takes the whole run at once, one after the other.
void ReverbKernel::runAllPasses (int channel, float* signal, int numSamples) noexcept
{
    const auto& kernels = simd::kernels();

    for (auto& allPass : allPasses[static_cast<size_t> (channel)])
    {
        // One scratch run serves every allpass, because each finishes and gives its run back
        // before the next one borrows.
        auto* line = allPass.borrow (lineRun, numSamples);
        kernels.reverbAllPass (line, signal, numSamples);
        allPass.giveBack (line, numSamples);
    }
}
