#pragma once

#include "tools/render/curves/CurveTable.h"
#include "tools/render/curves/PluginProbe.h"

#include <functional>
#include <optional>

// Each measurement runs the plug-in through the probe and gives its table, or nothing with the
// reason in `error`.
using Measurement = std::function<std::optional<CurveTable> (const PluginProbe&, juce::String& error)>;

struct NamedMeasurement
{
    const char* name; // the table's and the picture's name
    Measurement measure;
};

std::optional<CurveTable> measureLowCharacters (const PluginProbe& probe, juce::String& error);
std::optional<CurveTable> measureHighCharacters (const PluginProbe& probe, juce::String& error);
std::optional<CurveTable> measureDynamicsStatic (const PluginProbe& probe, juce::String& error);
std::optional<CurveTable> measureDynamicsDrumHit (const PluginProbe& probe, juce::String& error);
std::optional<CurveTable> measureSpaceDecay (const PluginProbe& probe, juce::String& error);
std::optional<CurveTable> measureEchoRepeats (const PluginProbe& probe, juce::String& error);

// Every measurement, in the order the manual shows them.
const std::vector<NamedMeasurement>& allMeasurements();
