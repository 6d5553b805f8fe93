/*
 * Maps zoom percentages onto the fixed steps. nearestStep snaps a value to a step, stepAlong moves
 * from the snapped step, and fromSaved checks saved text before snapping it.
 */
#include "plugin/state/WindowZoom.h"

#include <algorithm>
#include <cstdlib>

namespace windowzoom
{
int nearestStep (int percent)
{
    // min_element keeps the first of equal distances and the steps rise, so 112 snaps to 100 and
    // 113 to 125.
    return *std::min_element (steps.begin(), steps.end(),
                              [percent] (int a, int b) { return std::abs (a - percent) < std::abs (b - percent); });
}

int stepAlong (int percent, int direction)
{
    const auto current = std::find (steps.begin(), steps.end(), nearestStep (percent));
    const auto index = std::clamp<std::ptrdiff_t> ((current - steps.begin()) + direction, 0,
                                                   static_cast<std::ptrdiff_t> (steps.size()) - 1);
    return steps[static_cast<size_t> (index)];
}

std::optional<int> fromSaved (const juce::String& saved)
{
    const auto text = saved.trim();

    // Only digits and dots pass, so signs, exponents, "nan" and "inf" are refused before
    // conversion. A value such as 150.4 rounds to 150.
    if (text.isEmpty() || ! text.containsOnly ("0123456789."))
        return std::nullopt;

    const auto value = text.getDoubleValue();

    if (! (value >= smallest && value <= largest))
        return std::nullopt;

    return nearestStep (juce::roundToInt (value));
}
} // namespace windowzoom
