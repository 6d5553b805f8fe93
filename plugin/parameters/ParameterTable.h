#pragma once

#include "dsp/ChainSettings.h"

#include <juce_core/juce_core.h>

#include <vector>

// A parameter's value as the chain reads it once per block, in natural units (dB, %, ms, index, 0/1).
struct ParameterReading
{
    float value = 0.0f;
    int numChoices = 0;

    bool isOn() const noexcept { return value > 0.5f; }
    float asUnit() const noexcept { return value / 100.0f; } // a percentage as 0..1

    // A choice's value truncated to an index; anything not finite or outside the list reads as -1,
    // so the stage falls back to the row it names, and no NaN is ever converted to an integer.
    int asChoice() const noexcept
    {
        return value >= 0.0f && value < static_cast<float> (numChoices) ? static_cast<int> (value) : -1;
    }
};

// How the host sees a parameter: a continuous value, a frequency (continuous, on a logarithmic
// scale), one of a list, a switch, or a space's pre-delay (milliseconds, or with its sync on a note
// value of the tempo in force).
enum class ParameterKind { continuous, frequency, choice, toggle, preDelay };

// How the window shows a parameter. A module's fader carries the parameter's name as its caption.
enum class ControlStyle
{
    fader, // a stage's main level, with its caption below
    knob, // a small knob over a module's selector, with a small caption
    stageSwitch, // the LED that turns a stage on and off
    selector, // a stack of lit choices
    syncSwitch, // the small SYNC switch beside a pre-delay knob
    compactChoice, // a small drop-down beside a module's LED
    bypassSwitch, // the header's bypass toggle
};

struct WindowControl
{
    ControlStyle style = ControlStyle::fader;
    int keyPosition = 0; // the Tab order: lower first; the window's own controls sit between
    juce::String caption; // a knob's caption, a switch's text
    juce::StringArray shownChoices; // a compact choice's items, where the window words them otherwise
    juce::String tooltip;
};

// One parameter, declared once: the host's parameter, the chain's settings, the state, presets and
// the window's control all come from this entry.
struct ParameterSpec
{
    juce::String id; // hosts derive each parameter's numeric VST3 ID from it: never change it
    juce::String name;
    ParameterKind kind = ParameterKind::continuous;
    float minimum = 0.0f, maximum = 1.0f, step = 0.1f, defaultValue = 0.0f;
    juce::String unit;
    juce::StringArray choices;
    WindowControl window;

    // The settings field the value fills, once per block on the audio thread.
    void (*fill) (ChainSettings& settings, const ParameterReading& reading) noexcept = nullptr;

    bool inPresets = true; // a preset sets it (every parameter but bypass)
    int space = -1; // a pre-delay: the space (0: A, 1: B) whose sync switch its text follows

    int numChoices() const noexcept { return kind == ParameterKind::choice ? choices.size() : 0; }
};

// Every parameter in the order the host lists them.
const std::vector<ParameterSpec>& parameterTable();

// The entry with this identifier, or null.
const ParameterSpec* findParameterSpec (const juce::String& id);
