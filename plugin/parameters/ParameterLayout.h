#pragma once

#include "plugin/parameters/SyncView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The host-automatable parameters of the parameter table, in its order. The pre-delays' text
// follows `syncView` (their sync switches and the tempo); without one it reads in milliseconds.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout (std::shared_ptr<const SyncView> syncView = {});
