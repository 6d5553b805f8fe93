#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

// The window's zoom: how large the whole face is drawn, in percent of its own size. A choice of
// the user's, kept with the project and as the user's preference; it changes no sound.
namespace windowzoom
{
inline constexpr std::array<int, 5> steps { 100, 125, 150, 175, 200 };
inline constexpr int smallest = steps.front();
inline constexpr int largest = steps.back();

// The project's zoom, an attribute of the saved state's root (absent until a zoom is chosen).
inline constexpr const char* stateAttribute = "windowZoom";

// The step closest to a percentage (the smaller one on a tie).
int nearestStep (int percent);

// The step `direction` steps away (+1 larger, -1 smaller), held at the ends.
int stepAlong (int percent, int direction);

// A saved zoom: a number from 100 to 200 becomes its nearest step; anything else is no zoom.
std::optional<int> fromSaved (const juce::String& saved);
} // namespace windowzoom
