#include "dsp/TailLength.h"
#include "plugin/parameters/ParamIDs.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
SpaceSettings space (int type, float preDelayMs = 0.0f, bool sync = false, double bpm = 120.0)
{
    return { true, type, 1.0f, preDelayMs, sync, bpm };
}

EchoSettings echo (int division, float feedback, double bpm = 120.0)
{
    return { true, division, 0.5f, feedback, bpm };
}
} // namespace

// Worked out by hand: a room size s gives the combs a feedback of 0.28 s + 0.7, which takes
// -20 log10 of itself off every pass round the slowest comb (1640 samples at 44.1 kHz, 37.19 ms);
// 140 dB of passes after the pre-delay, then 1.5 s for the space to find the tail on the reverb's
// rounding floor and clear it.
TEST (TailLength, EachSpaceTypeRingsForItsDecayAfterItsPreDelay)
{
    struct Case
    {
        const char* what;
        SpaceKind kind;
        SpaceSettings settings;
        double seconds;
    };
    const Case cases[] = {
        { "Room", SpaceKind::a, space (0), 3.9632 },
        { "Hall", SpaceKind::a, space (1), 5.7342 },
        { "Cathedral", SpaceKind::a, space (2), 13.6854 },
        { "Close", SpaceKind::b, space (0), 3.6429 },
        { "Wide", SpaceKind::b, space (1), 4.9379 },
        { "Vast", SpaceKind::b, space (2), 18.8281 },
        { "Cathedral after 500 ms", SpaceKind::a, space (2, 500.0f), 14.1854 },
        { "Vast after a dotted quarter at 20 BPM", SpaceKind::b, space (2, 500.0f, true, 20.0), 23.3281 },
        { "Room after a dotted quarter at 10 BPM, held at 4.5 s", SpaceKind::a, space (0, 500.0f, true, 10.0), 8.4632 },
        { "Cathedral switched off", SpaceKind::a, { false, 2, 1.0f, 0.0f, false, 120.0 }, 0.0 },
        { "Cathedral at 0 %", SpaceKind::a, { true, 2, 0.0f, 0.0f, false, 120.0 }, 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (spaceTailSeconds (c.kind, c.settings), c.seconds, 1.0e-3) << c.what;
}

// Worked out by hand: a held input piles the repeats up to 1 / (1 - f) of it, and each repeat
// takes -20 log10 f off; the echo plays until 140 dB below that pile-up, one delay after the last.
TEST (TailLength, TheEchoRepeatsUntilFallen140DbBelowWhatItPilesUp)
{
    const auto forever = std::numeric_limits<double>::infinity();
    const std::pair<EchoSettings, double> cases[] = {
        { echo (2, 0.5f), 13.0 },               // 25 repeats of a Quarter at 120 BPM
        { echo (0, 0.6f), 4.2 },                // 34 repeats of the Slap
        { echo (2, 0.35f, 20.0), 51.0 },        // 16 repeats of 3 s
        { echo (2, 0.35f, 10.0), 51.0 },        // a Quarter at 10 BPM, held at 3 s
        { echo (0, 0.0f), 0.12 },               // one repeat
        { echo (0, NAN), 0.12 },                // a feedback that is not a number repeats once, as the echo does
        { echo (1, 1.0f), forever },            // never falls
        { { true, 1, 0.0f, 0.5f, 120.0 }, 0.0 }, // at 0 %
        { { false, 1, 0.5f, 0.5f, 120.0 }, 0.0 }, // switched off
    };

    for (const auto& [settings, seconds] : cases)
    {
        if (std::isinf (seconds))
            EXPECT_EQ (echoTailSeconds (settings), seconds);
        else
            EXPECT_NEAR (echoTailSeconds (settings), seconds, 1.0e-9) << settings.division << ", " << settings.feedback;
    }
}

TEST (TailLength, TheStripTakesItsLongestReturnAndNothingInBypass)
{
    ChainSettings settings;
    EXPECT_NEAR (tailSeconds (settings), 0.05, 1.0e-12) << "the shelves' settling alone";

    settings.spaceA = space (2);
    settings.echo = echo (0, 0.6f);
    EXPECT_NEAR (tailSeconds (settings), 13.6854, 1.0e-3);

    settings.echo = echo (2, 0.35f, 20.0);
    EXPECT_NEAR (tailSeconds (settings), 51.0, 1.0e-9);

    settings.bypass = true;
    EXPECT_EQ (tailSeconds (settings), 0.0);
}

// Full-scale noise, then silence: after the tail the processor reports, the output stays below
// -120 dBFS, at the longest settings of each space type and with a long echo.
TEST (TailLength, TheReportedTailCoversWhatTheStripPlays)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const juce::String*, float>> settings;
    };
    const auto longest = [] (const juce::String& mix, const juce::String& type, float typeIndex, const juce::String& preDelay,
                             const juce::String& sync)
    {
        return std::vector<std::pair<const juce::String*, float>> { { &mix, 100.0f }, { &type, typeIndex }, { &preDelay, 500.0f }, { &sync, 1.0f } };
    };
    const Case cases[] = {
        { "Room", longest (ParamIDs::spaceAMix, ParamIDs::spaceAType, 0.0f, ParamIDs::spaceAPreDelay, ParamIDs::spaceAPreDelaySync) },
        { "Hall", longest (ParamIDs::spaceAMix, ParamIDs::spaceAType, 1.0f, ParamIDs::spaceAPreDelay, ParamIDs::spaceAPreDelaySync) },
        { "Cathedral", longest (ParamIDs::spaceAMix, ParamIDs::spaceAType, 2.0f, ParamIDs::spaceAPreDelay, ParamIDs::spaceAPreDelaySync) },
        { "Close", longest (ParamIDs::spaceBMix, ParamIDs::spaceBType, 0.0f, ParamIDs::spaceBPreDelay, ParamIDs::spaceBPreDelaySync) },
        { "Wide", longest (ParamIDs::spaceBMix, ParamIDs::spaceBType, 1.0f, ParamIDs::spaceBPreDelay, ParamIDs::spaceBPreDelaySync) },
        { "Vast", longest (ParamIDs::spaceBMix, ParamIDs::spaceBType, 2.0f, ParamIDs::spaceBPreDelay, ParamIDs::spaceBPreDelaySync) },
        { "Echo Quarter, 60 %", { { &ParamIDs::echoMix, 100.0f }, { &ParamIDs::echoDivision, 2.0f }, { &ParamIDs::echoFeedback, 60.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ProcessorHarness harness (48000.0, 512);
        harness.processor->setManualBpm (20.0f); // the longest synced pre-delay, 4.5 s, and a 3 s Quarter
        for (const auto& [id, value] : c.settings)
            harness.set (*id, value);
        harness.settle();

        const auto tail = harness.processor->getTailLengthSeconds();
        ASSERT_TRUE (std::isfinite (tail));
        const auto noiseLength = static_cast<int> (0.5 * harness.sampleRate);
        const auto total = noiseLength + static_cast<int> ((tail + 1.0) * harness.sampleRate);
        auto audio = signals::noise (total, 7, 1.0f);
        for (int channel = 0; channel < 2; ++channel)
            audio.clear (channel, noiseLength, total - noiseLength);

        harness.process (audio);

        auto lastAudible = noiseLength;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = noiseLength; i < total; ++i)
                if (std::abs (audio.getSample (channel, i)) >= 1.0e-6f)
                    lastAudible = juce::jmax (lastAudible, i);

        const auto heardFor = (lastAudible - noiseLength) / harness.sampleRate;
        EXPECT_GT (heardFor, 1.0) << "the tail is heard at all";
        EXPECT_LE (heardFor, tail) << "reported " << tail << " s";
    }
}
