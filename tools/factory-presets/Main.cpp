// Writes the factory bank into a folder as .vstpreset files, one per preset, named after it. The
// package installs them in VST3's shared factory folder, where hosts' preset browsers list them.

#include "plugin/presets/FactoryPresets.h"
#include "plugin/presets/UserPresetLibrary.h"
#include "plugin/presets/VstPresetFile.h"

#include <cstdio>

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (! folder.createDirectory())
    {
        std::fprintf (stderr, "cannot create %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    for (const auto& preset : factoryPresets())
    {
        const auto data = presetFileData (preset.setting);
        const auto file = folder.getChildFile (sanitisePresetName (preset.setting.name) + vstpreset::fileExtension);

        if (! file.replaceWithData (data.getData(), data.getSize()))
        {
            std::fprintf (stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
            return 1;
        }
    }

    return 0;
}
