#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

// The index of the loudest sample of one channel (the first, where several tie): where an impulse
// came out of a path whose dry part is far louder than anything else it adds.
inline int loudestSample (const juce::AudioBuffer<float>& audio, int channel)
{
    auto loudest = 0;
    for (int i = 0; i < audio.getNumSamples(); ++i)
        if (std::abs (audio.getSample (channel, i)) > std::abs (audio.getSample (channel, loudest)))
            loudest = i;
    return loudest;
}
