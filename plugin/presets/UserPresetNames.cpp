/*
 * Keeps user presets apart from the factory bank by name. A user preset named like a factory one
 * is listed with " (user)" appended and mapped back when chosen. A new name that is a factory name
 * gets a number suffix instead.
 */
#include "plugin/presets/UserPresetNames.h"

#include "plugin/presets/FactoryPresets.h"
#include "plugin/presets/PresetSetting.h"

namespace
{
const juce::String userMark (" (user)");
} // namespace

bool isFactoryPresetName (const juce::String& name)
{
    return findFactoryPreset (sanitisePresetName (name)) != nullptr;
}

juce::String listedUserPresetName (const juce::String& savedName)
{
    return isFactoryPresetName (savedName) ? savedName + userMark : savedName;
}

juce::String savedUserPresetName (const juce::String& listedName)
{
    // For "X (user)" the base is "X". The base is used only when the mark is really there and X is
    // a factory name, so a user's own name ending in the mark stays whole.
    const auto base = listedName.dropLastCharacters (userMark.length());
    return listedName.endsWith (userMark) && isFactoryPresetName (base) ? base : listedName;
}

juce::String findUserPresetName (const juce::String& name, const juce::StringArray& userNames)
{
    for (const auto& saved : userNames)
        if (const auto listed = listedUserPresetName (saved);
            listed.equalsIgnoreCase (name.trim()) || listed.equalsIgnoreCase (sanitisePresetName (name)))
            return saved;

    return {};
}

juce::String freeUserPresetName (const juce::String& wanted, const juce::StringArray& userNames)
{
    const auto name = sanitisePresetName (wanted);

    if (! isFactoryPresetName (name))
        return name;

    for (int number = 2;; ++number)
    {
        const auto suffix = " " + juce::String (number);
        // The base is cut so that name and suffix fit: a 48-character name with " 2" keeps 46
        // characters. The cut end is trimmed so no double space forms.
        const auto candidate = sanitisePresetName (name.substring (0, maximumPresetNameLength - suffix.length()).trimEnd() + suffix);

        // Comparison ignores letter case, like names() and the factory check.
        if (! isFactoryPresetName (candidate) && ! userNames.contains (candidate, true))
            return candidate;
    }
}
