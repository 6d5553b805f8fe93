#include "dsp/stages/DynamicsStage.h"
#include "dsp/stages/OversampledDynamics.h"
#include "plugin/parameters/ParamIDs.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/ReferenceSCurve.h"
#include "tests/support/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
constexpr double rate = 48000.0;

struct Character
{
    const char* name;
    int index;
    double ratio;
};

const Character characters[] = { { "Glue", 0, 2.0 }, { "Snap", 1, 4.0 }, { "Squash", 2, 8.0 } };

// Threshold -24 dB x amount, makeup +6 dB x amount, the character's ratio above the threshold.
double staticCurveDb (double levelDb, double amount, double ratio)
{
    const auto threshold = -24.0 * amount;
    const auto makeup = 6.0 * amount;
    return (levelDb > threshold ? threshold + (levelDb - threshold) / ratio : levelDb) + makeup;
}

double gainOf (double decibels) { return std::pow (10.0, decibels / 20.0); }

// A 1 kHz square wave: its magnitude never changes, so a peak detector settles exactly on its level.
juce::AudioBuffer<float> square (double levelDb, int numSamples)
{
    juce::AudioBuffer<float> audio (2, numSamples);
    const auto amplitude = static_cast<float> (gainOf (levelDb));
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            audio.setSample (channel, i, (i / 24) % 2 == 0 ? amplitude : -amplitude);
    return audio;
}

// Only the dynamics stage acts, the trims' start-up fade already over.
ProcessorHarness dynamicsOnlyHarness (float amount, int character)
{
    ProcessorHarness harness (rate, 480);
    harness.set (ParamIDs::lowEnabled, 0.0f);
    harness.set (ParamIDs::highEnabled, 0.0f);
    harness.set (ParamIDs::compAmount, amount);
    harness.set (ParamIDs::compMode, static_cast<float> (character));
    harness.settle();
    return harness;
}

float settledPeakDb (const juce::AudioBuffer<float>& audio, int channel)
{
    return peakDb (audio, channel, audio.getNumSamples() - 4800, 4800);
}
} // namespace

TEST (DynamicsStage, ASteadyToneSettlesOnTheStaticCurveForEveryCharacter)
{
    for (const auto& character : characters)
    {
        for (const auto amount : { 50.0f, 100.0f })
        {
            for (const auto levelDb : { -6.0, 0.0 })
            {
                SCOPED_TRACE (juce::String (character.name) + ", amount " + juce::String (amount) + " %, tone at "
                              + juce::String (levelDb) + " dB");
                auto harness = dynamicsOnlyHarness (amount, character.index);
                auto audio = square (levelDb, 48000);
                harness.process (audio);

                const auto expected = staticCurveDb (levelDb, amount / 100.0, character.ratio);
                EXPECT_NEAR (settledPeakDb (audio, 0), expected, 0.1);
                EXPECT_NEAR (settledPeakDb (audio, 1), expected, 0.1);
            }
        }
    }
}

// A sine's crest is what the detector chases: with "Squash"'s 1 ms attack it holds the crest. (The
// slower attacks of "Glue" and "Snap" let the detector sag between crests, so a sine settles about
// 0.65 dB above their curve; the square wave above checks those two.)
TEST (DynamicsStage, ASineWithTheFastestAttackSettlesOnTheStaticCurve)
{
    auto harness = dynamicsOnlyHarness (100.0f, 2);
    auto audio = signals::sine (1000.0, rate, 48000, static_cast<float> (gainOf (-6.0)));
    harness.process (audio);
    EXPECT_NEAR (settledPeakDb (audio, 0), staticCurveDb (-6.0, 1.0, 8.0), 0.5);
}

TEST (DynamicsStage, BelowTheThresholdOnlyTheMakeupApplies)
{
    for (const auto& character : characters)
    {
        SCOPED_TRACE (character.name);
        auto harness = dynamicsOnlyHarness (50.0f, character.index); // threshold -12 dB, makeup +3 dB
        const auto input = signals::sine (1000.0, rate, 9600, static_cast<float> (gainOf (-30.0)));
        auto output = input;
        harness.process (output);

        const auto makeup = static_cast<float> (gainOf (3.0));
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < output.getNumSamples(); ++i)
                ASSERT_NEAR (output.getSample (channel, i), makeup * input.getSample (channel, i), 1.0e-6f) << i;
    }
}

// Switched off, the stage crosses over to the untouched signal in 20 ms and then passes it bit for
// bit while its envelope stays where it was: switched on again after two seconds, it still pulls a
// quiet tone down as hard as the loud one before, less only what the release let go during the
// 20 ms crossover back. Two seconds of silence let the strip idle, which zeros only the memories
// that are quiet: the envelope waits through that too.
TEST (DynamicsStage, SwitchedOffItIsBitExactAndItsEnvelopeWaits)
{
    constexpr int fade = 960; // 20 ms

    for (const auto silentMeanwhile : { false, true })
    {
        SCOPED_TRACE (silentMeanwhile ? "silence meanwhile" : "noise meanwhile");
        auto harness = dynamicsOnlyHarness (100.0f, 2); // threshold -24 dB, ratio 8, release 400 ms

        auto loud = square (0.0, 48000);
        harness.process (loud); // the detector now sits at full scale

        harness.set (ParamIDs::compEnabled, 0.0f);
        auto crossing = square (0.0, fade); // the same level: the detector stays at full scale
        harness.process (crossing);
        auto passing = signals::noise (2 * 48000, 41);
        if (silentMeanwhile)
            passing.clear();
        auto passed = passing;
        harness.process (passed);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < passed.getNumSamples(); ++i)
                ASSERT_EQ (passed.getSample (channel, i), passing.getSample (channel, i)) << i;
        EXPECT_EQ (harness.processor->idling.load(), silentMeanwhile);

        harness.set (ParamIDs::compEnabled, 1.0f);
        auto quiet = square (-20.0, fade);
        harness.process (quiet);

        // At the end of the crossover the detector has released from 1 towards 0.1 for 20 ms with the
        // 400 ms release: 0.1 + 0.9 exp (-2 pi 1000 / (48000 x 400))^960. The gain is then
        // (detector / -24 dB)^(1/8 - 1), then +6 dB makeup. A detector that had been reset would give
        // only -3.5 dB of reduction here.
        const auto detector = 0.1 + 0.9 * std::pow (std::exp (-juce::MathConstants<double>::twoPi * 1000.0 / (48000.0 * 400.0)), fade);
        const auto reductionDb = (juce::Decibels::gainToDecibels (detector) + 24.0) * (1.0 / 8.0 - 1.0);
        EXPECT_LT (reductionDb, -15.0);
        EXPECT_NEAR (juce::Decibels::gainToDecibels (std::abs (quiet.getSample (0, fade - 1))), -20.0 + reductionDb + 6.0, 0.1);
    }
}

// At 2x and 4x the stage's output is the host-rate result delayed by the reported latency: the
// static curve is the same (a steady 1 kHz tone, whose peaks the host rate already catches,
// settles on the same level) and a tone below the threshold comes through whole, only later.
TEST (DynamicsStage, OversampledTheCompressorKeepsItsCurveAndOnlyAddsItsLatency)
{
    const auto input = signals::sine (1000.0, rate, 48000, static_cast<float> (gainOf (-6.0)));
    auto reference = input;
    {
        auto harness = dynamicsOnlyHarness (100.0f, 1);
        harness.process (reference);
    }

    for (const auto setting : { 1, 2 })
    {
        SCOPED_TRACE (setting);
        auto harness = dynamicsOnlyHarness (100.0f, 1);
        harness.set (ParamIDs::compOversample, static_cast<float> (setting));
        auto output = input;
        harness.process (output);

        EXPECT_GT (harness.processor->getLatencySamples(), 0);
        EXPECT_NEAR (rmsDb (output, 0, 43200, 4800), rmsDb (reference, 0, 43200, 4800), 0.2f);

        // Below the threshold the stage is a pure delay: a 1 kHz tone at -40 dB (amount 0: the
        // threshold sits at 0 dB) comes out as it went in, `latency` samples later.
        auto pass = dynamicsOnlyHarness (0.0f, 1);
        pass.set (ParamIDs::compOversample, static_cast<float> (setting));
        const auto tone = signals::sine (1000.0, rate, 24000, 0.01f);
        auto delayed = tone;
        pass.process (delayed);
        const auto latency = pass.processor->getLatencySamples();
        auto worstError = 0.0f;
        for (int i = 4800; i < tone.getNumSamples(); ++i)
            worstError = juce::jmax (worstError, std::abs (delayed.getSample (0, i) - tone.getSample (0, i - latency)));
        EXPECT_LT (worstError, 0.01f * 1.0e-3f) << "more than -60 dB from the delayed tone";
    }
}

// The reading for the editor's gain-reduction meter: what the static curve takes off a steady level
// above the threshold, (level - threshold) x (1 - 1/ratio), with the makeup left out.
TEST (DynamicsGainReduction, ASteadySquareOverTheThresholdReadsTheStaticCurvesReduction)
{
    struct Case
    {
        float amount;
        double levelDb;
    };
    // 12 dB over a -12 dB threshold, and 18 dB over a -24 dB one.
    const Case cases[] = { { 50.0f, 0.0 }, { 100.0f, -6.0 } };

    for (const auto& character : characters)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (character.name) + ", amount " + juce::String (c.amount) + " %, level "
                          + juce::String (c.levelDb) + " dB");
            auto harness = dynamicsOnlyHarness (c.amount, character.index);
            auto audio = square (c.levelDb, 48000);
            harness.process (audio);

            const auto overDb = c.levelDb + 24.0 * c.amount / 100.0;
            EXPECT_NEAR (harness.processor->gainReductionDb.load(), overDb * (1.0 - 1.0 / character.ratio), 0.25);
        }
    }
}

TEST (DynamicsGainReduction, ReadsZeroBelowTheThresholdWhenOffAndInBypass)
{
    for (const auto& character : characters)
    {
        SCOPED_TRACE (character.name);
        auto harness = dynamicsOnlyHarness (50.0f, character.index); // threshold -12 dB
        auto quiet = square (-18.0, 48000);
        harness.process (quiet);
        EXPECT_EQ (harness.processor->gainReductionDb.load(), 0.0f) << "below the threshold";
    }

    // Off and bypass must bring a working compressor's reading back to 0, not just leave it.
    const std::pair<const juce::String*, float> stoppers[] = { { &ParamIDs::compEnabled, 0.0f },
                                                               { &ParamIDs::bypass, 1.0f } };
    for (const auto& [id, value] : stoppers)
    {
        SCOPED_TRACE (*id);
        auto harness = dynamicsOnlyHarness (100.0f, 2);
        auto loud = square (0.0, 9600);
        harness.process (loud);
        ASSERT_GT (harness.processor->gainReductionDb.load(), 15.0f);

        harness.set (*id, value);
        auto more = square (0.0, 9600);
        harness.process (more);
        EXPECT_EQ (harness.processor->gainReductionDb.load(), 0.0f);
    }
}

// Each character's ratio and ballistics, from the detector's step response: full scale after
// silence rises as 1 - a^n, a = exp (-2 pi 1000 / (rate x attack ms)); then a tenth of full scale
// falls as 0.1 + (y - 0.1) r^n with the release's r. Every sample's gain is the static curve's at
// that detector level (threshold -24 dB, +6 dB makeup, at full amount).
TEST (DynamicsStage, EachCharacterRisesAndFallsWithItsOwnAttackAndRelease)
{
    struct Case
    {
        int index;
        double ratio, attackMs, releaseMs;
    };

    // A stereo strip takes both detectors in one loop, a mono one its own: both are checked.
    for (const auto& c : { Case { 0, 2.0, 30.0, 250.0 }, Case { 1, 4.0, 5.0, 80.0 }, Case { 2, 8.0, 1.0, 400.0 } })
    {
        for (const auto numChannels : { 1, 2 })
        {
            SCOPED_TRACE (juce::String (c.index) + ", channels " + juce::String (numChannels));
            DynamicsStage stage;
            stage.prepare ({ rate, 4800, static_cast<juce::uint32> (numChannels) });
            stage.setTargets ({ true, c.index, 1.0f, 0 }, true);
            juce::AudioBuffer<float> scratch (numChannels, 4800);

            const auto rising = juce::roundToInt (c.attackMs * 48.0 * 3.0), falling = juce::roundToInt (c.releaseMs * 48.0 * 0.5);
            juce::AudioBuffer<float> audio (numChannels, rising + falling);
            for (int channel = 0; channel < numChannels; ++channel)
                for (int i = 0; i < audio.getNumSamples(); ++i)
                    audio.setSample (channel, i, i < rising ? 1.0f : 0.1f);
            const auto input = audio;

            for (int start = 0; start < audio.getNumSamples(); start += 4800)
            {
                const auto n = juce::jmin (4800, audio.getNumSamples() - start);
                juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), numChannels, start, n);
                stage.process (block, {}, scratch, numChannels, n);
            }

            const auto constant = [] (double ms) { return std::exp (-juce::MathConstants<double>::twoPi * 1000.0 / (rate * ms)); };
            const auto up = constant (c.attackMs), down = constant (c.releaseMs);
            const auto threshold = gainOf (-24.0);
            auto detector = 0.0;

            for (int i = 0; i < audio.getNumSamples(); ++i)
            {
                const double x = input.getSample (0, i);
                detector = x + (x > detector ? up : down) * (detector - x);
                const auto gain = detector < threshold ? 1.0 : std::pow (detector / threshold, 1.0 / c.ratio - 1.0);
                const auto expected = gainOf (6.0) * gain * x;
                for (int channel = 0; channel < numChannels; ++channel)
                    ASSERT_NEAR (audio.getSample (channel, i), expected, 1.0e-3 * expected) << (i < rising ? "attack" : "release") << ", sample " << i;
            }
        }
    }
}

namespace
{
// The detector in double precision, with a character's ballistics (as the test above works it out).
struct Detector
{
    double up, down, level = 0.0;

    explicit Detector (int character)
    {
        const auto chosen = compressorCharacter (character);
        const auto constant = [] (double ms) { return std::exp (-juce::MathConstants<double>::twoPi * 1000.0 / (rate * ms)); };
        up = constant (chosen.attackMs);
        down = constant (chosen.releaseMs);
    }

    double next (double x) { return level = x + (x > level ? up : down) * (level - x); }
};

// The static curve's gain at a detector level, at full amount (threshold -24 dB), makeup left out.
double curveGain (double detector, double exponent)
{
    const auto threshold = gainOf (-24.0);
    return detector < threshold ? 1.0 : std::pow (detector / threshold, exponent);
}

// A crossover's progress from rest to rest, at sample i of its 20 ms.
double crossing (int i)
{
    const auto x = juce::jmin (1.0, (i + 1) / 960.0);
    return referenceSCurve (x);
}

// Steady at -30 dB under "Glue" (below the threshold), then full scale from the block where the
// settings change: the detector is rising fast when the crossover starts.
struct Step
{
    static constexpr int before = 4800, after = 1440;

    DynamicsStage stage;
    juce::AudioBuffer<float> audio { 2, before + after }, scratch { 2, before + after };

    Step (DynamicsSettings first, DynamicsSettings then)
    {
        stage.prepare ({ rate, static_cast<juce::uint32> (before + after), 2 });
        stage.setTargets (first, true);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (channel, i, i < before ? static_cast<float> (gainOf (-30.0)) : 1.0f);

        juce::AudioBuffer<float> quiet (audio.getArrayOfWritePointers(), 2, 0, before);
        stage.process (quiet, {}, scratch, 2, before);
        stage.setTargets (then, false);
        juce::AudioBuffer<float> loud (audio.getArrayOfWritePointers(), 2, before, after);
        stage.process (loud, {}, scratch, 2, after);
    }

    void expectAfter (const std::function<double (int)>& expected) const
    {
        for (int i = 0; i < after; ++i)
        {
            const auto value = expected (i); // once per sample: it moves the reference detectors on
            for (int channel = 0; channel < 2; ++channel)
                ASSERT_NEAR (audio.getSample (channel, before + i), value, 1.0e-3 * value) << "sample " << i;
        }
    }
};
} // namespace

// Switched on, the stage crosses over from the untouched signal to the compressed one along the
// S-curve: (1 - f) x + f makeup gain x, its detector starting from where it waited (here, nothing).
TEST (DynamicsStage, SwitchedOnItCrossesOverFromTheUntouchedSignal)
{
    Step step ({ false, 0, 1.0f, 0 }, { true, 0, 1.0f, 0 });
    Detector glue (0);
    step.expectAfter ([&] (int i)
    {
        const auto f = crossing (i);
        return (1.0 - f) + f * gainOf (6.0) * curveGain (glue.next (1.0), 1.0 / 2.0 - 1.0);
    });
}

// A new character crosses over from the gain of the old ballistics to that of the new, both
// detectors running from where the old one was, while the ratio glides from 2 to 8 along the same
// S-curve: "Squash"'s 1 ms attack would otherwise pull the gain down at once.
TEST (DynamicsStage, ANewCharacterCrossesOverFromTheOldBallistics)
{
    Step step ({ true, 0, 1.0f, 0 }, { true, 2, 1.0f, 0 });
    Detector glue (0), squash (2);
    for (int i = 0; i < Step::before; ++i)
        squash.level = glue.next (gainOf (-30.0));

    step.expectAfter ([&] (int i)
    {
        const auto f = crossing (i);
        const auto exponent = -0.5 + (-0.875 + 0.5) * f;
        const auto outgoing = curveGain (glue.next (1.0), exponent), incoming = curveGain (squash.next (1.0), exponent);
        return gainOf (6.0) * (outgoing + f * (incoming - outgoing));
    });
}

// A stage taking over from another (at another rate) starts from its detector: full scale held
// under "Glue" at 48 kHz, the 96 kHz stage's first samples of the same level are already at the
// static curve (-6 dB at 2:1, +6 dB makeup), not the makeup alone of a detector rising from nothing.
TEST (DynamicsStage, AStageTakingOverStartsFromTheOthersDetector)
{
    DynamicsStage from, to;
    from.prepare ({ rate, 4800, 2 });
    to.prepare ({ 2.0 * rate, 9600, 2 });
    from.setTargets ({ true, 0, 1.0f, 0 }, true);
    to.setTargets ({ true, 0, 1.0f, 0 }, true);
    juce::AudioBuffer<float> scratch (2, 9600), audio (2, 4800);

    for (int block = 0; block < 10; ++block)
    {
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (audio.getWritePointer (channel), 1.0f, 4800);
        from.process (audio, {}, scratch, 2, 4800);
    }

    to.continueFrom (from);
    juce::AudioBuffer<float> raised (2, 96);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (raised.getWritePointer (channel), 1.0f, 96);
    to.process (raised, {}, scratch, 2, 96);

    const auto expected = static_cast<float> (gainOf (-24.0 + 24.0 / 2.0 + 6.0));
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 96; ++i)
            ASSERT_NEAR (raised.getSample (channel, i), expected, 1.0e-3f * expected) << i;
}

// Off to 2x mid-stream, below the threshold (amount 0: a pure delay at 2x): the output crosses
// over along the S-curve from the undelayed tone to the tone `latency` samples late, whose first
// 64 samples after the switch fade in along a raised cosine (the 2x stage's filters start empty).
TEST (DynamicsStage, OversamplingSwitchedOnCrossesOverToTheDelayedSignal)
{
    OversampledDynamics dynamics;
    dynamics.prepare ({ rate, 512, 2 });
    dynamics.setTargets ({ true, 1, 0.0f, 0 }, true);
    juce::AudioBuffer<float> scratch (2, 512);

    constexpr int before = 4800, after = 2048;
    const auto tone = [] (int n) { return 0.5 * std::cos (juce::MathConstants<double>::twoPi * 100.0 * n / rate); };
    juce::AudioBuffer<float> audio (2, before + after);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (channel, i, static_cast<float> (tone (i)));

    for (int start = 0; start < audio.getNumSamples(); start += 512)
    {
        if (start == before - before % 512)
            dynamics.setTargets ({ true, 1, 0.0f, 1 }, false);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, juce::jmin (512, audio.getNumSamples() - start));
        dynamics.process (block, {}, scratch, 2, block.getNumSamples());
    }

    const auto switchAt = before - before % 512;
    const auto latency = dynamics.latencyOf (1);
    ASSERT_GT (latency, 0);
    const auto fadeIn = [] (int k) { return k < 64 ? 0.5 * (1.0 - std::cos (juce::MathConstants<double>::pi * k / 64.0)) : 1.0; };

    for (int n = 0; n < audio.getNumSamples() - switchAt; ++n)
    {
        const auto delayed = n >= latency ? tone (switchAt + n - latency) * fadeIn (n - latency) : 0.0;
        const auto f = crossing (n);
        const auto expected = (1.0 - f) * tone (switchAt + n) + f * delayed;
        for (int channel = 0; channel < 2; ++channel)
            ASSERT_NEAR (audio.getSample (channel, switchAt + n), expected, 1.0e-4) << "sample " << n << " after the switch";
    }
}
