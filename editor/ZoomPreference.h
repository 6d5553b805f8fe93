#pragma once

#include <juce_core/juce_core.h>

// The zoom the user last chose, read by every new window (plug-in and app alike) that opens in a
// project without a zoom of its own. Kept in a small settings file of the user's:
// $XDG_CONFIG_HOME/velbrilabs/lumbra.settings (~/.config when XDG_CONFIG_HOME is not set).
namespace zoompreference
{
juce::File settingsFile();

// The saved zoom as a step, or 100 when there is none or it cannot be read.
int load();

// Saves the zoom; false when the file cannot be written (the window keeps the zoom regardless).
bool save (int percent);
} // namespace zoompreference
