#include "plugin/parameters/ParameterHandles.h"

ParameterHandles::ParameterHandles (juce::AudioProcessorValueTreeState& state)
{
    for (const auto& spec : parameterTable())
    {
        const auto* raw = state.getRawParameterValue (spec.id);
        jassert (raw != nullptr);
        handles.push_back ({ raw, spec.fill, spec.numChoices() });
    }
}

ChainSettings ParameterHandles::read (double bpm) const noexcept
{
    ChainSettings settings;

    for (const auto& handle : handles)
        handle.fill (settings, { handle.raw->load(), handle.numChoices });

    settings.spaceA.bpm = bpm;
    settings.spaceB.bpm = bpm;
    settings.echo.bpm = bpm;
    return settings;
}

ParameterReading ParameterHandles::reading (const juce::String& id) const noexcept
{
    const auto& table = parameterTable();

    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].id == id)
            return { handles[i].raw->load(), handles[i].numChoices };

    return {};
}
