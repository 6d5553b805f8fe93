#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

// What a damaged project does to a saved state, shared by the VST3 and LV2 tests: the strip's 28
// parameters read as the host sees them, and random damage of the plug-in's own block.
namespace stateDamage
{
inline std::vector<float> parameterValues (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    for (int index = 0; index < 28; ++index)
        values.push_back (plugin.getParameters()[index]->getValue());
    return values;
}

inline bool sameValues (const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs (a[i] - b[i]) > 1.0e-6f)
            return false;
    return true;
}

// LUMBRA_STATE_MUTATIONS sets the number of damaged inputs (the long run uses 100000).
inline int mutationCount()
{
    if (const auto* text = std::getenv ("LUMBRA_STATE_MUTATIONS"))
        return juce::jmax (1, juce::String (text).getIntValue());
    return 2000;
}

// One to four edits: a bit flipped, a byte replaced, the block cut short, up to 15 bytes removed and,
// where the block carries one (VST3's JUCE private data size at `sizeFieldAt`), a random size field.
inline void damage (juce::MemoryBlock& bytes, juce::Random& random,
                    const std::function<std::optional<size_t> (const juce::MemoryBlock&)>& sizeFieldAt = {})
{
    for (int edits = 1 + random.nextInt (4); --edits >= 0 && bytes.getSize() > 0;)
    {
        auto* data = static_cast<juce::uint8*> (bytes.getData());
        const auto position = static_cast<size_t> (random.nextInt (static_cast<int> (bytes.getSize())));
        switch (random.nextInt (sizeFieldAt ? 5 : 4))
        {
            case 0: data[position] ^= static_cast<juce::uint8> (1 << random.nextInt (8)); break;
            case 1: data[position] = static_cast<juce::uint8> (random.nextInt (256)); break;
            case 2: bytes.setSize (position + 1); break;
            case 3: bytes.removeSection (position, static_cast<size_t> (random.nextInt (16))); break;
            default:
            {
                const auto size = juce::uint64 (random.nextInt64());
                if (const auto at = sizeFieldAt (bytes))
                    bytes.copyFrom (&size, static_cast<int> (*at), 8);
                break;
            }
        }
    }
}
} // namespace stateDamage
