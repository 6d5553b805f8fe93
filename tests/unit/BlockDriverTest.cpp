/*
 * Drives the whole processor through ProcessorHarness and checks what its block handling promises.
 * At defaults the output equals the input once the start-up fade ends, and bypass leaves samples
 * bit for bit. A silent second channel is filled from the first, trims glide, and the meters read
 * peaks in decibels with a -100 floor. Any block length gives the same result, extra channels are
 * cleared, and a compressor character change still lands. Most tests build a fresh harness per
 * case, so no smoothing or meter state carries over. Meters are read after processing through the
 * processor's inputLevelDb and outputLevelDb.
 */
#include "plugin/parameters/ParamIDs.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
// The trims fade in from silence over floor(0.02 x rate) samples after construction.
int fadeLength (double sampleRate) { return static_cast<int> (0.02 * sampleRate); }

// Checks every channel from sample `from` to the end. ASSERT_NEAR returns from this helper at the
// first mismatch, so only that sample is reported.
void expectEqualAfter (const juce::AudioBuffer<float>& expected, const juce::AudioBuffer<float>& actual, int from,
                       float tolerance)
{
    for (int channel = 0; channel < expected.getNumChannels(); ++channel)
        for (int i = from; i < expected.getNumSamples(); ++i)
            ASSERT_NEAR (actual.getSample (channel, i), expected.getSample (channel, i), tolerance)
                << "channel " << channel << " sample " << i;
}
} // namespace

TEST (BlockDriver, AtDefaultsTheOutputEqualsTheInputOnceTheFadeIsOver)
{
    for (const auto rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        ProcessorHarness harness (rate, 256);
        const auto input = signals::noise (4096, 3, 0.5f);
        auto output = input;
        harness.process (output);

        const auto fade = fadeLength (rate);
        EXPECT_EQ (fade, rate == 44100.0 ? 882 : 960);
        // The fade starts from near zero: at 48 kHz the first sample is at most 1/960 of the
        // input's.
        EXPECT_LE (std::abs (output.getSample (0, 0)), std::abs (input.getSample (0, 0)) / static_cast<float> (fade));
        // Halfway through the fade the output is still quieter than the input.
        EXPECT_LT (std::abs (output.getSample (0, fade / 2)), std::abs (input.getSample (0, fade / 2)));
        expectEqualAfter (input, output, fade, 1.0e-5f);
    }
}

TEST (BlockDriver, BypassPassesTheBlockUntouchedAndBothMetersReadItsPeak)
{
    ProcessorHarness harness;
    // Trims at +12 and -30 dB would show at once if bypass let any processing through.
    harness.set (ParamIDs::bypass, 1.0f);
    harness.set (ParamIDs::inputTrim, 12.0f);
    harness.set (ParamIDs::outputTrim, -30.0f);

    const auto input = signals::noise (1024, 5, 0.5f);
    auto output = input;
    // The planted 0.75 on the second channel is the value both meters must report. The check at
    // 209 reads only that value, so it holds only while no noise sample reaches 0.75.
    output.setSample (1, 100, 0.75f);
    auto expected = output;
    harness.process (output, 1024);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (channel, i), expected.getSample (channel, i));

    // 20 log10 0.75 is about -2.499 dB.
    EXPECT_NEAR (harness.processor->inputLevelDb.load(), 20.0f * std::log10 (0.75f), 1.0e-4f);
    // Equal bit for bit, since in bypass both meters see the same untouched block.
    EXPECT_EQ (harness.processor->outputLevelDb.load(), harness.processor->inputLevelDb.load());
}

TEST (BlockDriver, MonoInputIsDuplicatedIntoTheSecondChannelAlsoInBypass)
{
    for (const auto bypassed : { false, true })
    {
        SCOPED_TRACE (bypassed);
        ProcessorHarness harness (48000.0, 512, true);
        harness.set (ParamIDs::bypass, bypassed ? 1.0f : 0.0f);

        auto audio = signals::noise (2048, 9, 0.5f);
        // With the second channel cleared, any copy shows: it must equal the first exactly, and it
        // must carry signal between samples 1000 and 1999.
        audio.clear (1, 0, audio.getNumSamples());
        harness.process (audio);

        for (int i = 0; i < audio.getNumSamples(); ++i)
            ASSERT_EQ (audio.getSample (1, i), audio.getSample (0, i)) << i;
        EXPECT_GT (audio.getMagnitude (1, 1000, 1000), 0.1f);
    }
}

TEST (BlockDriver, TrimsScaleTheSignalAndGlideInsteadOfStepping)
{
    // A 0.25 amplitude is about -12.04 dB.
    const auto sineDb = 20.0f * std::log10 (0.25f);

    for (const auto* trim : { &ParamIDs::inputTrim, &ParamIDs::outputTrim })
    {
        SCOPED_TRACE (*trim);
        ProcessorHarness harness (48000.0, 480);
        // The trim changes only after settle(), so the glide is what gets measured.
        harness.settle();
        harness.set (*trim, -12.0f);

        auto audio = signals::sine (1000.0, 48000.0, 9600, 0.25f);
        harness.process (audio);

        // The first 10 ms are inside the 20 ms glide: between the old and the new gain.
        EXPECT_LT (peakDb (audio, 0, 432, 48), sineDb - 0.5f);
        EXPECT_GT (peakDb (audio, 0, 432, 48), sineDb - 12.0f + 0.5f);
        // From 100 ms on, samples 4800 to 9599, the full -12 dB cut has landed.
        EXPECT_NEAR (peakDb (audio, 0, 4800, 4800), sineDb - 12.0f, 0.01f);
        EXPECT_NEAR (harness.processor->outputLevelDb.load(), sineDb - 12.0f, 0.01f);
    }

    ProcessorHarness harness (48000.0, 480);
    harness.settle();
    // The input meter reads after the input trim: -12.04 + 6 gives about -6.04 dB.
    harness.set (ParamIDs::inputTrim, 6.0f);
    auto audio = signals::sine (1000.0, 48000.0, 4800, 0.25f);
    harness.process (audio);
    EXPECT_NEAR (harness.processor->inputLevelDb.load(), sineDb + 6.0f, 0.01f);
}

TEST (BlockDriver, BlendLeavesTheSignalAloneWhenNoReturnRuns)
{
    // With no stage returning anything, every blend setting leaves the signal equal to the input
    // once the fade is over.
    for (const auto blend : { 0.0f, 37.5f, 100.0f })
    {
        ProcessorHarness harness;
        harness.set (ParamIDs::blend, blend);
        const auto input = signals::noise (4096, 11, 0.5f);
        auto output = input;
        harness.process (output);
        expectEqualAfter (input, output, fadeLength (48000.0), 1.0e-5f);
    }
}

TEST (BlockDriver, LevelRuleReadsPeaksInDecibelsWithAFloorOfMinus100)
{
    struct Case { const char* what; float sampleValue; float expectedDb; };
    // 1e-7 is -140 dB, so it clamps to the -100 floor. A sample of 2.0 reads +6.02 dB, so nothing
    // clamps above 0 dB.
    const Case cases[] = {
        { "digital silence", 0.0f, -100.0f },
        { "below the floor", 1.0e-7f, -100.0f },
        { "full scale", 1.0f, 0.0f },
        { "a sample of 2.0", 2.0f, 6.0206f },
        { "half scale", 0.5f, -6.0206f },
    };

    for (const auto& c : cases)
    {
        ProcessorHarness harness;
        harness.set (ParamIDs::bypass, 1.0f);
        juce::AudioBuffer<float> audio (2, 64);
        audio.clear();
        // The only non-zero sample sits in the second channel, so the meters must take their peak
        // over both channels.
        audio.setSample (1, 17, c.sampleValue);
        harness.process (audio);
        EXPECT_NEAR (harness.processor->inputLevelDb.load(), c.expectedDb, 1.0e-3f) << c.what;
        EXPECT_NEAR (harness.processor->outputLevelDb.load(), c.expectedDb, 1.0e-3f) << c.what;
    }
}

TEST (BlockDriver, FullScaleSineReadsZeroDecibelsOnBothMeters)
{
    ProcessorHarness harness (48000.0, 480);
    // Both shelves and the compressor are off, so the output must match the input's 0 dB.
    for (const auto* id : { &ParamIDs::lowEnabled, &ParamIDs::highEnabled, &ParamIDs::compEnabled })
        harness.set (*id, 0.0f);
    harness.settle();

    auto audio = signals::sine (1000.0, 48000.0, 480, 1.0f); // 48 samples a cycle: peak sample is exactly 1
    harness.process (audio);
    EXPECT_NEAR (harness.processor->inputLevelDb.load(), 0.0f, 1.0e-3f);
    EXPECT_NEAR (harness.processor->outputLevelDb.load(), 0.0f, 1.0e-3f);
}

TEST (BlockDriver, AnEmptyBlockPublishesSilence)
{
    ProcessorHarness harness;
    // Gives the meters a real level first, so the -100 that follows shows the empty block
    // published silence rather than leaving the start-up value.
    auto audio = signals::noise (512, 2);
    harness.process (audio);
    ASSERT_GT (harness.processor->outputLevelDb.load(), -100.0f);

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    // Calls the processor directly with a zero-length buffer, outside the harness.
    harness.processor->processBlock (empty, midi);
    EXPECT_EQ (harness.processor->inputLevelDb.load(), -100.0f);
    EXPECT_EQ (harness.processor->outputLevelDb.load(), -100.0f);
}

TEST (BlockDriver, AnyBlockLengthGivesTheSameResult)
{
    const auto input = signals::noise (70000, 13, 0.5f);
    auto reference = input;
    // The reference runs in 512-sample blocks, the size the harness was prepared for.
    ProcessorHarness (48000.0, 512).process (reference, 512);

    for (const auto blockSize : { 1, 7, 100, 4096, 65536, 70000 })
    {
        SCOPED_TRACE (blockSize);
        ProcessorHarness harness (48000.0, 512); // prepared for less than most of these
        auto output = input;
        harness.process (output, blockSize);
        ASSERT_TRUE (allFinite (output));
        // Compared from sample 0, fade included, to within 1e-6.
        expectEqualAfter (reference, output, 0, 1.0e-6f);
    }
}

TEST (BlockDriver, ExtraChannelsBeyondThePreparedOnesAreClearedNotProcessed)
{
    ProcessorHarness harness;
    // Four channels into a processor prepared for two.
    auto audio = signals::noise (4096, 17, 0.5f, 4);
    const auto input = audio;
    harness.process (audio);

    EXPECT_EQ (audio.getMagnitude (2, 0, 4096), 0.0f);
    EXPECT_EQ (audio.getMagnitude (3, 0, 4096), 0.0f);
    // Sample 3000 lies past the 960-sample fade, so the second channel still passes unchanged.
    EXPECT_NEAR (audio.getSample (1, 3000), input.getSample (1, 3000), 1.0e-5f);
}

// A block with the same settings as the last hands nothing new to the stages, but a compressor
// character asked for during another's crossover still starts once that ends: Glue, then Snap,
// then Squash 5 ms later, then nothing changes. Ratio 8 against ratio 4 on a sine 18 dB over the
// threshold differs by about 2 dB, so staying at Snap would show.
TEST (BlockDriver, ACharacterAskedForDuringACrossoverIsHeardThoughTheSettingsThenStayTheSame)
{
    constexpr double rate = 48000.0;
    constexpr int block = 64;
    auto harnessAt = [=] (int character)
    {
        auto harness = std::make_unique<ProcessorHarness> (rate, block);
        harness->set (ParamIDs::compAmount, 100.0f);
        harness->set (ParamIDs::compMode, static_cast<float> (character));
        return harness;
    };

    // `squashed` stays at character 2 throughout and serves as the reference. `changing` goes 0,
    // then 1 for four blocks, then 2.
    auto changing = harnessAt (0);
    auto squashed = harnessAt (2);
    auto first = signals::sine (1000.0, rate, 24000, 0.5f);
    auto firstReference = first;
    changing->process (first);
    squashed->process (firstReference);

    changing->set (ParamIDs::compMode, 1.0f);
    // 4 × 64 = 256 samples is about 5.3 ms at 48 kHz.
    auto fewBlocks = signals::sine (1000.0, rate, 4 * block, 0.5f);
    auto fewBlocksReference = fewBlocks;
    changing->process (fewBlocks);
    squashed->process (fewBlocksReference);

    changing->set (ParamIDs::compMode, 2.0f);
    auto rest = signals::sine (1000.0, rate, 48000, 0.5f);
    auto restReference = rest;
    changing->process (rest);
    squashed->process (restReference);

    // The last 9600 samples (200 ms) of the final second must match the reference to within 0.05
    // dB.
    const auto tail = 9600;
    const auto start = rest.getNumSamples() - tail;
    EXPECT_NEAR (rmsDb (rest, 0, start, tail), rmsDb (restReference, 0, start, tail), 0.05f);
}

// Hostile lengths from the host: blocks of 1, 17, the prepared size plus one and four times it, in
// turn, with every stage on, Oversample moved to 2x and then to 4x in the middle of that crossover,
// and the host's own bypass switched on and off. The sanitizer build runs this too: no buffer is
// written past its end, and the output stays finite and heard.
TEST (BlockDriver, BlocksOfEveryLengthThroughEveryStageAndSwitchStayInsideTheirBuffers)
{
    constexpr int prepared = 64;
    ProcessorHarness harness (48000.0, prepared);
    const std::pair<juce::String, float> everyStageOn[] = {
        { ParamIDs::lowGain, 6.0f },       { ParamIDs::highGain, -4.0f },  { ParamIDs::compAmount, 90.0f },
        { ParamIDs::spaceAMix, 50.0f },    { ParamIDs::spaceBMix, 40.0f }, { ParamIDs::echoMix, 50.0f },
        { ParamIDs::spaceAPreDelay, 30.0f }, { ParamIDs::blend, 80.0f },
    };
    for (const auto& [id, value] : everyStageOn)
        harness.set (id, value);

    // The lengths cycle in order, and the largest, 256, fits the 256-sample buffer.
    const int lengths[] = { 1, 17, prepared + 1, 4 * prepared };
    juce::MidiBuffer midi;
    auto audio = signals::noise (4 * prepared, 9, 0.5f);

    for (int i = 0; i < 80; ++i)
    {
        // Oversampling moves to 2x at block 20 and to 4x at block 24.
        if (i == 20)
            harness.set (ParamIDs::compOversample, 1.0f);
        if (i == 24) // the 20 ms crossover to 2x is under way
            harness.set (ParamIDs::compOversample, 2.0f);

        // Every block is a view starting at sample 0 of the same buffer, so each block processes
        // the last one's output again.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, 0, lengths[i % 4]);
        // Blocks 40 to 49 go through the host's bypass instead.
        if (i >= 40 && i < 50)
            harness.processor->processBlockBypassed (block, midi);
        else
            harness.processor->processBlock (block, midi);

        ASSERT_TRUE (allFinite (audio)) << "block " << i;
    }

    // After 80 blocks the output must still be heard, above -60 dB.
    EXPECT_GT (harness.processor->outputLevelDb.load(), -60.0f);
}
