#pragma once

#include <juce_graphics/juce_graphics.h>

// Where every part of the editor goes for a given window size. Pure arithmetic on integer
// rectangles, so the window can be checked without building it.

// One module column: caption at the bottom, LED on top, then (Space A, Space B and Echo only) a
// small knob with its caption, the character selector and the fader filling the rest.
struct ModuleBounds
{
    juce::Rectangle<int> caption, ledButton, knob, knobCaption, selector, fader;
};

// The input and output columns: caption at the bottom, a ladder meter beside the fader.
struct StripBounds
{
    juce::Rectangle<int> caption, meter, fader;
};

struct TempoBounds
{
    juce::Rectangle<int> tapButton, bpmLabel, syncButton, blendLabel, blendSlider;
};

struct EditorLayout
{
    // The panels the faceplate paints.
    juce::Rectangle<int> headerArea, inputArea, modulesArea, tempoArea, outputArea, spaceAArea, spaceBArea, titleArea;

    juce::Rectangle<int> bypassButton, vuArc;

    // The compressor's gain-reduction bar, in the gap left of the Dynamics fader.
    juce::Rectangle<int> gainReductionMeter;

    // The box the wordmark is drawn into, left-aligned in it, right of the logo's square.
    juce::Rectangle<int> wordmark;

    // In the header's free space, right of the wordmark and clear of the VU arc.
    juce::Rectangle<int> presetBar;

    // The A/B slots and undo/redo, just left of the preset bar.
    juce::Rectangle<int> headerActions;
    StripBounds input, output;
    ModuleBounds low, high, dynamics, spaceA, spaceB, echo;
    TempoBounds tempo;

    // Added into room the modules leave free: each pre-delay knob's SYNC switch right of the knob,
    // and the Oversample choice right of the Dynamics LED, in the LED's row.
    juce::Rectangle<int> spaceAPreDelaySync, spaceBPreDelaySync, oversample;

    // The row below the modules, for the controls added after the first release (so every earlier
    // control keeps its place): the low cut under the Low module (its LED, corner knob with its
    // caption, and slope), and the compressor's key under Dynamics (its source, the key lamp and
    // the key filter, with their captions).
    juce::Rectangle<int> lowerRowArea;
    juce::Rectangle<int> lowCutSwitch, lowCutKnob, lowCutCaption, lowCutSlope;
    juce::Rectangle<int> keySource, keyLamp, keyFilter, keySourceCaption, keyFilterCaption;

    // Where the control of the parameter with this identifier goes, and its caption (empty for a
    // control without one, or a parameter the window does not place).
    juce::Rectangle<int> controlBounds (const juce::String& parameterId) const;
    juce::Rectangle<int> captionBounds (const juce::String& parameterId) const;
};

EditorLayout computeEditorLayout (juce::Rectangle<int> localBounds);

// A module without a knob (Low, High, Dynamics), from its slice of the modules area.
ModuleBounds layoutModule (juce::Rectangle<int> area);

// A module with a knob (Space A, Space B, Echo), from its slice of the modules area.
ModuleBounds layoutSpaceModule (juce::Rectangle<int> area);

// A small switch right of a module's knob, centred on it and kept inside the module.
juce::Rectangle<int> switchBesideKnob (const ModuleBounds& module);

// A compact choice right of a module's LED, as tall as the LED and kept inside the module.
juce::Rectangle<int> choiceBesideLed (const ModuleBounds& module);

// A thin bar just left of a fader, as tall as the fader's travel (the groove its cap runs in).
juce::Rectangle<int> gainReductionMeterBeside (juce::Rectangle<int> fader);

// The line of small text along the bottom edge, and the height of its display face.
juce::Rectangle<float> footerArea (juce::Rectangle<int> localBounds);
inline constexpr float footerTextHeight = 13.0f;

// The smallest face the layout holds every text of in its box, in the 100 % layout's pixels: the
// modules are then 84 wide inside, room for a knob with its SYNC switch beside it, "[ DYNAMICS ]"
// and "Cathedral"; the shortest faders (the spaces') keep their value box and 70 pixels of travel.
// The window's corner and the host's resizing stop there; the texts keep their one size.
inline constexpr int minimumFaceWidth = 960;
inline constexpr int minimumFaceHeight = 474;

// The lower row's height with its gap above: the window is that much taller than the first
// release's, which had none.
inline constexpr int lowerRowHeight = 66;
inline constexpr int lowerRowGap = 8;

// The size the window opens at, at 100 %: the first release's 1180 x 560 and the lower row.
inline constexpr int defaultFaceWidth = 1180;
inline constexpr int defaultFaceHeight = 560 + lowerRowGap + lowerRowHeight;
