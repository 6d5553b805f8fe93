/*
 * Stores user presets as one .vstpreset file per name in one folder and reads such files back.
 * Every path comes from fileFor, which builds it from a sanitised name. Writing wraps the block
 * from presetStateBlock in the VST3 container. Reading first unwraps the container with
 * vstpreset::readComponentState, then decodes the block with presetFromStateBlock. Each stage
 * fails with a message in error.
 */
#include "plugin/presets/UserPresetLibrary.h"

#include "plugin/presets/PresetDocument.h"

namespace
{
// A preset file is a few kilobytes; a larger file is not read at all.
constexpr juce::int64 maximumFileSize = 2 << 20;
} // namespace

UserPresetLibrary::UserPresetLibrary() : UserPresetLibrary (vstpreset::userPresetFolder()) {}

UserPresetLibrary::UserPresetLibrary (juce::File presetFolder) : folder (std::move (presetFolder)) {}

juce::StringArray UserPresetLibrary::names() const
{
    juce::StringArray result;

    // Searches only the folder itself, not subfolders. File names are sanitised like saved ones,
    // and a name that sanitises to nothing is skipped. Names differing only in letter case are
    // listed once.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + vstpreset::fileExtension))
        if (const auto name = sanitisePresetName (file.getFileNameWithoutExtension()); name.isNotEmpty())
            result.addIfNotAlreadyThere (name, true);

    result.sortNatural();
    return result;
}

juce::File UserPresetLibrary::fileFor (const juce::String& name) const
{
    // Sanitising removes path separators and the other forbidden characters, so the file always
    // lies directly in folder.
    return folder.getChildFile (sanitisePresetName (name) + vstpreset::fileExtension);
}

bool UserPresetLibrary::save (const PresetSetting& setting, juce::String& error) const
{
    const auto name = sanitisePresetName (setting.name);

    if (name.isEmpty())
    {
        error = "a preset needs a name";
        return false;
    }

    // createDirectory also succeeds when the folder already exists.
    if (! folder.createDirectory())
    {
        error = "cannot create the preset folder " + folder.getFullPathName();
        return false;
    }

    // The sanitised name also goes into the file's metadata, so the metadata name matches the file
    // name.
    const auto data = presetFileData ({ name, setting.values });

    if (! fileFor (name).replaceWithData (data.getData(), data.getSize()))
    {
        error = "cannot write " + fileFor (name).getFullPathName();
        return false;
    }

    return true;
}

std::optional<PresetSetting> UserPresetLibrary::load (const juce::String& name,
                                                      const juce::AudioProcessorValueTreeState& parameters,
                                                      juce::String& error) const
{
    return readPresetFile (fileFor (name), parameters, error);
}

bool UserPresetLibrary::remove (const juce::String& name, juce::String& error) const
{
    const auto file = fileFor (name);

    // Removing a preset that is not there counts as a failure, not as already done.
    if (! file.existsAsFile() || ! file.deleteFile())
    {
        error = "cannot delete " + file.getFullPathName();
        return false;
    }

    return true;
}

juce::MemoryBlock presetFileData (const PresetSetting& setting)
{
    return vstpreset::write (presetStateBlock (setting), sanitisePresetName (setting.name));
}

std::optional<PresetSetting> readPresetFileData (const void* data, size_t size,
                                                 const juce::AudioProcessorValueTreeState& parameters,
                                                 const juce::String& fallbackName, juce::String& error)
{
    const auto component = vstpreset::readComponentState (data, size, error);

    if (! component.has_value())
        return std::nullopt;

    auto setting = presetFromStateBlock (component->getData(), component->getSize(), parameters, error);

    // Only a document without a name of its own takes the file's name, sanitised the same way.
    if (setting.has_value() && setting->name.isEmpty())
        setting->name = sanitisePresetName (fallbackName);

    return setting;
}

std::optional<PresetSetting> readPresetFile (const juce::File& file, const juce::AudioProcessorValueTreeState& parameters,
                                             juce::String& error)
{
    juce::MemoryBlock data;

    // The size is checked before loading, so a file over 2 << 20 = 2,097,152 bytes is never read
    // into memory.
    if (! file.existsAsFile() || file.getSize() > maximumFileSize || ! file.loadFileAsData (data))
    {
        error = "cannot read the preset file " + file.getFileName();
        return std::nullopt;
    }

    auto setting = readPresetFileData (data.getData(), data.getSize(), parameters, file.getFileNameWithoutExtension(), error);

    // The file name goes in front of whichever stage's message was left in error.
    if (! setting.has_value())
        error = file.getFileName() + ": " + error;

    return setting;
}
