#pragma once

#include <juce_core/juce_core.h>

// How user presets are named beside the factory bank. A user preset may not take a factory
// preset's name (letter case ignored), but one saved so by an older version or by hand still
// shows, loads and deletes: it is listed as "name (user)".

// Whether a name (as it would be saved) is a factory preset's.
bool isFactoryPresetName (const juce::String& name);

// The name a user preset is listed under.
juce::String listedUserPresetName (const juce::String& savedName);

// The user preset a listed name stands for.
juce::String savedUserPresetName (const juce::String& listedName);

// The saved name, among `userNames`, of the user preset listed as `name` (letter case ignored, the
// name as typed or as it would be saved), or empty when there is none. A name typed by hand (the
// command line) finds what the preset bar would load under it.
juce::String findUserPresetName (const juce::String& name, const juce::StringArray& userNames);

// A name to offer for saving in place of `wanted`: itself when it is free of the factory bank,
// else the first of "wanted 2", "wanted 3"... that is neither a factory preset's nor taken.
juce::String freeUserPresetName (const juce::String& wanted, const juce::StringArray& userNames);
