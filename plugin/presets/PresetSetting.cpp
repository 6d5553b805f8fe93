/*
 * Builds the list of parameters a preset carries and cleans preset names so they can be shown and
 * used as file names. soundParameterIds filters the parameter table once and caches the result.
 * sanitisePresetName keeps a character only if isShownCharacter accepts it.
 */
#include "plugin/presets/PresetSetting.h"

#include "plugin/parameters/ParameterTable.h"

#include <string>

const juce::StringArray& soundParameterIds()
{
    // Built once on the first call and kept in table order; only specs marked inPresets are
    // listed.
    static const juce::StringArray ids = []
    {
        juce::StringArray list;
        for (const auto& spec : parameterTable())
            if (spec.inPresets)
                list.add (spec.id);
        return list;
    }();
    return ids;
}

namespace
{
bool isShownCharacter (juce::juce_wchar c)
{
    // Refuses control characters, the byte-order mark, the line and paragraph separators and
    // bidirectional controls, surrogates, values past the Unicode range, and the characters a file
    // name cannot hold.
    const auto printable = c >= 0x20 && c != 0x7f && ! (c >= 0x80 && c < 0xa0) && c != 0xfeff
                           && ! (c >= 0x2028 && c <= 0x202e) && ! (c >= 0xd800 && c <= 0xdfff) && c < 0x110000;
    return printable && juce::CharPointer_ASCII ("/\\:*?\"<>|").indexOf (c) < 0;
}
} // namespace

// One pass that stops as soon as the name is full, so a hostile name of any length costs little.
juce::String sanitisePresetName (const juce::String& name)
{
    std::u32string kept;

    // The cap counts kept code points, not input characters, so refused characters never use up
    // the length.
    for (auto character = name.getCharPointer(); ! character.isEmpty() && kept.size() < static_cast<size_t> (maximumPresetNameLength);)
    {
        auto c = character.getAndAdvance();

        // A tab or line break becomes a space, and a space is dropped while nothing is kept yet,
        // so "\tA/B  " keeps "AB  " and the final trimEnd leaves "AB".
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';

        if (isShownCharacter (c) && ! (c == ' ' && kept.empty()))
            kept += static_cast<char32_t> (c);
    }

    return juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::CharPointer_UTF32::CharType*> (kept.c_str()))).trimEnd();
}
