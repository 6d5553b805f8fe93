#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

// The plug-in's own state block as a damaged project may hold it. Each case must be refused as a
// whole, in process and through the module alike: every setting and the tempo stay as they were.
namespace unreadableStates
{
// JUCE's container around raw bytes: magic "VC2!", a length field (the bytes' own unless given), the
// bytes exactly as given (invalid UTF-8 included), a zero byte.
juce::MemoryBlock containerWith (const std::string& bytes, std::optional<juce::uint32> lengthField = {});

struct Case
{
    std::string name;
    juce::MemoryBlock block;
};

std::vector<Case> cases();
} // namespace unreadableStates
