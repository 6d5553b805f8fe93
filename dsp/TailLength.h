#pragma once

#include "dsp/ChainSettings.h"

// How long the strip keeps sounding after its input falls silent, at the given settings: the
// longest of what the running returns play on (a space's pre-delay and the time its reverb takes
// to fall 140 dB, the echo's repeats until they have fallen as far) and the shelves' settling.
// The reverb's time is that of its slowest comb at low frequencies (which its damping leaves
// alone), 120 dB from a full-scale input plus 20 dB for what the reverb can add above it, and the
// time the space takes to clear a tail left circling on the reverb's rounding floor.
// Infinite while the echo repeats at full feedback; 0 in bypass, where nothing plays on.
double tailSeconds (const ChainSettings& settings) noexcept;

// The parts, for the tail and for tests.
double spaceTailSeconds (SpaceKind kind, const SpaceSettings& settings) noexcept;
double echoTailSeconds (const EchoSettings& settings) noexcept;
