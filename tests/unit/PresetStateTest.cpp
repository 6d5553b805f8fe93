// The preset's name travels with the project; a preset handed over as a state changes the sound
// only; a hostile name is never trusted.

#include "plugin/parameters/ParamIDs.h"
#include "plugin/presets/FactoryPresets.h"
#include "plugin/presets/PresetDocument.h"
#include "plugin/presets/PresetLoading.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
// Captures the whole state as a host would store it. The damaged-preset test compares two such
// blocks byte for byte.
juce::MemoryBlock stateOf (VelbrinLumbraProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// The document inside a state block (after the 8-byte header, before the closing zero byte).
juce::String textOf (const juce::MemoryBlock& block)
{
    // For a 100-byte block this reads 91 bytes, bytes 8 through 98, leaving out byte 99. The text
    // is searched for attribute names rather than parsed.
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, static_cast<int> (block.getSize()) - 9);
}

// Hands a block back as a host does when it reopens a project. Preset blocks and hand-built blocks
// go in the same way.
void restore (VelbrinLumbraProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

// The parameter tree of a default processor is written in the host format by copyXmlToBinary, with
// one root attribute set to any text. This plants a name directly in the saved form, without going
// through the processor's own save.
juce::MemoryBlock stateWithRootAttribute (const juce::String& name, const juce::String& value)
{
    VelbrinLumbraProcessor source;
    auto xml = source.parameters.copyState().createXml();
    xml->setAttribute (name, value);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

// Which preset is used does not matter here. front() needs the factory list to be non-empty.
const FactoryPreset& firstPreset() { return factoryPresets().front(); }
} // namespace

TEST (PresetState, AReopenedProjectShowsTheLoadedPresetAndWhetherItWasEdited)
{
    VelbrinLumbraProcessor original;
    loadPreset (original, firstPreset().setting);

    VelbrinLumbraProcessor reopened;
    // The preset was just loaded and nothing has moved since, so the reopened copy must carry the
    // name and report the sound as unedited.
    restore (reopened, stateOf (original));
    EXPECT_EQ (reopened.presetSession.getName(), firstPreset().setting.name);
    EXPECT_FALSE (reopened.presetSession.isEdited (reopened.parameters));

    auto* low = original.parameters.getParameter (ParamIDs::lowGain);
    // Low gain 9 is converted into the 0..1 range that hosts send. The state now differs from the
    // preset, so the name must still travel while isEdited turns true.
    low->setValueNotifyingHost (low->convertTo0to1 (9.0f));
    VelbrinLumbraProcessor reopenedEdited;
    restore (reopenedEdited, stateOf (original));
    EXPECT_EQ (reopenedEdited.presetSession.getName(), firstPreset().setting.name);
    EXPECT_TRUE (reopenedEdited.presetSession.isEdited (reopenedEdited.parameters));

    // The name lives beside the tempo settings, not in the parameter tree: saving again writes it once.
    const auto text = textOf (stateOf (reopenedEdited));
    // indexOf returns -1 when the text is absent, so a result of 0 or more means the name was
    // written. Equal first and last positions mean it was written exactly once.
    EXPECT_GE (text.indexOf ("presetName"), 0);
    EXPECT_EQ (text.indexOf ("presetName"), text.lastIndexOf ("presetName"));
}

TEST (PresetState, AFreshInstanceAndAnOldProjectHaveNoPresetName)
{
    VelbrinLumbraProcessor fresh;
    EXPECT_EQ (fresh.presetSession.getName(), juce::String());
    // The presence of manualBpm shows that the tempo settings were written, so the missing
    // presetName is not just an empty document.
    EXPECT_TRUE (textOf (stateOf (fresh)).contains ("manualBpm"));
    EXPECT_FALSE (textOf (stateOf (fresh)).contains ("presetName"));

    VelbrinLumbraProcessor loaded;
    loadPreset (loaded, firstPreset().setting);
    // A state with no name, restored over a loaded preset, must clear the old name rather than
    // keep it.
    restore (loaded, stateOf (fresh));
    EXPECT_EQ (loaded.presetSession.getName(), juce::String());
}

TEST (PresetState, AHostileNameIsCleanedShortenedAndNeverAPath)
{
    // Each pair is the name planted in the state and the name expected back. Slashes go but dots
    // stay; the bell and escape characters go; tab and newline become single spaces and the outer
    // spaces are trimmed; a 100000-character name is cut to maximumPresetNameLength; reserved
    // filename characters go; and one UTF-8 character is dropped while another is kept.
    const std::pair<juce::String, juce::String> cases[] = {
        { "../../etc/passwd", "....etcpasswd" },
        { juce::String ("Bell") + juce::String::charToString (7) + "\x1b[31mRed", "Bell[31mRed" },
        { "  Tabs\tand\nlines  ", "Tabs and lines" },
        { juce::String::repeatedString ("x", 100000), juce::String::repeatedString ("x", maximumPresetNameLength) },
        { "C:\\Windows*?<>|\"", "CWindows" },
        { juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xe2\x80\xae" "evil")), juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 evil")) },
    };

    for (const auto& [hostile, shown] : cases)
    {
        VelbrinLumbraProcessor processor;
        restore (processor, stateWithRootAttribute ("presetName", hostile));
        EXPECT_EQ (processor.presetSession.getName(), shown);

        VelbrinLumbraProcessor again;
        // The cleaned name is saved and restored into a second processor and must come back
        // unchanged. This shows the raw name never survives a save.
        restore (again, stateOf (processor));
        EXPECT_EQ (again.presetSession.getName(), shown);
    }
}

TEST (PresetState, APresetGivenAsAStateChangesTheSoundButNotBypassOrTempo)
{
    ProcessorHarness harness;
    auto& processor = *harness.processor;
    // Bypass is on, tempo is 88 BPM and host sync is off, none of which are the defaults. A
    // restore that reset these settings would therefore be caught.
    harness.set (ParamIDs::bypass, 1.0f);
    processor.setManualBpm (88.0f);
    processor.hostSyncEnabled.store (false);

    const auto& preset = factoryPresets().back();
    restore (processor, presetStateBlock (preset.setting));

    // Every preset value is compared in real units, within 1e-4, and the message names the
    // parameter that failed.
    for (const auto& [id, value] : preset.setting.values)
        EXPECT_NEAR (harness.get (id), value, 1.0e-4f) << id;
    EXPECT_EQ (harness.get (ParamIDs::bypass), 1.0f);
    EXPECT_EQ (processor.manualBpm.load(), 88.0f);
    EXPECT_FALSE (processor.hostSyncEnabled.load());
    EXPECT_EQ (processor.presetSession.getName(), preset.setting.name);
}

TEST (PresetState, ADamagedPresetGivenAsAStateChangesNothing)
{
    auto setting = factoryPresets().back().setting;
    auto outOfRange = setting;
    // Each copy of the last preset is spoiled in one value: an out-of-range 30, or NaN.
    outOfRange.values[0].value = 30.0f;
    auto notFinite = setting;
    notFinite.values[1].value = std::numeric_limits<float>::quiet_NaN();

    for (const auto* damaged : { &outOfRange, &notFinite })
    {
        ProcessorHarness harness;
        const auto before = stateOf (*harness.processor);
        restore (*harness.processor, presetStateBlock (*damaged));
        // A byte-for-byte match with the earlier state shows the whole block was rejected, not
        // applied up to the bad value, and that no name was taken from it.
        EXPECT_EQ (stateOf (*harness.processor), before);
        EXPECT_EQ (harness.processor->presetSession.getName(), juce::String());
    }
}

// A preset is an edit like any other, however it arrives (chosen in the bar, or handed over as a
// state by a host's preset browser): the sound glides to it over about 20 ms instead of jumping.
// On a -6 dBFS 1 kHz sine, a preset that differs from the running sound only by an Output of
// -24 dB keeps the first block after the load near -6 dBFS and is at -30 dBFS once 30 ms have passed.
TEST (PresetState, APresetLoadedWhilePlayingGlidesToItsSetting)
{
    using Load = void (*) (VelbrinLumbraProcessor&, const PresetSetting&);
    // Both ways of loading run the same check, so a path that jumped straight to the new level
    // would fail.
    const std::pair<const char*, Load> loads[] = {
        { "chosen in the bar", [] (VelbrinLumbraProcessor& p, const PresetSetting& s) { loadPreset (p, s); } },
        { "handed over as a state", [] (VelbrinLumbraProcessor& p, const PresetSetting& s) { restore (p, presetStateBlock (s)); } },
    };

    for (const auto& [how, load] : loads)
    {
        SCOPED_TRACE (how);
        constexpr double rate = 48000.0;
        constexpr int block = 64;
        ProcessorHarness harness (rate, block);
        harness.settle();
        auto before = signals::sine (1000.0, rate, static_cast<int> (rate * 0.1), 0.5f);
        harness.process (before);
        // At 48 kHz, 0.1 s is 4800 samples, and the last 480 (10 ms) are measured. A sine of
        // amplitude 0.5 peaks at 20·log10(0.5) ≈ -6.02 dBFS.
        ASSERT_NEAR (peakDb (before, 0, before.getNumSamples() - 480, 480), -6.02f, 0.1f);

        auto quieter = currentSetting (*harness.processor, "Quiet");
        // Only the output trim moves, to -24 dB, so level is the only thing that changes.
        for (auto& [id, value] : quieter.values)
            value = id == ParamIDs::outputTrim ? -24.0f : value;
        load (*harness.processor, quieter);
        // The parameter itself jumps to -24 at once. Only the sound is expected to glide.
        ASSERT_NEAR (harness.get (ParamIDs::outputTrim), -24.0f, 1.0e-4f);

        auto after = signals::sine (1000.0, rate, static_cast<int> (rate * 0.1), 0.5f);
        harness.process (after);
        EXPECT_GT (peakDb (after, 0, 0, block), -8.0f) << "the first block after the load has not jumped";
        // After the glide the level is -6.02 - 24 = -30.02 dBFS. The window starts at sample 1440
        // (30 ms), past the roughly 20 ms glide, and is checked on both channels, while the first
        // 64-sample block must still be above -8 dBFS.
        EXPECT_NEAR (peakDb (after, 0, static_cast<int> (rate * 0.03), 480), -30.02f, 0.3f);
        EXPECT_NEAR (peakDb (after, 1, static_cast<int> (rate * 0.03), 480), -30.02f, 0.3f);
    }
}
