/*
 * Builds the compiled-in factory bank and looks presets up by name. Each row in makeBank lists
 * only the values it changes. preset() walks the parameter table and fills every other preset
 * parameter with its table default, so each setting holds one value per preset parameter, in table
 * order. factoryPresets builds the bank on its first call and returns that same vector afterwards,
 * so pointers handed out by findFactoryPreset stay valid from then on.
 */
#include "plugin/presets/FactoryPresets.h"

#include "plugin/parameters/ParameterTable.h"
#include "plugin/parameters/ParamIDs.h"

namespace
{
// Choice indices, named as the parameter layout lists them.
enum LowCharacter { warm, deep, airCut };
// Each enumerator stands for its position, and that position is what a row stores as the value.
// Reordering any of these lists, or the choices they mirror, changes what every row selects.
enum HighCharacter { silk, sheen, crisp };
enum DynamicsCharacter { glue, snap, squash };
enum Oversample { oversampleOff, oversample2x, oversample4x };
enum SpaceAType { room, hall, cathedral };
enum SpaceBType { close, wide, vast };
// Only three divisions are named here: slap 0, eighth 1, quarter 2. A row that does not name
// echoDivision takes the parameter's default.
enum EchoDivision { slap, eighth, quarter };
// Used as a value, on becomes 1 and off becomes 0.
constexpr bool on = true, off = false;

// A preset of the bank: the values it sets; every sound parameter it does not name takes its
// default, so a parameter added later leaves every row as it was.
FactoryPreset preset (const char* name, const char* category, const char* intent, std::initializer_list<PresetValue> values)
{
    // The value list starts empty; category and intent are copied as given.
    FactoryPreset made { { name, {} }, category, intent };

    for (const auto& spec : parameterTable())
    {
        // A parameter the table marks as not in presets gets no entry at all, so a factory preset
        // never sets it.
        if (! spec.inPresets)
            continue;

        auto value = spec.defaultValue;
        // Every given value is scanned for each table entry. If a row names the same id twice, the
        // later one wins. A given id that matches no preset parameter is dropped without notice.
        for (const auto& given : values)
            if (given.id == spec.id)
                value = given.value;

        // Values go in table order, not in the order the row lists them.
        made.setting.values.push_back ({ spec.id, value });
    }

    return made;
}

// clang-format off
std::vector<FactoryPreset> makeBank()
{
    // Rows are in menu order and grouped by category, so a new row belongs beside the others of
    // its category. In rows with spaceAPreDelaySync on, the spaceAPreDelay number is the setting
    // that noteValueIndexFor maps to a note value (as preDelayNoteText reads it), not a time to be
    // heard.
    return {
        preset ("Lead Vocal Plate", "Vocals", "A lead vocal in front of the mix: mud cut, presence lifted, firm levelling, a short hall behind it and a faint eighth-note echo.",
            { { ParamIDs::lowGain, -3.0f }, { ParamIDs::lowMode, airCut }, { ParamIDs::highGain, 3.0f },
            { ParamIDs::highMode, sheen }, { ParamIDs::compAmount, 45.0f }, { ParamIDs::compMode, snap },
            { ParamIDs::spaceAMix, 16.0f }, { ParamIDs::spaceAType, hall }, { ParamIDs::spaceAPreDelay, 40.0f },
            { ParamIDs::spaceBEnabled, off }, { ParamIDs::echoMix, 6.0f }, { ParamIDs::echoDivision, eighth },
            { ParamIDs::echoFeedback, 20.0f }, { ParamIDs::outputTrim, -4.5f } }),
        preset ("Vocal Slap", "Vocals", "Rock and rockabilly vocals: a single slapback repeat and a small room, light glue.",
            { { ParamIDs::lowGain, -2.0f }, { ParamIDs::lowMode, airCut }, { ParamIDs::highGain, 2.0f },
            { ParamIDs::highMode, sheen }, { ParamIDs::compAmount, 30.0f }, { ParamIDs::spaceAMix, 6.0f },
            { ParamIDs::spaceBEnabled, off }, { ParamIDs::echoMix, 18.0f }, { ParamIDs::echoFeedback, 10.0f },
            { ParamIDs::outputTrim, -2.5f } }),
        preset ("Backing Vocal Wash", "Vocals", "Stacked backing vocals pushed behind the lead: thinned lows, air on top, squashed flat and spread wide.",
            { { ParamIDs::lowGain, -4.0f }, { ParamIDs::lowMode, airCut }, { ParamIDs::highGain, 2.5f },
            { ParamIDs::compAmount, 40.0f }, { ParamIDs::compMode, squash }, { ParamIDs::spaceAEnabled, off },
            { ParamIDs::spaceBMix, 22.0f }, { ParamIDs::spaceBType, wide }, { ParamIDs::spaceBPreDelay, 25.0f },
            { ParamIDs::echoEnabled, off }, { ParamIDs::outputTrim, -3.5f } }),
        preset ("Podcast Voice", "Vocals", "Dry spoken word: boom cut, clarity lifted, even level, no ambience.",
            { { ParamIDs::lowGain, -3.0f }, { ParamIDs::highGain, 2.0f }, { ParamIDs::highMode, sheen },
            { ParamIDs::compAmount, 55.0f }, { ParamIDs::compMode, snap }, { ParamIDs::spaceAEnabled, off },
            { ParamIDs::spaceBEnabled, off }, { ParamIDs::echoEnabled, off }, { ParamIDs::outputTrim, -4.0f } }),

        preset ("Drum Room", "Drums", "A drum kit in a live room: weight and crack lifted, glued together, a short room around it.",
            { { ParamIDs::lowGain, 2.0f }, { ParamIDs::lowMode, deep }, { ParamIDs::highGain, 2.0f },
            { ParamIDs::highMode, crisp }, { ParamIDs::compAmount, 40.0f }, { ParamIDs::spaceAMix, 22.0f },
            { ParamIDs::spaceBEnabled, off }, { ParamIDs::echoEnabled, off }, { ParamIDs::outputTrim, -3.0f } }),
        preset ("Snare Hall", "Drums", "A snare or toms with a big hall tail, pre-delayed by a 64th note so the hit stays dry and sharp and the tail sits in the groove.",
            { { ParamIDs::highGain, 3.0f }, { ParamIDs::highMode, crisp }, { ParamIDs::compAmount, 35.0f },
            { ParamIDs::compMode, snap }, { ParamIDs::spaceAMix, 20.0f }, { ParamIDs::spaceAType, hall },
            { ParamIDs::spaceAPreDelay, 17.9f }, { ParamIDs::spaceAPreDelaySync, on }, { ParamIDs::spaceBEnabled, off },
            { ParamIDs::echoEnabled, off }, { ParamIDs::outputTrim, -3.5f } }),
        preset ("Drum Bus Squash", "Drums", "The drum bus: hard 8:1 squash for energy, deep lows and top crack, a touch of room.",
            { { ParamIDs::lowGain, 2.0f }, { ParamIDs::lowMode, deep }, { ParamIDs::highGain, 1.5f },
            { ParamIDs::highMode, crisp }, { ParamIDs::compAmount, 50.0f }, { ParamIDs::compMode, squash },
            { ParamIDs::compOversample, oversample2x }, { ParamIDs::spaceAMix, 8.0f }, { ParamIDs::spaceBEnabled, off },
            { ParamIDs::echoEnabled, off }, { ParamIDs::outputTrim, -3.0f } }),

        preset ("Bass DI Tight", "Bass", "A direct bass guitar: low end under control and forward, fizz rolled off, firm 4:1 levelling, dry.",
            { { ParamIDs::lowGain, 3.0f }, { ParamIDs::lowMode, deep }, { ParamIDs::highGain, -3.0f },
            { ParamIDs::compAmount, 50.0f }, { ParamIDs::compMode, snap }, { ParamIDs::spaceAEnabled, off },
            { ParamIDs::spaceBEnabled, off }, { ParamIDs::echoEnabled, off }, { ParamIDs::outputTrim, -1.5f } }),
        preset ("Warm Bass Glue", "Bass", "A synth or upright bass made round: low mids lifted, top darkened, gentle glue.",
            { { ParamIDs::lowGain, 2.0f }, { ParamIDs::highGain, -4.0f }, { ParamIDs::highMode, sheen },
            { ParamIDs::compAmount, 35.0f }, { ParamIDs::spaceAEnabled, off }, { ParamIDs::spaceBEnabled, off },
            { ParamIDs::echoEnabled, off }, { ParamIDs::outputTrim, -2.5f } }),

        preset ("Slapback Guitar", "Guitars", "Fifties electric guitar: a single slap repeat, a little room, low mids cleared.",
            { { ParamIDs::lowGain, -2.0f }, { ParamIDs::lowMode, airCut }, { ParamIDs::highGain, 1.5f },
            { ParamIDs::highMode, sheen }, { ParamIDs::compAmount, 25.0f }, { ParamIDs::spaceAMix, 8.0f },
            { ParamIDs::spaceBEnabled, off }, { ParamIDs::echoMix, 25.0f }, { ParamIDs::echoFeedback, 15.0f },
            { ParamIDs::outputTrim, -2.0f } }),
        preset ("Acoustic Sparkle", "Guitars", "Strummed acoustic guitar: boom cut, silky top, light glue, a close ambience.",
            { { ParamIDs::lowGain, -3.0f }, { ParamIDs::lowMode, airCut }, { ParamIDs::highGain, 3.0f },
            { ParamIDs::compAmount, 30.0f }, { ParamIDs::spaceAEnabled, off }, { ParamIDs::spaceBMix, 12.0f },
            { ParamIDs::spaceBPreDelay, 10.0f }, { ParamIDs::echoEnabled, off }, { ParamIDs::outputTrim, -3.5f } }),
        preset ("Lead Guitar Delay", "Guitars", "A solo guitar: quarter-note echo with repeats, a hall pre-delayed by a 32nd note, present upper mids.",
            { { ParamIDs::lowGain, -1.0f }, { ParamIDs::lowMode, airCut }, { ParamIDs::highGain, 2.0f },
            { ParamIDs::highMode, sheen }, { ParamIDs::compAmount, 30.0f }, { ParamIDs::compMode, snap },
            { ParamIDs::spaceAMix, 10.0f }, { ParamIDs::spaceAType, hall }, { ParamIDs::spaceAPreDelay, 125.0f },
            { ParamIDs::spaceAPreDelaySync, on }, { ParamIDs::spaceBEnabled, off }, { ParamIDs::echoMix, 16.0f },
            { ParamIDs::echoDivision, quarter }, { ParamIDs::echoFeedback, 40.0f }, { ParamIDs::outputTrim, -4.5f } }),

        preset ("Piano Hall", "Keys", "A grand piano in a concert hall: open top, gentle glue, hall with a short pre-delay.",
            { { ParamIDs::highGain, 1.5f }, { ParamIDs::compAmount, 20.0f }, { ParamIDs::spaceAMix, 22.0f },
            { ParamIDs::spaceAType, hall }, { ParamIDs::spaceAPreDelay, 20.0f }, { ParamIDs::spaceBEnabled, off },
            { ParamIDs::echoEnabled, off }, { ParamIDs::outputTrim, -2.0f } }),
        preset ("Wide Keys", "Keys", "Electric piano or pads made wide: a wide space and an eighth-note echo, low end trimmed.",
            { { ParamIDs::lowGain, -2.0f }, { ParamIDs::highGain, 1.0f }, { ParamIDs::compAmount, 20.0f },
            { ParamIDs::spaceAEnabled, off }, { ParamIDs::spaceBMix, 18.0f }, { ParamIDs::spaceBType, wide },
            { ParamIDs::spaceBPreDelay, 15.0f }, { ParamIDs::echoMix, 12.0f }, { ParamIDs::echoDivision, eighth },
            { ParamIDs::echoFeedback, 30.0f }, { ParamIDs::outputTrim, -2.5f } }),

        preset ("Mix Bus Glue", "Busses", "The stereo mix: 2:1 glue, a little low end and air, no ambience.",
            { { ParamIDs::lowGain, 1.0f }, { ParamIDs::lowMode, deep }, { ParamIDs::highGain, 1.0f },
            { ParamIDs::compAmount, 30.0f }, { ParamIDs::compOversample, oversample2x }, { ParamIDs::spaceAEnabled, off },
            { ParamIDs::spaceBEnabled, off }, { ParamIDs::echoEnabled, off }, { ParamIDs::outputTrim, -1.5f } }),

        preset ("Cathedral Pad", "Ambience", "Pads and drones in a huge space: cathedral and vast spaces, long quarter-note echo, dull top.",
            { { ParamIDs::lowGain, -2.0f }, { ParamIDs::highGain, -2.0f }, { ParamIDs::compAmount, 15.0f },
            { ParamIDs::spaceAMix, 24.0f }, { ParamIDs::spaceAType, cathedral }, { ParamIDs::spaceAPreDelay, 80.0f },
            { ParamIDs::spaceBMix, 16.0f }, { ParamIDs::spaceBType, vast }, { ParamIDs::spaceBPreDelay, 40.0f },
            { ParamIDs::echoMix, 12.0f }, { ParamIDs::echoDivision, quarter }, { ParamIDs::echoFeedback, 45.0f },
            { ParamIDs::outputTrim, -5.5f } }),
    };
}
// clang-format on
} // namespace

const std::vector<FactoryPreset>& factoryPresets()
{
    // C++ function-local static initialisation runs makeBank once, even if several threads make
    // the first call together. The result lives until the program ends.
    static const std::vector<FactoryPreset> presets = []
    {
        return makeBank();
    }();
    return presets;
}

// Compares the trimmed name with each preset's name, ignoring letter case, and returns the first
// match. Of two names that differ only in case, the second could never be found. An empty or
// unknown name gives nullptr.
const FactoryPreset* findFactoryPreset (const juce::String& name)
{
    for (const auto& preset : factoryPresets())
        if (preset.setting.name.equalsIgnoreCase (name.trim()))
            return &preset;

    return nullptr;
}
