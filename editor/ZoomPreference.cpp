/*
 * Remembers the window zoom as one XML property in a settings file under the user's config
 * directory. Load and save each open their own PropertiesFile, and both pass the value through
 * windowzoom so only zoom steps are stored or returned.
 */
#include "editor/ZoomPreference.h"

#include "plugin/state/WindowZoom.h"

#include <juce_data_structures/juce_data_structures.h>

namespace zoompreference
{
namespace
{
constexpr const char* zoomKey = "windowZoom";

juce::PropertiesFile::Options fileOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = -1; // written when asked, never from a timer
    return options;
}
} // namespace

juce::File settingsFile()
{
    const auto xdg = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    // A relative XDG_CONFIG_HOME is ignored, just like an unset one.
    const auto base = juce::File::isAbsolutePath (xdg) ? juce::File (xdg) : juce::File ("~/.config");
    return base.getChildFile ("velbrilabs").getChildFile ("lumbra.settings");
}

int load()
{
    const juce::PropertiesFile settings (settingsFile(), fileOptions());
    // A missing or unparsable value falls back to windowzoom::smallest.
    return windowzoom::fromSaved (settings.getValue (zoomKey)).value_or (windowzoom::smallest);
}

bool save (int percent)
{
    const auto file = settingsFile();
    // The folder is made if it is missing; if that fails, nothing is written.
    if (! file.getParentDirectory().createDirectory())
        return false;

    juce::PropertiesFile settings (file, fileOptions());
    // Off-step percentages are snapped to the nearest step before being stored.
    settings.setValue (zoomKey, windowzoom::nearestStep (percent));
    return settings.save();
}
} // namespace zoompreference
