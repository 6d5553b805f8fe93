/*
 * Builds the chain's settings from the state's raw parameter atomics, which are found once by id.
 * handles and lastValues follow the table's order, so index i is the same parameter in each and in
 * parameterTable(). read keeps its last settings and rebuilds them only when a loaded value
 * differs. current rebuilds on every call, and reading finds one parameter by id.
 */
#include "plugin/parameters/ParameterHandles.h"

#include <bit>
#include <cstdint>

ParameterHandles::ParameterHandles (juce::AudioProcessorValueTreeState& state)
{
    for (const auto& spec : parameterTable())
    {
        const auto* raw = state.getRawParameterValue (spec.id);
        jassert (raw != nullptr);
        handles.push_back ({ raw, spec.fill, spec.numChoices() });
    }

    lastValues.resize (handles.size());
}

namespace
{
// The tempo in force, for the echo and the synced pre-delays.
void setTempo (ChainSettings& settings, double bpm) noexcept
{
    settings.spaceA.bpm = bpm;
    settings.spaceB.bpm = bpm;
    settings.echo.bpm = bpm;
}
} // namespace

const ChainSettings& ParameterHandles::read (double bpm) noexcept
{
    // filled is false until the first fill, which forces that first read to fill even when every
    // value equals the zeros that lastValues starts with.
    auto moved = ! filled;

    for (size_t i = 0; i < handles.size(); ++i)
    {
        const auto value = handles[i].raw->load();
        // Bits, not values: -0 and +0 fill alike only by chance, and a NaN never equals itself.
        if (std::bit_cast<std::uint32_t> (value) != std::bit_cast<std::uint32_t> (lastValues[i]))
        {
            lastValues[i] = value;
            moved = true;
        }
    }

    if (moved)
    {
        // Reset first, so a field that no fill writes stays at its default.
        lastSettings = {};
        for (size_t i = 0; i < handles.size(); ++i)
            handles[i].fill (lastSettings, { lastValues[i], handles[i].numChoices });
        filled = true;
    }

    // The tempo is set on every call because it is not among the compared values.
    setTempo (lastSettings, bpm);
    return lastSettings;
}

ChainSettings ParameterHandles::current (double bpm) const noexcept
{
    ChainSettings settings;
    for (const auto& handle : handles)
        handle.fill (settings, { handle.raw->load(), handle.numChoices });

    setTempo (settings, bpm);
    return settings;
}

ParameterReading ParameterHandles::reading (const juce::String& id) const noexcept
{
    const auto& table = parameterTable();

    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].id == id)
            return { handles[i].raw->load(), handles[i].numChoices };

    // An unknown id reads as value 0 with no choices, so isOn is false and asChoice gives -1.
    return {};
}
