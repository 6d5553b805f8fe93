/*
 * Declares every parameter once, in the order the host lists them, as a table built on first use
 * and returned by reference ever after. Each entry gives the host's range, step and default, and
 * the window's control from one of the helper functions. It also gives a fill function that turns
 * the reading into a ChainSettings field. Choice entries run from 0 to one less than their number
 * of choices, and toggles run from 0 to 1 in steps of 1. Entries added later go after Bypass, at
 * the end of the list, and findParameterSpec searches the table by id.
 */
#include "plugin/parameters/ParameterTable.h"

#include "dsp/kernels/DspTypes.h"
#include "plugin/parameters/ParamIDs.h"

namespace
{
using Kind = ParameterKind;
using Reading = ParameterReading;

// The window's control for each parameter. Tab positions go in tens, in the order the signal
// flows, so a new control (or one of the window's own) slots in between.
WindowControl fader (int key) { return { ControlStyle::fader, key, {}, {}, {} }; }
// WindowControl takes style, keyPosition, caption, shownChoices and tooltip in that order; only
// knob and the SYNC switch set a caption here.
WindowControl knob (int key, const char* caption) { return { ControlStyle::knob, key, caption, {}, {} }; }
// The LED of each Enabled toggle, Low Cut's included.
WindowControl stageSwitch (int key) { return { ControlStyle::stageSwitch, key, {}, {}, {} }; }
// Each three-item character, type or division choice uses it.
WindowControl selector (int key) { return { ControlStyle::selector, key, {}, {}, {} }; }
// Used only by bypass, with 310, the last tab position in the table.
WindowControl bypassSwitch (int key) { return { ControlStyle::bypassSwitch, key, {}, {}, {} }; }

// Both pre-delay sync toggles use it, with a tooltip describing both of its states.
WindowControl syncSwitch (int key)
{
    return { ControlStyle::syncSwitch, key, "SYNC", {},
             "ON: the pre-delay is a note value of the tempo in force (the host's with SYNC, else the BPM typed "
             "or tapped). OFF: milliseconds (default)." };
}

// "1x" rather than the parameter's "Off": beside the Dynamics LED, "Off" would read as the stage
// being switched off.
WindowControl oversampleChoice (int key)
{
    // Three shown items, one per compOversample choice and in the same order, so the window's
    // index is the parameter's index.
    return { ControlStyle::compactChoice, key, {}, { "1x", "2x", "4x" },
             "Oversample: runs Dynamics at 2x or 4x the host rate, so fast gain changes fold back less; adds "
             "latency. 1x (Off): no latency (default)." };
}

// Each use passes as many shown items as the parameter has choices: two for Low Cut Slope and Key,
// four for Key Filter.
WindowControl compactChoice (int key, juce::StringArray shown, const char* tooltip)
{
    return { ControlStyle::compactChoice, key, {}, std::move (shown), tooltip };
}

// clang-format off
std::vector<ParameterSpec> makeTable()
{
    // Percentages run from 0 to 100 and reach the chain through asUnit, so Echo Feedback's default
    // of 35 fills 0.35 and Blend's 100 fills 1. Input and Output fill gains from dB. A choice fill
    // gets -1 from asChoice when out of range; Low Cut Slope and Key compare with 1, so -1 reads
    // as 12 dB/oct and Internal. The Low Cut keys 12, 14 and 16 fall between Input at 10 and Low
    // Enabled at 20. Key's 92 and Key Filter's 94 fall between Oversample at 90 and Dynamics
    // Character at 100. Bypass alone passes false for inPresets.
    return {
        { ParamIDs::inputTrim, "Input", Kind::continuous, -24.0f, 24.0f, 0.1f, 0.0f, "dB", {}, fader (10),
          [] (ChainSettings& s, const Reading& r) noexcept { s.inputGain = decibelsToGain (r.value); } },

        { ParamIDs::lowGain, "Low", Kind::continuous, -12.0f, 12.0f, 0.1f, 0.0f, "dB", {}, fader (40),
          [] (ChainSettings& s, const Reading& r) noexcept { s.tone.low.gainDb = r.value; } },
        { ParamIDs::lowMode, "Low Character", Kind::choice, 0.0f, 2.0f, 1.0f, 0.0f, {}, { "Warm", "Deep", "Air-Cut" }, selector (30),
          [] (ChainSettings& s, const Reading& r) noexcept { s.tone.low.cornerHz = lowShelfCornerHz (r.asChoice()); } },
        { ParamIDs::lowEnabled, "Low Enabled", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, {}, {}, stageSwitch (20),
          [] (ChainSettings& s, const Reading& r) noexcept { s.tone.low.enabled = r.isOn(); } },
        { ParamIDs::highGain, "High", Kind::continuous, -12.0f, 12.0f, 0.1f, 0.0f, "dB", {}, fader (70),
          [] (ChainSettings& s, const Reading& r) noexcept { s.tone.high.gainDb = r.value; } },
        { ParamIDs::highMode, "High Character", Kind::choice, 0.0f, 2.0f, 1.0f, 0.0f, {}, { "Silk", "Sheen", "Crisp" }, selector (60),
          [] (ChainSettings& s, const Reading& r) noexcept { s.tone.high.cornerHz = highShelfCornerHz (r.asChoice()); } },
        { ParamIDs::highEnabled, "High Enabled", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, {}, {}, stageSwitch (50),
          [] (ChainSettings& s, const Reading& r) noexcept { s.tone.high.enabled = r.isOn(); } },

        { ParamIDs::compAmount, "Dynamics", Kind::continuous, 0.0f, 100.0f, 0.1f, 0.0f, "%", {}, fader (110),
          [] (ChainSettings& s, const Reading& r) noexcept { s.dynamics.amount = r.asUnit(); } },
        { ParamIDs::compMode, "Dynamics Character", Kind::choice, 0.0f, 2.0f, 1.0f, 0.0f, {}, { "Glue", "Snap", "Squash" }, selector (100),
          [] (ChainSettings& s, const Reading& r) noexcept { s.dynamics.character = r.asChoice(); } },
        { ParamIDs::compOversample, "Oversample", Kind::choice, 0.0f, 2.0f, 1.0f, 0.0f, {}, { "Off", "2x", "4x" }, oversampleChoice (90),
          [] (ChainSettings& s, const Reading& r) noexcept { s.dynamics.oversampling = r.asChoice(); } },
        { ParamIDs::compEnabled, "Dynamics Enabled", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, {}, {}, stageSwitch (80),
          [] (ChainSettings& s, const Reading& r) noexcept { s.dynamics.enabled = r.isOn(); } },

        { ParamIDs::spaceAMix, "Space A", Kind::continuous, 0.0f, 100.0f, 0.1f, 0.0f, "%", {}, fader (160),
          [] (ChainSettings& s, const Reading& r) noexcept { s.spaceA.mix = r.asUnit(); } },
        { ParamIDs::spaceAType, "Space A Type", Kind::choice, 0.0f, 2.0f, 1.0f, 0.0f, {}, { "Room", "Hall", "Cathedral" }, selector (150),
          [] (ChainSettings& s, const Reading& r) noexcept { s.spaceA.type = r.asChoice(); } },
        { ParamIDs::spaceAPreDelay, "Space A Pre-Delay", Kind::preDelay, 0.0f, 500.0f, 0.1f, 0.0f, "ms", {}, knob (130, "PRE-DELAY"),
          [] (ChainSettings& s, const Reading& r) noexcept { s.spaceA.preDelayMs = r.value; }, true, 0 },
        { ParamIDs::spaceAPreDelaySync, "Space A Pre-Delay Sync", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, {}, {}, syncSwitch (140),
          [] (ChainSettings& s, const Reading& r) noexcept { s.spaceA.preDelaySync = r.isOn(); } },
        { ParamIDs::spaceAEnabled, "Space A Enabled", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, {}, {}, stageSwitch (120),
          [] (ChainSettings& s, const Reading& r) noexcept { s.spaceA.enabled = r.isOn(); } },

        { ParamIDs::spaceBMix, "Space B", Kind::continuous, 0.0f, 100.0f, 0.1f, 0.0f, "%", {}, fader (210),
          [] (ChainSettings& s, const Reading& r) noexcept { s.spaceB.mix = r.asUnit(); } },
        { ParamIDs::spaceBType, "Space B Type", Kind::choice, 0.0f, 2.0f, 1.0f, 0.0f, {}, { "Close", "Wide", "Vast" }, selector (200),
          [] (ChainSettings& s, const Reading& r) noexcept { s.spaceB.type = r.asChoice(); } },
        { ParamIDs::spaceBPreDelay, "Space B Pre-Delay", Kind::preDelay, 0.0f, 500.0f, 0.1f, 0.0f, "ms", {}, knob (180, "PRE-DELAY"),
          [] (ChainSettings& s, const Reading& r) noexcept { s.spaceB.preDelayMs = r.value; }, true, 1 },
        { ParamIDs::spaceBPreDelaySync, "Space B Pre-Delay Sync", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, {}, {}, syncSwitch (190),
          [] (ChainSettings& s, const Reading& r) noexcept { s.spaceB.preDelaySync = r.isOn(); } },
        { ParamIDs::spaceBEnabled, "Space B Enabled", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, {}, {}, stageSwitch (170),
          [] (ChainSettings& s, const Reading& r) noexcept { s.spaceB.enabled = r.isOn(); } },

        { ParamIDs::echoMix, "Echo", Kind::continuous, 0.0f, 100.0f, 0.1f, 0.0f, "%", {}, fader (250),
          [] (ChainSettings& s, const Reading& r) noexcept { s.echo.mix = r.asUnit(); } },
        { ParamIDs::echoDivision, "Echo Division", Kind::choice, 0.0f, 2.0f, 1.0f, 0.0f, {}, { "Slap", "8th", "Quarter" }, selector (240),
          [] (ChainSettings& s, const Reading& r) noexcept { s.echo.division = r.asChoice(); } },
        { ParamIDs::echoFeedback, "Echo Feedback", Kind::continuous, 0.0f, 100.0f, 0.1f, 35.0f, "%", {}, knob (230, "FEEDBACK"),
          [] (ChainSettings& s, const Reading& r) noexcept { s.echo.feedback = r.asUnit(); } },
        { ParamIDs::echoEnabled, "Echo Enabled", Kind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, {}, {}, stageSwitch (220),
          [] (ChainSettings& s, const Reading& r) noexcept { s.echo.enabled = r.isOn(); } },

        { ParamIDs::blend, "Blend", Kind::continuous, 0.0f, 100.0f, 0.1f, 100.0f, "%", {}, fader (290),
          [] (ChainSettings& s, const Reading& r) noexcept { s.blend = r.asUnit(); } },
        { ParamIDs::outputTrim, "Output", Kind::continuous, -60.0f, 24.0f, 0.1f, 0.0f, "dB", {}, fader (300),
          [] (ChainSettings& s, const Reading& r) noexcept { s.outputGain = decibelsToGain (r.value); } },
        { ParamIDs::bypass, "Bypass", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, {}, {}, bypassSwitch (310),
          [] (ChainSettings& s, const Reading& r) noexcept { s.bypass = r.isOn(); }, false },

        // Added after the first release: listed after its parameters, so every host finds those
        // where it saved them (LV2 hosts store automation by port index).
        { ParamIDs::lowCutEnabled, "Low Cut Enabled", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, {}, {}, stageSwitch (12),
          [] (ChainSettings& s, const Reading& r) noexcept { s.tone.lowCut.enabled = r.isOn(); } },
        { ParamIDs::lowCutFreq, "Low Cut", Kind::frequency, 20.0f, 500.0f, 1.0f, 80.0f, "Hz", {}, knob (14, "LOW CUT"),
          [] (ChainSettings& s, const Reading& r) noexcept { s.tone.lowCut.cornerHz = r.value; } },
        { ParamIDs::lowCutSlope, "Low Cut Slope", Kind::choice, 0.0f, 1.0f, 1.0f, 0.0f, {}, { "12 dB/oct", "24 dB/oct" },
          compactChoice (16, { "12", "24" }, "Low Cut slope: 12 dB per octave (default) or 24, below the corner."),
          [] (ChainSettings& s, const Reading& r) noexcept { s.tone.lowCut.steep = r.asChoice() == 1; } },
        { ParamIDs::keySource, "Key", Kind::choice, 0.0f, 1.0f, 1.0f, 0.0f, {}, { "Internal", "External" },
          compactChoice (92, { "INT", "EXT" },
                         "Key: what the compressor listens to. INT: the track itself (default). EXT: the side-chain "
                         "input, routed to it in the host; silence (no gain reduction) while nothing is routed."),
          [] (ChainSettings& s, const Reading& r) noexcept { s.dynamics.externalKey = r.asChoice() == 1; } },
        { ParamIDs::keyFilter, "Key Filter", Kind::choice, 0.0f, 3.0f, 1.0f, 0.0f, {}, { "Off", "60 Hz", "120 Hz", "200 Hz" },
          compactChoice (94, { "Off", "60", "120", "200" },
                         "Key Filter: a high-pass on what the compressor listens to (not on the sound), so low notes "
                         "stop pulling the gain down. Off (default), 60, 120 or 200 Hz."),
          [] (ChainSettings& s, const Reading& r) noexcept { s.dynamics.keyFilter = r.asChoice(); } },
    };
}
// clang-format on
} // namespace

// ParameterHandles and the layout both walk this table by index, so its order must stay the same
// between calls.
const std::vector<ParameterSpec>& parameterTable()
{
    // A function-local static is built once, thread-safely, on the first call. The table then
    // lives for the rest of the program, so the references and pointers handed out stay valid.
    static const std::vector<ParameterSpec> table = makeTable();
    return table;
}

// Returns a pointer into the static table, not a copy, so it outlives the caller.
const ParameterSpec* findParameterSpec (const juce::String& id)
{
    // A linear scan over the 33 entries; the ids are unique, so the first match is the only one.
    for (const auto& spec : parameterTable())
        if (spec.id == id)
            return &spec;

    return nullptr;
}
