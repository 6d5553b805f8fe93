/*
 * Writes the factory bank as Turtle text. For each preset it writes a numbered subject under the
 * plug-in URI, its label, one port node per stored value, and the preset's state block in base64
 * under the state URI. Numbers start at 1 and follow bank order, so reordering the bank renumbers
 * the preset subjects.
 */
#include "plugin/presets/Lv2FactoryPresets.h"

#include "plugin/presets/FactoryPresets.h"
#include "plugin/presets/PresetDocument.h"

#include <cstdio>

namespace
{
juce::String quoted (const juce::String& text)
{
    // Backslashes are escaped before quotes, so the backslash added in front of a quote is not
    // doubled.
    return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
}

// A Turtle decimal or double that reads back as the same float.
juce::String number (float value)
{
    char text[32];
    // Nine significant digits are enough for any float to read back exactly; 17.9f, for example,
    // prints as 17.8999996.
    std::snprintf (text, sizeof (text), "%.9g", static_cast<double> (value));
    juce::String written (text);
    // A whole number such as 40 prints with no point, so ".0" is added to make a Turtle decimal
    // rather than an integer. Exponent output already reads as a double.
    return written.containsAnyOf (".e") ? written : written + ".0";
}
} // namespace

juce::String lv2FactoryPresetsTtl (const juce::String& pluginUri, const juce::String& stateUri)
{
    juce::String ttl;
    int index = 0;

    for (const auto& preset : factoryPresets())
    {
        const auto& setting = preset.setting;
        // The pre-increment makes the first subject ":preset1".
        ttl << "<" << pluginUri << ":preset" << ++index << ">\n"
            << "\ta pset:Preset ;\n"
            << "\tlv2:appliesTo <" << pluginUri << "> ;\n"
            << "\trdfs:label " << quoted (setting.name) << " ;\n"
            << "\tlv2:port ";

        // The first port node opens with "[" and each later one with " , [", forming one
        // comma-separated object list for lv2:port.
        for (size_t i = 0; i < setting.values.size(); ++i)
            ttl << (i == 0 ? "[\n" : " , [\n") << "\t\tlv2:symbol " << quoted (setting.values[i].id) << " ;\n"
                << "\t\tpset:value " << number (setting.values[i].value) << " ;\n\t]";

        ttl << " ;\n\tstate:state [\n\t\t<" << stateUri << "> " << quoted (presetStateBlock (setting).toBase64Encoding())
            << " ;\n\t] .\n\n";
    }

    return ttl;
}
