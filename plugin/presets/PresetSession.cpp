/*
 * Keeps the name of the preset the sound came from and a reference list of values, both guarded by
 * one lock. It answers whether the live parameters have moved from that reference. markLoaded,
 * markRestored and restore replace name and reference together, and snapshot copies both out. An
 * empty reference stands for the parameters' defaults.
 */
#include "plugin/presets/PresetSession.h"

#include "plugin/presets/FactoryPresets.h"

namespace
{
// Float parameters move in steps of 0.1; choices and switches in steps of 1.
constexpr float sameValueTolerance = 0.05f;

float valueOf (const juce::AudioProcessorValueTreeState& parameters, const juce::String& id)
{
    const auto* raw = parameters.getRawParameterValue (id);
    // A missing parameter reads as 0 rather than failing.
    return raw != nullptr ? raw->load() : 0.0f;
}

float defaultOf (const juce::AudioProcessorValueTreeState& parameters, const juce::String& id)
{
    const auto* parameter = parameters.getParameter (id);
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getDefaultValue()) : 0.0f;
}
} // namespace

juce::String PresetSession::getName() const
{
    const juce::ScopedLock held (lock);
    return name;
}

void PresetSession::markLoaded (const PresetSetting& setting)
{
    const juce::ScopedLock held (lock);
    name = sanitisePresetName (setting.name);
    reference = setting.values;
}

void PresetSession::markRestored (const juce::String& restoredName, const juce::AudioProcessorValueTreeState& parameters)
{
    std::vector<PresetValue> restored;

    // An empty name leaves the reference empty, so edits are then measured from the defaults.
    if (restoredName.isNotEmpty())
    {
        // A name that matches a factory preset, ignoring case, takes that preset's stored values,
        // so edits saved on top of it still show. Any other name takes the values as restored,
        // which then read as unedited.
        if (const auto* factory = findFactoryPreset (restoredName))
            restored = factory->setting.values;
        else
            for (const auto& id : soundParameterIds())
                restored.push_back ({ id, valueOf (parameters, id) });
    }

    // The factory lookup and parameter reads happen before the lock; only the replacement of name
    // and reference is guarded.
    const juce::ScopedLock held (lock);
    name = sanitisePresetName (restoredName);
    reference = std::move (restored);
}

PresetSession::Snapshot PresetSession::snapshot() const
{
    const juce::ScopedLock held (lock);
    return { name, reference };
}

void PresetSession::restore (const Snapshot& snapshot)
{
    const juce::ScopedLock held (lock);
    name = sanitisePresetName (snapshot.name);
    reference = snapshot.reference;
}

bool PresetSession::isEdited (const juce::AudioProcessorValueTreeState& parameters) const
{
    const juce::ScopedLock held (lock);

    // With no reference, any sound parameter half a step or more from its default counts as an
    // edit.
    if (reference.empty())
    {
        for (const auto& id : soundParameterIds())
            if (std::abs (valueOf (parameters, id) - defaultOf (parameters, id)) >= sameValueTolerance)
                return true;
        return false;
    }

    // Only ids in the reference are checked. Example: a reference of -3.0 against a live -2.96
    // differs by 0.04, under 0.05, so it is unedited; a live -2.9 differs by 0.1 and is edited.
    for (const auto& [id, value] : reference)
        if (std::abs (valueOf (parameters, id) - value) >= sameValueTolerance)
            return true;

    return false;
}
