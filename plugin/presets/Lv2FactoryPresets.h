#pragma once

#include <juce_core/juce_core.h>

// The factory bank as LV2 presets, for the bundle's manifest (written when the bundle is made): one
// pset:Preset per factory preset with its label, the value of every control port it sets (the ports
// are named after the parameters, in their natural units) and the preset itself as the plug-in's
// state under `stateUri`, which the plug-in restores as a preset: the sound changes, bypass and the
// tempo settings stay.
juce::String lv2FactoryPresetsTtl (const juce::String& pluginUri, const juce::String& stateUri);
