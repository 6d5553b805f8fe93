// The factory bank: complete, applied in full, and musically sane on program-like signals.

#include "plugin/parameters/ParamIDs.h"
#include "plugin/presets/FactoryPresets.h"
#include "plugin/presets/PresetLoading.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/ReferenceSignals.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Returns the largest absolute sample over channels 0 and 1 in the window, so any buffer passed
// here needs at least two channels.
float peakOf (const juce::AudioBuffer<float>& audio, int start, int length)
{
    return juce::jmax (audio.getMagnitude (0, start, length), audio.getMagnitude (1, start, length));
}

// The -200 dB floor turns digital silence into a finite number, so the peak differences and the
// tail comparisons below never meet minus infinity.
float dbOf (float gain) { return juce::Decibels::gainToDecibels (gain, -200.0f); }

// A value of the parameter that is not `avoid`: the far end of its range.
float otherValue (const juce::RangedAudioParameter& parameter, float avoid)
{
    const auto& range = parameter.getNormalisableRange();
    // Picks whichever end of the range lies farther from `avoid`: on a 0 to 100 range with `avoid`
    // at 30, 30 is not more than 70, so it returns 100; a tie also goes to the top end.
    return avoid - range.start > range.end - avoid ? range.start : range.end;
}
} // namespace

TEST (FactoryPresets, TheBankCoversEverySourceWithCompleteSettingsInsideTheRanges)
{
    const auto& bank = factoryPresets();
    ASSERT_GE (bank.size(), 14u);
    ASSERT_LE (bank.size(), 20u);

    // A fresh processor is used here only to look up each parameter and its range by ID.
    VelbrinLumbraProcessor reference;
    std::set<juce::String> names, categories;

    for (const auto& preset : bank)
    {
        SCOPED_TRACE (preset.setting.name);
        // Names are compared in lower case, so two presets differing only in case count as a
        // duplicate.
        EXPECT_TRUE (names.insert (preset.setting.name.toLowerCase()).second) << "names are unique";
        // The stored name must already be in the form that sanitising gives, so it comes back
        // unchanged.
        EXPECT_EQ (sanitisePresetName (preset.setting.name), preset.setting.name);
        EXPECT_TRUE (preset.intent.isNotEmpty());
        categories.insert (preset.category);

        juce::StringArray seen;
        for (const auto& [id, value] : preset.setting.values)
        {
            auto* parameter = reference.parameters.getParameter (id);
            ASSERT_NE (parameter, nullptr) << id;
            EXPECT_NE (id, ParamIDs::bypass);
            EXPECT_FALSE (seen.contains (id)) << id << " set twice";
            seen.add (id);

            const auto& range = parameter->getNormalisableRange();
            EXPECT_GE (value, range.start) << id;
            EXPECT_LE (value, range.end) << id;
            // The value must sit on the range's step grid: snapping it may move it by no more than
            // 1e-4.
            EXPECT_NEAR (range.snapToLegalValue (value), value, 1.0e-4f) << id << " is not on a step";
        }
        // With no ID repeated, none unknown and bypass excluded, a count of all parameters minus
        // one means every other parameter is set exactly once.
        EXPECT_EQ (seen.size(), reference.getParameters().size() - 1) << "every parameter but bypass";
    }

    // The bank's categories must be exactly this set, so each one holds at least one preset and no
    // others appear.
    EXPECT_EQ (categories, (std::set<juce::String> { "Vocals", "Drums", "Bass", "Guitars", "Keys", "Busses", "Ambience" }));
}

TEST (FactoryPresets, LoadingOneSetsEveryParameterItNamesAndLeavesBypassAndTempo)
{
    for (const auto& preset : factoryPresets())
    {
        SCOPED_TRACE (preset.setting.name);
        ProcessorHarness harness;
        auto& processor = *harness.processor;

        // Every parameter starts away from the preset's value, so none can pass by chance.
        for (const auto& [id, value] : preset.setting.values)
            harness.set (id, otherValue (*processor.parameters.getParameter (id), value));
        // Bypass, tempo and host sync are put in non-default states first, so the checks below can
        // show that loading leaves them as they were.
        harness.set (ParamIDs::bypass, 1.0f);
        processor.setManualBpm (97.0f);
        processor.hostSyncEnabled.store (false);

        loadPreset (processor, preset.setting);

        for (const auto& [id, value] : preset.setting.values)
            EXPECT_NEAR (harness.get (id), value, 1.0e-4f) << id;
        EXPECT_EQ (harness.get (ParamIDs::bypass), 1.0f);
        EXPECT_EQ (processor.manualBpm.load(), 97.0f);
        EXPECT_FALSE (processor.hostSyncEnabled.load());

        EXPECT_EQ (processor.presetSession.getName(), preset.setting.name);
        EXPECT_FALSE (processor.presetSession.isEdited (processor.parameters));
        harness.set (ParamIDs::bypass, 0.0f);
        // The edited check must ignore bypass, so switching it off after the load still counts as
        // unedited.
        EXPECT_FALSE (processor.presetSession.isEdited (processor.parameters)) << "bypass is no edit of the sound";
        harness.set (ParamIDs::outputTrim, preset.setting.values.back().value + 0.1f);
        EXPECT_TRUE (processor.presetSession.isEdited (processor.parameters));
    }
}

// Output peak within -6 to +3 dB of the input's, every sample finite, and the returns dying away
// once the input stops: over the last half second the output is at least 6 dB below the half
// second after the input ended (or already below -60 dBFS).
TEST (FactoryPresets, EveryPresetIsSaneOnToneDrumAndVoiceSignalsAt44And96kHz)
{
    using Maker = juce::AudioBuffer<float> (*) (double, double);
    const std::pair<const char*, Maker> signalsToTry[] = {
        { "tone and clicks", referenceSignals::toneAndClicks },
        { "drums", referenceSignals::drums },
        { "voice", referenceSignals::voice },
    };
    // Each run is two seconds of signal followed by three seconds of silence in which the returns
    // can ring out.
    constexpr double signalSeconds = 2.0, tailSeconds = 3.0;

    for (const auto rate : { 44100.0, 96000.0 })
        for (const auto& [signalName, make] : signalsToTry)
        {
            const auto input = make (rate, signalSeconds);
            // The input's peak is taken once per rate and signal and shared by every preset that
            // is compared against it.
            const auto inputPeakDb = dbOf (peakOf (input, 0, input.getNumSamples()));

            for (const auto& preset : factoryPresets())
            {
                SCOPED_TRACE (preset.setting.name + " on " + signalName + " at " + juce::String (rate));
                // Each preset gets a new harness with 256-sample blocks, so no tail or glide
                // carries over from the previous preset.
                ProcessorHarness harness (rate, 256);
                loadPreset (*harness.processor, preset.setting);

                // At 44100 Hz this is 220500 samples; only the first two seconds receive the input
                // and the rest stays silent.
                juce::AudioBuffer<float> audio (2, static_cast<int> (rate * (signalSeconds + tailSeconds)));
                audio.clear();
                for (int channel = 0; channel < 2; ++channel)
                    audio.copyFrom (channel, 0, input, channel, 0, input.getNumSamples());
                harness.process (audio);

                ASSERT_TRUE (allFinite (audio));
                const auto outputPeakDb = dbOf (peakOf (audio, 0, audio.getNumSamples()));
                EXPECT_GE (outputPeakDb - inputPeakDb, -6.0f);
                EXPECT_LE (outputPeakDb - inputPeakDb, 3.0f);

                const auto halfSecond = static_cast<int> (rate * 0.5);
                // The first window starts where the input ends (two seconds in) and the last
                // covers the final half second (4.5 to 5 seconds in).
                const auto afterInput = dbOf (peakOf (audio, input.getNumSamples(), halfSecond));
                const auto last = dbOf (peakOf (audio, audio.getNumSamples() - halfSecond, halfSecond));
                // A tail of -50 dB just after the input and -58 dB at the end fails, since it is
                // neither below -60 dB nor 6 dB quieter.
                EXPECT_TRUE (last < -60.0f || last <= afterInput - 6.0f) << last << " dB at the end, " << afterInput
                                                                         << " dB after the input";
            }
        }
}
