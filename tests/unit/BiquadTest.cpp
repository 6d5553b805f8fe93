/*
 * Checks the filter kernels against JUCE's IIR filter by rendering one signal both ways for every
 * rate, channel count and block size in equivalenceCases(). It then checks a low shelf's gain at
 * DC and at 20 kHz against the shelf's definition. Both renders walk the signal in blocks and pick
 * a shelf by where each block starts. In the middle third the coefficients are redesigned before
 * every sample, so a kernel that read stale coefficients, or lost its state across a redesign,
 * would drift from JUCE's output.
 */
#include "dsp/kernels/Biquad.h"
#include "dsp/kernels/DspTypes.h"
#include "tests/support/EquivalenceSignals.h"

#include <gtest/gtest.h>

namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;
using Design = juce::dsp::IIR::ArrayCoefficients<float>;

// The shelves the tone stage uses, at rest for a third of the render each, with the middle third
// redesigned every sample as while a gain glides.
enum class Stretch
{
    lowShelf,
    moving,
    highShelf
};

// Thirds come from integer division: for a length of 9000, samples 0 to 2999 are lowShelf, 3000 to
// 5999 moving and the rest highShelf. Callers pass a block's start, so a block that straddles a
// boundary keeps the stretch of its first sample.
Stretch stretchAt (int sample, int length)
{
    return sample < length / 3 ? Stretch::lowShelf : (sample < 2 * length / 3 ? Stretch::moving : Stretch::highShelf);
}

void designFor (Coefficients& coefficients, Stretch stretch, double rate, int sample)
{
    // While moving, the low shelf's gain climbs by 0.0001 a sample from 1.0 and wraps every 5000
    // samples (sample 7500 gives 1.25), so neighbouring samples never share coefficients.
    if (stretch == Stretch::lowShelf)
        coefficients = Design::makeLowShelf (rate, 200.0f, 0.7071f, 2.0f);
    else if (stretch == Stretch::highShelf)
        coefficients = Design::makeHighShelf (rate, 6000.0f, 0.7071f, 0.5f);
    else
        coefficients = Design::makeLowShelf (rate, 200.0f, 0.7071f, 1.0f + 0.0001f * static_cast<float> (sample % 5000));
}

// JUCE's filter, one per channel sharing the coefficients: blocks at rest, sample by sample while moving.
juce::AudioBuffer<float> renderJuce (const EquivalenceCase& c, const juce::AudioBuffer<float>& signal)
{
    // Starts as the identity (b0 = a0 = 1, the rest 0) until the first block designs it. Every
    // channel's filter holds this one pointer, so writing through *coefficients redesigns all of
    // them at once.
    Coefficients::Ptr coefficients { new Coefficients (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f) };
    std::vector<juce::dsp::IIR::Filter<float>> filters;
    for (int channel = 0; channel < c.numChannels; ++channel)
        filters.emplace_back (coefficients);

    // Works on a copy so the caller's signal stays intact for the other render.
    auto audio = signal;
    const auto length = audio.getNumSamples();

    forEachBlock (audio, c.blockSize, [&] (juce::AudioBuffer<float>& block, int start)
    {
        const auto stretch = stretchAt (start, length);

        if (stretch != Stretch::moving)
        {
            designFor (*coefficients, stretch, c.sampleRate, start);
            for (int channel = 0; channel < c.numChannels; ++channel)
            {
                juce::dsp::AudioBlock<float> view (block);
                auto channelView = view.getSingleChannelBlock (static_cast<size_t> (channel));
                filters[static_cast<size_t> (channel)].process (ReplacingContext (channelView));
            }
            return;
        }

        // Per sample: redesign first, then every channel filters that sample. renderOwn keeps the
        // same order so the two stay comparable.
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            designFor (*coefficients, stretch, c.sampleRate, start + i);
            for (int channel = 0; channel < c.numChannels; ++channel)
                block.setSample (channel, i, filters[static_cast<size_t> (channel)].processSample (block.getSample (channel, i)));
        }
    });

    return audio;
}

juce::AudioBuffer<float> renderOwn (const EquivalenceCase& c, const juce::AudioBuffer<float>& signal)
{
    Coefficients coefficients (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    std::vector<BiquadMemory> memories (static_cast<size_t> (c.numChannels));
    auto audio = signal;
    const auto length = audio.getNumSamples();

    forEachBlock (audio, c.blockSize, [&] (juce::AudioBuffer<float>& block, int start)
    {
        const auto stretch = stretchAt (start, length);
        // Read once per block. Each later designFor writes into the same coefficients object, and
        // the kernels below see every redesign through this pointer.
        const auto* k = coefficients.getRawCoefficients();

        if (stretch != Stretch::moving)
        {
            designFor (coefficients, stretch, c.sampleRate, start);
            // Two channels go through the paired kernel with one memory each; any other count
            // filters channel 0 alone.
            if (c.numChannels == 2)
                processBiquadPair (k, memories[0], memories[1], block.getWritePointer (0), block.getWritePointer (1),
                                   block.getNumSamples());
            else
                processBiquad (k, memories[0], block.getWritePointer (0), block.getNumSamples());
            return;
        }

        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            designFor (coefficients, stretch, c.sampleRate, start + i);
            for (int channel = 0; channel < c.numChannels; ++channel)
                block.setSample (channel, i, memories[static_cast<size_t> (channel)].process (k, block.getSample (channel, i)));
        }
    });

    return audio;
}

class BiquadEquivalence : public ::testing::TestWithParam<EquivalenceCase>
{
};

TEST_P (BiquadEquivalence, FiltersLikeJuceIirFilterAtRestAndWhileRedesigned)
{
    const auto c = GetParam();
    const auto signal = equivalenceSignal (c.numChannels, c.sampleRate, 0.6);
    const auto expected = renderJuce (c, signal);
    const auto actual = renderOwn (c, signal);

    // A near-silent render would make any difference look tiny, so the rendered peak must clear
    // 0.1 first.
    ASSERT_GT (peakOf (expected), 0.1f);
    const auto differenceDb = largestDifferenceDb (expected, actual);
    RecordProperty ("largestDifferenceDb", std::to_string (differenceDb));
    EXPECT_LT (differenceDb, -100.0);
}

INSTANTIATE_TEST_SUITE_P (RatesChannelsAndBlocks, BiquadEquivalence, ::testing::ValuesIn (equivalenceCases()),
                          [] (const auto& info) { return equivalenceCaseName (info.param); });

// A +6.02 dB low shelf (gain 2) passes DC at twice its level and leaves 20 kHz alone, worked out
// from the shelf's definition rather than from the filter. 20 kHz at 48 kHz repeats every 12
// samples, so the RMS over whole repeats is exactly the amplitude over root two.
TEST (Biquad, LowShelfDoublesDcAndLeavesTheTopAlone)
{
    Coefficients coefficients;
    coefficients = Design::makeLowShelf (48000.0, 200.0f, 0.7071f, 2.0f);
    BiquadMemory memory;
    // 4800 samples is 0.1 s at 48 kHz, and the last one must read 0.5 × 2 = 1.0.
    std::vector<float> dc (4800, 0.5f);
    processBiquad (coefficients.getRawCoefficients(), memory, dc.data(), static_cast<int> (dc.size()));
    EXPECT_NEAR (dc.back(), 1.0f, 1.0e-3f); // within 0.01 dB: the float coefficients' rounding at DC

    // A fresh memory, so the sine starts from rest rather than from the DC run's state.
    BiquadMemory top;
    std::vector<float> sine (4800);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * 20000.0 * static_cast<double> (i) / 48000.0));
    processBiquad (coefficients.getRawCoefficients(), top, sine.data(), static_cast<int> (sine.size()));

    double power = 0.0;
    // Only samples 2400 onward count, leaving out the start-up. That is 200 whole 12-sample
    // repeats, so an untouched sine gives an RMS of exactly sqrt(0.5), checked to within 0.005.
    for (size_t i = 2400; i < sine.size(); ++i)
        power += static_cast<double> (sine[i]) * sine[i];
    EXPECT_NEAR (std::sqrt (power / 2400.0), std::sqrt (0.5), 0.005);
}
} // namespace
