#include "dsp/stages/LowCut.h"
#include "tests/support/SignalAnalysis.h"

#include <gtest/gtest.h>

namespace
{
// The analog Butterworth high-pass of `order`: |H|^2 = x^2n / (1 + x^2n), x = f / corner.
double butterworthDb (double frequency, double corner, int order)
{
    const auto x2n = std::pow (frequency / corner, 2.0 * order);
    return 10.0 * std::log10 (x2n / (1.0 + x2n));
}

// Two seconds of the cut's answer to a unit impulse: the slowest design (20 Hz, 24 dB) has died
// away by hundreds of decibels by then, so its spectrum is the filter's response. A mono track, or
// both channels of a pair with the right one's impulse a sample later and half as high (so a
// channel mix-up shows), in blocks of an odd length, so that the pair's four-at-a-time runs and
// their per-sample ends take turns.
float impulseHeight (int channel) { return channel == 0 ? 1.0f : 0.5f; }

juce::AudioBuffer<float> impulseResponse (double rate, float cornerHz, bool steep, int numChannels)
{
    constexpr int block = 509;
    LowCut cut;
    cut.prepare ({ rate, static_cast<juce::uint32> (block), static_cast<juce::uint32> (numChannels) });
    cut.setTargets ({ true, cornerHz, steep }, true);

    juce::AudioBuffer<float> response (numChannels, static_cast<int> (2.0 * rate)), scratch (numChannels, block);
    response.clear();
    for (int channel = 0; channel < numChannels; ++channel)
        response.setSample (channel, channel, impulseHeight (channel));

    for (int start = 0; start < response.getNumSamples(); start += block)
    {
        const auto n = juce::jmin (block, response.getNumSamples() - start);
        juce::AudioBuffer<float> part (response.getArrayOfWritePointers(), numChannels, start, n);
        cut.process (part, scratch, numChannels, n);
    }

    return response;
}
} // namespace

// Above the corner within 0.1 dB of the analog prototype; below it, falling 12 or 24 dB per
// octave within 0.5 dB, for both slopes, three corners and three rates.
TEST (LowCut, FollowsTheAnalogButterworthAboveTheCornerAndItsSlopeBelow)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto corner : { 20.0f, 120.0f, 500.0f })
            for (const auto steep : { false, true })
                for (const auto numChannels : { 1, 2 })
                {
                    const auto order = steep ? 4 : 2;
                    const auto response = impulseResponse (rate, corner, steep, numChannels);
                    const auto where = juce::String (corner) + " Hz, " + juce::String (order * 6) + " dB/oct at "
                                     + juce::String (rate) + ", " + juce::String (numChannels) + " channel(s)";

                    for (int channel = 0; channel < numChannels; ++channel)
                    {
                        const auto heightDb = juce::Decibels::gainToDecibels (static_cast<double> (impulseHeight (channel)));

                        for (const auto ratio : { 1.0, 1.5, 2.0, 4.0, 10.0 })
                        {
                            const auto frequency = corner * ratio;
                            EXPECT_NEAR (responseDb (response, channel, frequency, rate) - heightDb,
                                         butterworthDb (frequency, corner, order), 0.1)
                                << where << ", channel " << channel << ", at " << frequency << " Hz";
                        }

                        const auto octaveDrop = responseDb (response, channel, corner / 4.0, rate)
                                              - responseDb (response, channel, corner / 8.0, rate);
                        EXPECT_NEAR (octaveDrop, 6.0 * order, 0.5) << where << ", channel " << channel;
                    }
                }
}

// Off, the cut leaves the block untouched, whatever it was set to.
TEST (LowCut, SwitchedOffPassesTheSignalAsItIs)
{
    LowCut cut;
    cut.prepare ({ 48000.0, 256, 2 });
    cut.setTargets ({ false, 300.0f, true }, true);

    juce::AudioBuffer<float> audio (2, 256), original (2, 256), scratch (2, 256);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 256; ++i)
            original.setSample (channel, i, std::sin (0.01f * static_cast<float> (i * (channel + 1))));
    audio.makeCopyOf (original);

    cut.process (audio, scratch, 2, 256);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (audio.getSample (channel, i), original.getSample (channel, i));
}

// A new corner or slope glides there: after the glide the cut is the design of the new setting
// (its response at a frequency below both corners), and no sample on the way jumps.
TEST (LowCut, ANewCornerAndSlopeGlideToTheirDesign)
{
    constexpr double rate = 48000.0;
    constexpr int block = 480;
    LowCut moved, direct;
    for (auto* cut : { &moved, &direct })
        cut->prepare ({ rate, static_cast<juce::uint32> (block), 1 });
    moved.setTargets ({ true, 40.0f, false }, true);
    direct.setTargets ({ true, 200.0f, true }, true);

    // A 1 kHz tone, well above both corners, runs through both; then `moved` is asked for 200 Hz,
    // 24 dB: after the 20 ms glide both cuts give the same tone.
    juce::AudioBuffer<float> scratch (1, block);
    auto largestStep = 0.0f, previous = 0.0f, lastDifference = 1.0f;

    for (int b = 0; b < 40; ++b)
    {
        if (b == 20)
            moved.setTargets ({ true, 200.0f, true }, false);

        juce::AudioBuffer<float> a (1, block), c (1, block);
        for (int i = 0; i < block; ++i)
            a.setSample (0, i, 0.5f * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (b * block + i) / rate)));
        c.makeCopyOf (a);
        moved.process (a, scratch, 1, block);
        direct.process (c, scratch, 1, block);

        for (int i = 0; i < block; ++i)
        {
            if (b > 0)
                largestStep = juce::jmax (largestStep, std::abs (a.getSample (0, i) - previous));
            previous = a.getSample (0, i);
        }

        if (b == 39)
            lastDifference = c.getMagnitude (0, 0, block) > 0.0f ? (a.getMagnitude (0, 0, block) - c.getMagnitude (0, 0, block)) : 1.0f;
    }

    // A 0.5 sine at 1 kHz moves at most 0.5 x 2 pi x 1000 / 48000 = 0.065 per sample.
    EXPECT_LT (largestStep, 0.07f);
    EXPECT_NEAR (lastDifference, 0.0f, 1.0e-4f);
}

// A pair at rest runs four samples at a time; a mono track runs the section sample by sample. Fed
// the same noise through a rest, a glide of the corner and of the slope, and a rest again, in blocks
// of changing odd and even lengths, the two give the same samples (to a float's rounding): the
// hand-over between the two forms, both ways, neither loses nor adds anything.
TEST (LowCut, APairAtRestFollowsTheSectionSampleBySampleThroughGlides)
{
    constexpr double rate = 48000.0;
    constexpr int largestBlock = 67;
    LowCut pair, mono;
    pair.prepare ({ rate, static_cast<juce::uint32> (largestBlock), 2 });
    mono.prepare ({ rate, static_cast<juce::uint32> (largestBlock), 1 });

    juce::Random random (11);
    juce::AudioBuffer<float> stereo (2, largestBlock), single (1, largestBlock), scratch (2, largestBlock);
    const LowCutSettings settings[] = { { true, 30.0f, false }, { true, 400.0f, true }, { true, 90.0f, false } };
    auto largestDifference = 0.0f;
    int sample = 0, block = 0;

    for (const auto& setting : settings)
    {
        pair.setTargets (setting, sample == 0);
        mono.setTargets (setting, sample == 0);

        for (const auto end = sample + static_cast<int> (0.1 * rate); sample < end; ++block)
        {
            const auto n = 1 + (block * 7) % largestBlock;
            for (int i = 0; i < n; ++i)
            {
                const auto x = random.nextFloat() - 0.5f;
                stereo.setSample (0, i, x);
                stereo.setSample (1, i, -0.5f * x);
                single.setSample (0, i, x);
            }

            pair.process (stereo, scratch, 2, n);
            mono.process (single, scratch, 1, n);

            for (int i = 0; i < n; ++i)
            {
                largestDifference = juce::jmax (largestDifference, std::abs (stereo.getSample (0, i) - single.getSample (0, i)));
                largestDifference = juce::jmax (largestDifference,
                                                std::abs (stereo.getSample (1, i) + 0.5f * single.getSample (0, i)));
            }

            sample += n;
        }
    }

    EXPECT_LT (largestDifference, 1.0e-6f);
}
