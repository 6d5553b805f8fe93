// Preset files as hosts use them: written by the plug-in, read by JUCE's own VST3 hosting into the
// built module, saved through the command-line host, and refused whole when damaged.

#include "tests/support/BuildPaths.h"
#include "plugin/parameters/ParamIDs.h"
#include "plugin/PluginProcessor.h"
#include "plugin/presets/FactoryPresets.h"
#include "plugin/presets/UserPresetLibrary.h"
#include "plugin/presets/VstPresetFile.h"
#include "tests/support/FormatHosts.h"
#include "tests/support/HostedState.h"
#include "tests/support/RenderTool.h"
#include "tests/support/Vst3Fixture.h"

namespace
{
// Copies the hosted instance's whole state, the wrapper's chunk as JUCE's VST3 hosting returns it,
// so the hostedState helpers can dig the plug-in's own document out of it.
juce::MemoryBlock stateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

// Hands the bytes of a .vstpreset file to JUCE's VST3 hosting and returns whether it accepted
// them; the call is deprecated in JUCE, so the warning is silenced just around it.
bool loadPresetFile (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& file)
{
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    return juce::VST3PluginFormat::setStateFromVSTPresetFile (&plugin, file);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

// Bypass on, a typed tempo of 97 BPM and host sync off: what no preset may touch.
void setBypassAndTempo (juce::AudioPluginInstance& plugin)
{
    // Tempo and sync are not host parameters, so they can only be changed by editing the plug-in's
    // own XML document inside the hosted state and writing the whole state back.
    const auto hosted = stateOf (plugin);
    auto document = hostedState::ownDocumentOf (hosted);
    ASSERT_NE (document, nullptr);
    document->setAttribute ("manualBpm", 97.0);
    document->setAttribute ("hostSyncEnabled", 0);
    juce::MemoryBlock own;
    // copyXmlToBinary wraps the document in JUCE's binary XML form, the form the plug-in's own
    // block has inside the hosted state.
    juce::AudioProcessor::copyXmlToBinary (*document, own);
    const auto replaced = hostedState::withOwnBlock (hosted, own);
    plugin.setStateInformation (replaced.getData(), static_cast<int> (replaced.getSize()));
    // Index 27 is the plug-in's own bypass; it is set after the state restore so that the restore
    // cannot put it back to off.
    plugin.getParameters()[27]->setValueNotifyingHost (1.0f);
}

// Checks the three values setBypassAndTempo left; reading the attributes as text ("97.0", "0")
// also pins how the document writes them.
void expectBypassAndTempoKept (juce::AudioPluginInstance& plugin)
{
    EXPECT_EQ (plugin.getParameters()[27]->getValue(), 1.0f);
    const auto document = hostedState::ownDocumentOf (stateOf (plugin));
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getStringAttribute ("manualBpm"), "97.0");
    EXPECT_EQ (document->getStringAttribute ("hostSyncEnabled"), "0");
}

// The hosted parameters line up with our own layout by index (the host's bypass after the first
// release's).
void expectSetting (juce::AudioPluginInstance& plugin, const std::vector<PresetValue>& values)
{
    // A processor built in this process supplies each parameter's range, so a preset's
    // natural-unit value can be turned into the normalised value the host reads.
    VelbrinLumbraProcessor reference;
    for (const auto& [id, value] : values)
    {
        auto* own = reference.parameters.getParameter (id);
        // Compared normalised, with a 1e-5 tolerance for the float conversion through the module;
        // the streamed ID names the parameter that failed.
        EXPECT_NEAR (hostedParameter (plugin, *own).getValue(), own->convertTo0to1 (value), 1.0e-5f) << id;
    }
}
} // namespace

// Every factory preset is loaded one after another into the same instance, and each file must set
// its own values and name.
TEST_F (Vst3Fixture, EveryFactoryPresetFileIsReadByJucesVst3HostingIntoItsSetting)
{
    ASSERT_NE (plugin, nullptr);
    // Set once before the loop, so every preset, not just the first, has to leave the bypass and
    // tempo alone.
    setBypassAndTempo (*plugin);

    for (const auto& preset : factoryPresets())
    {
        SCOPED_TRACE (preset.setting.name);
        // presetFileData builds the file in this process with the plug-in's own writer; ASSERT
        // stops the loop at the first preset JUCE refuses.
        ASSERT_TRUE (loadPresetFile (*plugin, presetFileData (preset.setting)));
        expectSetting (*plugin, preset.setting.values);
        expectBypassAndTempoKept (*plugin);

        const auto document = hostedState::ownDocumentOf (stateOf (*plugin));
        // The preset's name travels in the plug-in's own document, not as a parameter.
        EXPECT_EQ (document->getStringAttribute ("presetName"), preset.setting.name);
    }
}

// The files the package puts in VST3's shared factory folder: one per preset in the table, each read
// by JUCE's VST3 hosting into that preset's setting.
TEST_F (Vst3Fixture, TheInstalledFactoryPresetFilesAreThePresetTable)
{
    ASSERT_NE (plugin, nullptr);
    const juce::File folder (lumbra::buildPaths::factoryPresetFiles);
    const auto files = folder.findChildFiles (juce::File::findFiles, false, "*" + juce::String (vstpreset::fileExtension));
    // Only files with the preset extension directly in the folder are counted, so one extra or
    // missing file fails even when every named file reads correctly.
    EXPECT_EQ (files.size(), static_cast<int> (factoryPresets().size()));

    for (const auto& preset : factoryPresets())
    {
        SCOPED_TRACE (preset.setting.name);
        // Each file is found by its sanitised name, the same mapping the writer uses, so a name
        // with characters a file name can't hold still matches.
        const auto file = folder.getChildFile (sanitisePresetName (preset.setting.name) + vstpreset::fileExtension);
        juce::MemoryBlock data;
        ASSERT_TRUE (file.loadFileAsData (data)) << file.getFullPathName();

        for (auto* parameter : plugin->getParameters()) // away from every preset's values first
            parameter->setValueNotifyingHost (0.123f);
        ASSERT_TRUE (loadPresetFile (*plugin, data));
        // Every parameter was first moved to 0.123, so a value the file failed to set would not
        // match by chance.
        expectSetting (*plugin, preset.setting.values);
        EXPECT_EQ (hostedState::ownDocumentOf (stateOf (*plugin))->getStringAttribute ("presetName"), preset.setting.name);
    }
}

// The command-line host writes the file, the module reads it, and the plug-in's own reader is then
// checked against the same file.
TEST_F (Vst3Fixture, AUserPresetSavedThroughTheModuleRestoresEveryParameterButNotBypassOrTempo)
{
    ASSERT_NE (plugin, nullptr);
    // createTempFile gives a unique path that does not exist yet; it is made a directory here and
    // removed at the end.
    const auto folder = juce::File::createTempFile ("presets");
    const auto file = folder.getChildFile ("Late Night Keys.vstpreset");
    ASSERT_TRUE (folder.createDirectory());

    // The preset comes first and the two --set overrides then change it; lowGain is given by ID,
    // while "Space B" is given by name and expected below as spaceBMix.
    const auto run = runRenderTool ({ "save-preset", "--out", file.getFullPathName(), "--preset", "Piano Hall", "--set",
                                      "lowGain=-7.5", "--set", "Space B=33" });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    juce::MemoryBlock data;
    ASSERT_TRUE (file.loadFileAsData (data));
    // Set after the file is written but before it is loaded, so the load is what has to leave them
    // untouched.
    setBypassAndTempo (*plugin);
    ASSERT_TRUE (loadPresetFile (*plugin, data));

    // The expected setting is Piano Hall's with the two overrides swapped in: lowGain becomes -7.5
    // and spaceBMix 33, whatever Piano Hall holds.
    auto expected = findFactoryPreset ("Piano Hall")->setting.values;
    for (auto& [id, value] : expected)
        value = id == ParamIDs::lowGain ? -7.5f : id == ParamIDs::spaceBMix ? 33.0f : value;
    expectSetting (*plugin, expected);
    expectBypassAndTempoKept (*plugin);
    // The name comes from the file name given to --out, without its extension, not from the preset
    // the file started from.
    EXPECT_EQ (hostedState::ownDocumentOf (stateOf (*plugin))->getStringAttribute ("presetName"), "Late Night Keys");

    // The plug-in's own reader sees the same file as the same preset.
    VelbrinLumbraProcessor reference;
    juce::String error;
    // readPresetFile fills error and returns an empty optional when it refuses the file.
    const auto setting = readPresetFile (file, reference.parameters, error);
    ASSERT_TRUE (setting.has_value()) << error;
    EXPECT_EQ (setting->name, "Late Night Keys");
    folder.deleteRecursively();
}

TEST_F (Vst3Fixture, DamagedOrForeignPresetFilesChangeNothingInTheModule)
{
    ASSERT_NE (plugin, nullptr);
    // A good load of Drum Room first gives a known own block that every damaged file must leave
    // byte for byte.
    ASSERT_TRUE (loadPresetFile (*plugin, presetFileData (findFactoryPreset ("Drum Room")->setting)));
    const auto before = hostedState::ownBlockOf (stateOf (*plugin));
    // Cathedral Pad's file is the source every damaged file is cut or altered from; its values
    // differ from Drum Room's, so a partial load would show.
    const auto good = presetFileData (findFactoryPreset ("Cathedral Pad")->setting);

    std::vector<std::pair<juce::String, juce::MemoryBlock>> damaged;
    // JUCE's reader keeps the list entries before a cut one, so the cuts reach into the state's own
    // entry at the latest (the last 40 bytes are the two entries, the state's first).
    for (const auto size : { size_t { 20 }, size_t { 48 }, size_t { 300 }, good.getSize() - 30, good.getSize() - 21 })
        damaged.push_back ({ "cut to " + juce::String (size), juce::MemoryBlock (good.getData(), size) });

    // Byte 10 lies inside the class ID in the VST3 preset header, so the changed file claims to
    // belong to another plug-in.
    auto foreign = good;
    foreign[10] = 'F';
    damaged.push_back ({ "another plug-in's class ID", foreign });

    // The first character of echoFeedback's value text becomes 'x', so that attribute no longer
    // parses as a number while the rest of the file stays intact.
    auto badValue = good;
    const auto* bytes = static_cast<const char*> (good.getData());
    const char* pattern = "id=\"echoFeedback\" value=\"";
    // Offset of the pattern's first byte in the file; the byte overwritten is the one just after
    // the pattern's opening quote.
    const auto at = std::search (bytes, bytes + good.getSize(), pattern, pattern + std::strlen (pattern)) - bytes;
    badValue[static_cast<size_t> (at) + std::strlen (pattern)] = 'x';
    damaged.push_back ({ "a value that is no number", badValue });

    for (const auto& [what, file] : damaged)
    {
        SCOPED_TRACE (what);
        // The result is not checked: the test only requires an unchanged state, whether or not
        // JUCE reports the load as failed.
        loadPresetFile (*plugin, file);
        // Only the plug-in's own block is compared, not the wrapper's data after it.
        ASSERT_EQ (hostedState::ownBlockOf (stateOf (*plugin)), before);
    }
}

TEST (RenderToolPresets, ListsTheBankAppliesAPresetBeforeSetAndRefusesAnUnknownOne)
{
    // "presets" prints one line per preset, starting "category | name | ", checked for each
    // factory preset.
    const auto list = runRenderTool ({ "presets" });
    ASSERT_EQ (list.exitCode, 0) << list.output;
    for (const auto& preset : factoryPresets())
        EXPECT_TRUE (list.output.contains (preset.category + " | " + preset.setting.name + " | ")) << preset.setting.name;

    juce::TemporaryFile state (".state");
    // Putting --set lowGain=4 before --preset shows that the tool applies the preset before every
    // --set, whatever their order.
    const auto saved = runRenderTool ({ "save-state", "--out", state.getFile().getFullPathName(), "--set", "lowGain=4",
                                        "--preset", "bass di tight", "--set", "highGain=-6.5" });
    ASSERT_EQ (saved.exitCode, 0) << saved.output;
    juce::MemoryBlock hosted;
    ASSERT_TRUE (state.getFile().loadFileAsData (hosted));
    const auto document = hostedState::ownDocumentOf (hosted);
    ASSERT_NE (document, nullptr);
    // The preset name is matched without regard to case and saved in the table's spelling: "bass
    // di tight" becomes "Bass DI Tight".
    EXPECT_EQ (document->getStringAttribute ("presetName"), "Bass DI Tight");
    const auto valueOf = [&] (const juce::String& id)
    { return document->getChildByAttribute ("id", id)->getDoubleAttribute ("value"); };
    EXPECT_DOUBLE_EQ (valueOf (ParamIDs::highGain), -6.5) << "--set comes after --preset";
    EXPECT_DOUBLE_EQ (valueOf (ParamIDs::lowGain), 4.0) << "a --set before --preset still comes after it";
    // compAmount is not set on the command line, so its 50 is what the state holds after the
    // preset.
    EXPECT_DOUBLE_EQ (valueOf (ParamIDs::compAmount), 50.0);

    const auto unknown = runRenderTool ({ "save-preset", "--out", "/tmp/never.vstpreset", "--preset", "No Such Sound" });
    EXPECT_NE (unknown.exitCode, 0);
    EXPECT_TRUE (unknown.output.startsWith ("lumbra-render: error: unknown preset 'No Such Sound'")) << unknown.output;
    // After trimming, no newline remains: the error is a single line.
    EXPECT_EQ (unknown.output.trim().indexOfChar ('\n'), -1);
}

// A user preset saved under a factory preset's name (by an older version, or by hand): the tool
// lists and applies it under the name the preset bar gives it, "Snare Hall (user)", and the plain
// name stays the factory preset's, as in the window.
TEST (RenderToolPresets, AUserPresetUnderAFactoryNameIsListedAndAppliedAsTheWindowNamesIt)
{
    // A temp directory passed to the tool as its home, so the user presets saved under it are the
    // ones the tool sees.
    const auto home = juce::File::createTempFile ("home");
    const UserPresetLibrary library (home.getChildFile (".vst3/presets/velbrilabs/VelbriLabs Lumbra"));
    // A user preset named like the factory Snare Hall but holding Drum Room's values, so its Low
    // gain shows which of the two was applied.
    const PresetSetting own { "Snare Hall", findFactoryPreset ("Drum Room")->setting.values };
    juce::String error;
    ASSERT_TRUE (library.save (own, error)) << error;
    // A second user preset, under a name no factory preset has, which keeps its plain name.
    ASSERT_TRUE (library.save ({ "Late Night", own.values }, error)) << error;

    const auto list = runRenderTool ({ "presets" }, home);
    ASSERT_EQ (list.exitCode, 0) << list.output;
    // The newlines on both sides pin a whole line, so the text can't match inside a longer one.
    EXPECT_TRUE (list.output.contains ("\nUser | Snare Hall (user)\n")) << list.output;
    EXPECT_TRUE (list.output.contains ("\nUser | Late Night\n")) << list.output;

    // Runs save-state with only --preset against the temp home and returns the plug-in's document
    // from the written file, or null when it could not be read.
    const auto applied = [&] (const juce::String& name) -> std::unique_ptr<juce::XmlElement>
    {
        juce::TemporaryFile state (".state");
        const auto run = runRenderTool ({ "save-state", "--out", state.getFile().getFullPathName(), "--preset", name }, home);
        EXPECT_EQ (run.exitCode, 0) << name << ": " << run.output;
        juce::MemoryBlock hosted;
        state.getFile().loadFileAsData (hosted);
        return hostedState::ownDocumentOf (hosted);
    };
    const auto lowGainOf = [] (const juce::XmlElement& document)
    { return document.getChildByAttribute ("id", ParamIDs::lowGain)->getDoubleAttribute ("value"); };
    constexpr double ownLowGain = 2.0; // Drum Room's sound; the factory Snare Hall leaves Low at 0 dB
    constexpr double factoryLowGain = 0.0;

    // The "(user)" suffix is matched without regard to case too; both spellings land on the user
    // preset and its listed name.
    for (const auto* name : { "Snare Hall (user)", "snare hall (USER)" })
    {
        const auto document = applied (name);
        ASSERT_NE (document, nullptr) << name;
        EXPECT_EQ (document->getStringAttribute ("presetName"), "Snare Hall (user)") << name;
        EXPECT_DOUBLE_EQ (lowGainOf (*document), ownLowGain) << name;
    }

    // The plain name still picks the factory preset, with Low at 0 dB.
    const auto factory = applied ("Snare Hall");
    ASSERT_NE (factory, nullptr);
    EXPECT_EQ (factory->getStringAttribute ("presetName"), "Snare Hall");
    EXPECT_DOUBLE_EQ (lowGainOf (*factory), factoryLowGain);

    // A lower-case name finds the user preset whose name no factory preset shares.
    const auto mine = applied ("late night");
    ASSERT_NE (mine, nullptr);
    EXPECT_EQ (mine->getStringAttribute ("presetName"), "Late Night");
    EXPECT_DOUBLE_EQ (lowGainOf (*mine), ownLowGain);

    home.deleteRecursively();
}
