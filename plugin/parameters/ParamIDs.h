/*
 * Names the 33 string identifiers that the parameter table uses, one per entry. The layout builds
 * each host parameter's ID from them with version 1. As inline variables, each string is one
 * object shared by every file that includes this header.
 */
#pragma once

#include <juce_core/juce_core.h>

// The host derives each parameter's numeric VST3 ID from these strings: never change them.
namespace ParamIDs
{
// Lookups such as findParameterSpec and ParameterHandles::reading match these strings exactly,
// case included.
inline const juce::String inputTrim { "inputTrim" };
inline const juce::String lowGain { "lowGain" };
inline const juce::String lowMode { "lowMode" };
inline const juce::String lowEnabled { "lowEnabled" };
inline const juce::String highGain { "highGain" };
inline const juce::String highMode { "highMode" };
inline const juce::String highEnabled { "highEnabled" };
inline const juce::String compAmount { "compAmount" };
inline const juce::String compMode { "compMode" };
// The window shows this one's choices as 1x, 2x and 4x, while the host sees Off, 2x and 4x.
inline const juce::String compOversample { "compOversample" };
inline const juce::String compEnabled { "compEnabled" };
inline const juce::String spaceAMix { "spaceAMix" };
inline const juce::String spaceAType { "spaceAType" };
inline const juce::String spaceAPreDelay { "spaceAPreDelay" };
inline const juce::String spaceAPreDelaySync { "spaceAPreDelaySync" };
inline const juce::String spaceAEnabled { "spaceAEnabled" };
inline const juce::String spaceBMix { "spaceBMix" };
inline const juce::String spaceBType { "spaceBType" };
inline const juce::String spaceBPreDelay { "spaceBPreDelay" };
inline const juce::String spaceBPreDelaySync { "spaceBPreDelaySync" };
inline const juce::String spaceBEnabled { "spaceBEnabled" };
inline const juce::String echoMix { "echoMix" };
inline const juce::String echoDivision { "echoDivision" };
inline const juce::String echoFeedback { "echoFeedback" };
inline const juce::String echoEnabled { "echoEnabled" };
inline const juce::String blend { "blend" };
inline const juce::String outputTrim { "outputTrim" };
// The one parameter that the table keeps out of presets.
inline const juce::String bypass { "bypass" };
// The order here does not set the host's order; the parameter table's order does.
inline const juce::String lowCutEnabled { "lowCutEnabled" };
inline const juce::String lowCutFreq { "lowCutFreq" };
inline const juce::String lowCutSlope { "lowCutSlope" };
inline const juce::String keySource { "keySource" };
inline const juce::String keyFilter { "keyFilter" };
} // namespace ParamIDs
