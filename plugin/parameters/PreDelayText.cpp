/*
 * Turns a pre-delay setting into display text, and turns typed note text back into a setting.
 * Millisecond text is the setting with one decimal. Note text names the note value that
 * noteValueIndexFor picks for the setting and adds its time at the given tempo. Typed text is
 * parsed into a length in whole notes, snapped to the nearest listed note value by ratio, and
 * handed to preDelaySettingFor.
 */
#include "plugin/parameters/PreDelayText.h"

#include "dsp/stages/NoteValues.h"

#include <cmath>

namespace
{
juce::String limitedTo (const juce::String& text, int maximumLength)
{
    // A limit of 0 or less returns the text whole; otherwise only the first maximumLength
    // characters are kept.
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

// The length in whole notes of "1/N", dotted or triplet; nothing for text of another shape.
std::optional<double> typedNoteLength (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (! trimmed.startsWith ("1/"))
        return std::nullopt;

    const auto afterSlash = trimmed.substring (2);
    const auto digits = afterSlash.initialSectionContainingOnly ("0123456789");
    // "1/" with no digits is refused, and so is a run of more than four digits. The four-digit cap
    // keeps getIntValue well inside int range. "1/0" passes here and is refused just below.
    if (digits.isEmpty() || digits.length() > 4)
        return std::nullopt;

    const auto denominator = digits.getIntValue();
    if (denominator <= 0)
        return std::nullopt;

    // Only the first letter of the tail counts, after leading spaces are dropped and the tail is
    // upper-cased. "d", "D" and "dotted" all mean dotted; "t" and "triplet" mean triplet; any
    // other tail is plain. This lets "1/8 D · 187.5 ms" read back as dotted. Example: "1/8 D"
    // gives 0.125 × 1.5 = 0.1875 whole notes.
    const auto modifier = afterSlash.substring (digits.length()).trimStart().toUpperCase();
    const auto plain = 1.0 / denominator;

    if (modifier.startsWithChar ('D'))
        return plain * 1.5;
    if (modifier.startsWithChar ('T'))
        return plain * 2.0 / 3.0;
    return plain;
}

// The note value nearest in length, measured as a ratio.
int nearestNoteValue (double wholeNotes)
{
    auto best = 0;
    auto bestDistance = std::numeric_limits<double>::max();

    for (size_t i = 0; i < noteValues.size(); ++i)
    {
        // The absolute log of the ratio treats twice as long and half as long as equally far.
        // Example: 0.1 against 0.125 gives |ln 0.8| ≈ 0.22; against 0.0625 it gives |ln 1.6| ≈
        // 0.47, so 0.125 wins. On a tie, the strict < keeps the earlier index.
        const auto distance = std::abs (std::log (wholeNotes / noteValues[i].wholeNotes));
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = static_cast<int> (i);
        }
    }

    return best;
}
} // namespace

// As JUCE writes a float parameter with a 0.1 step: one decimal.
juce::String preDelayMillisecondsText (float settingMs, int maximumLength)
{
    return limitedTo (juce::String (settingMs, 1), maximumLength);
}

juce::String preDelayNoteText (float settingMs, double bpm, int maximumLength)
{
    const auto index = noteValueIndexFor (settingMs);
    const juce::String name (noteValues[static_cast<size_t> (index)].name);
    const auto full = name + " " + juce::String::charToString (0x00b7) + " "
                      + juce::String (noteValueMs (index, bpm), 1) + " ms";

    // The name alone, cut to the limit, is used only when a positive limit is shorter than the
    // full text.
    return maximumLength <= 0 || full.length() <= maximumLength ? full : limitedTo (name, maximumLength);
}

std::optional<float> preDelaySettingForNoteText (const juce::String& text)
{
    const auto length = typedNoteLength (text);
    if (! length.has_value())
        return std::nullopt;

    // The snapped index, not the typed length, decides the setting, so "1/7" lands on whichever
    // listed value is nearest by ratio.
    return preDelaySettingFor (nearestNoteValue (*length));
}
