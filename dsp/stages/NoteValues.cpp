/*
 * Maps pre-delay settings to tempo-synced note values and back: a setting picks the equal slice of
 * the 0..500 ms range it falls in, a note index maps to the middle of its slice, and a note's
 * length follows from the tempo.
 */
#include "dsp/stages/NoteValues.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr auto noteCount = static_cast<int> (noteValues.size());
// With 14 values, each slice is about 35.714 ms wide.
constexpr auto sliceMs = static_cast<double> (preDelayRangeMs) / noteCount;
} // namespace

int noteValueIndexFor (float preDelayMs) noexcept
{
    // NaN fails this comparison too, so it picks the shortest value.
    if (! (preDelayMs > 0.0f))
        return 0;

    if (! (preDelayMs < preDelayRangeMs))
        return noteCount - 1;

    // In double: a setting on a slice's edge (250 ms) lands in the slice it starts.
    return std::min (noteCount - 1, static_cast<int> (static_cast<double> (preDelayMs) * noteCount / preDelayRangeMs));
}

float preDelaySettingFor (int noteIndex) noexcept
{
    const auto index = std::clamp (noteIndex, 0, noteCount - 1);
    // Index 0: 0.5 × 35.714 = 17.857, rounded to 17.9 ms; out-of-range indices are clamped first.
    return static_cast<float> (std::round ((index + 0.5) * sliceMs * 10.0) / 10.0);
}

double noteValueMs (int noteIndex, double bpm) noexcept
{
    if (std::isnan (bpm) || ! (bpm > 0.0))
        bpm = 120.0;

    const auto index = std::clamp (noteIndex, 0, noteCount - 1);
    // A beat is 60000 / bpm ms and a whole note is four beats, so a quarter at 120 BPM is 500 × 4
    // × 0.25 = 500 ms.
    return 60000.0 / bpm * 4.0 * noteValues[static_cast<size_t> (index)].wholeNotes;
}
