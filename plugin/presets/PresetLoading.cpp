/*
 * Moves presets between the processor and PresetSetting values. loadPreset pushes a setting into
 * the parameters and records it in the preset session. currentSetting reads the sound parameters
 * back out. loadUserPreset reads a library file first and applies it only if that read succeeds.
 */
#include "plugin/presets/PresetLoading.h"

#include "plugin/PluginProcessor.h"
#include "plugin/presets/UserPresetLibrary.h"

void loadPreset (VelbrinLumbraProcessor& processor, const PresetSetting& setting)
{
    // oneStep is held until the function returns, so it spans every parameter change and the
    // session update.
    const EditHistory::Group oneStep (processor.editHistory);

    for (const auto& [id, value] : setting.values)
    {
        // Ids outside the sound parameters, such as bypass or tempo entries, are skipped; ids the
        // processor lacks are caught by the null check.
        if (! soundParameterIds().contains (id))
            continue;

        if (auto* parameter = processor.parameters.getParameter (id))
        {
            parameter->beginChangeGesture();
            // The setting holds natural units, and they are converted to the 0–1 range that
            // setValueNotifyingHost expects.
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
            parameter->endChangeGesture();
        }
    }

    // The session is marked only after every value is set, and it keeps the setting's whole value
    // list.
    processor.presetSession.markLoaded (setting);
}

PresetSetting currentSetting (const VelbrinLumbraProcessor& processor, const juce::String& name)
{
    PresetSetting setting { sanitisePresetName (name), {} };

    for (const auto& id : soundParameterIds())
        if (const auto* raw = processor.parameters.getRawParameterValue (id))
            setting.values.push_back ({ id, raw->load() });

    return setting;
}

bool loadUserPreset (VelbrinLumbraProcessor& processor, const UserPresetLibrary& library, const juce::String& name,
                     juce::String& error)
{
    const auto setting = library.load (name, processor.parameters, error);

    if (! setting.has_value())
        return false;

    loadPreset (processor, *setting);
    return true;
}
