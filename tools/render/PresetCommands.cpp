/*
 * Commands that list, apply and save presets on a hosted plug-in. `applyPreset` resolves a name to
 * a factory or user preset, turns it into preset file data and hands that to the plug-in through
 * JUCE's extension visitor. `runSavePreset` goes the other way: it reads the hosted plug-in's
 * preset file, parses it against a local processor's parameters and writes it to the output file.
 * The visitors override only `visitVST3Client`, so only a VST3 client fills `file` or sets
 * `accepted`.
 */
#include "tools/render/Commands.h"
#include "tools/render/PresetCommands.h"

#include "plugin/PluginProcessor.h"
#include "plugin/presets/FactoryPresets.h"
#include "plugin/presets/UserPresetLibrary.h"
#include "plugin/presets/UserPresetNames.h"

#include <iostream>

namespace
{
void print (const juce::String& line) { std::cout << line << std::endl; }

// The hosted plug-in's current sound, read out of the preset file JUCE's hosting writes for it.
struct HostedPresetReader : juce::ExtensionsVisitor
{
    // For any other format this is never called and `file` stays empty.
    void visitVST3Client (const VST3Client& client) override { file = client.getPreset(); }
    juce::MemoryBlock file;
};

// Hands a preset file to the hosted plug-in through JUCE's hosting, as a host's preset browser does.
struct HostedPresetWriter : juce::ExtensionsVisitor
{
    explicit HostedPresetWriter (juce::MemoryBlock presetFile) : file (std::move (presetFile)) {}
    // `accepted` stays false unless a VST3 client is visited and its `setPreset` succeeds.
    void visitVST3Client (const VST3Client& client) override { accepted = client.setPreset (file); }
    juce::MemoryBlock file;
    bool accepted = false;
};

// Parses the plug-in's own preset bytes against the parameter layout of a freshly built processor,
// then renames the result. The sanitised name may come out empty, which the caller checks.
std::optional<PresetSetting> hostedSound (juce::AudioPluginInstance& plugin, const juce::String& name, juce::String& error)
{
    HostedPresetReader reader;
    plugin.getExtensions (reader);

    // Built only so that its `parameters` can serve as the layout the preset data is read against.
    VelbrinLumbraProcessor reference;
    auto setting = readPresetFileData (reader.file.getData(), reader.file.getSize(), reference.parameters, name, error);

    if (setting.has_value())
        setting->name = sanitisePresetName (name);

    return setting;
}
} // namespace

// Returns false with `error` set on three cases: an unknown name, a failed user load, or a refusal
// by the plug-in.
bool applyPreset (juce::AudioPluginInstance& plugin, const juce::String& name, juce::String& error)
{
    VelbrinLumbraProcessor reference;
    std::optional<PresetSetting> setting;
    const UserPresetLibrary library;

    // The preset bar's rule: a factory name is the factory preset; a user preset saved under one is
    // "name (user)", and takes that name in the plug-in as it does there.
    if (const auto* factory = findFactoryPreset (name))
        setting = factory->setting;
    else if (const auto saved = findUserPresetName (name, library.names()); saved.isNotEmpty())
    {
        // If the load fails, `setting` stays empty and the check below returns false.
        setting = library.load (saved, reference.parameters, error);
        if (setting.has_value())
            setting->name = listedUserPresetName (setting->name);
    }
    else
        error = "unknown preset '" + name + "' (lumbra-render presets lists them)";

    if (! setting.has_value())
        return false;

    HostedPresetWriter writer (presetFileData (*setting));
    plugin.getExtensions (writer);

    // This also stays false when the plug-in is not a VST3, because the writer was never visited.
    if (! writer.accepted)
    {
        error = "the plug-in refused the preset '" + name + "'";
        return false;
    }
    return true;
}

// Prints the factory list, then the user preset names in the library folder. It ignores its
// arguments and always returns 0.
int runPresets (const RenderArguments&)
{
    print ("factory presets (category | name | intent):");
    for (const auto& preset : factoryPresets())
        print (preset.category + " | " + preset.setting.name + " | " + preset.intent);

    const UserPresetLibrary library;
    print ("user presets in " + library.folder.getFullPathName() + ":");
    for (const auto& name : library.names())
        print ("User | " + listedUserPresetName (name));
    return 0;
}

int runSavePreset (const RenderArguments& args)
{
    juce::String error;
    auto plugin = openPlugin (args, 48000.0, error);
    if (plugin == nullptr)
        return fail (error);

    // Without `--name`, an output file of `kick.vstpreset` gives the name `kick`.
    const auto name = args.presetName.isNotEmpty() ? args.presetName : args.output.getFileNameWithoutExtension();
    const auto setting = hostedSound (*plugin, name, error);

    if (! setting.has_value())
        return fail ("cannot read the plug-in's sound: " + error);

    if (setting->name.isEmpty())
        return fail ("the preset needs a name with printable characters (--name)");

    const auto data = presetFileData (*setting);
    // Overwrites any existing file at that path.
    if (! args.output.replaceWithData (data.getData(), data.getSize()))
        return fail ("cannot write preset file " + args.output.getFullPathName());

    print ("saved preset '" + setting->name + "' to " + args.output.getFullPathName());
    return 0;
}
