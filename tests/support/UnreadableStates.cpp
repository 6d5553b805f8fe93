/*
 * Builds the table of damaged plug-in state blocks the tests feed to the plug-in. `containerWith`
 * wraps any bytes in JUCE's binary container, with an optional forced length field. `cases()`
 * derives each entry either from one valid container or from a fresh one. The damage covers the
 * container itself (empty, cut after the header, wrong magic, impossible lengths) and the XML
 * inside it (not XML, no root, a self-referencing entity, 100000 levels of nesting, malformed
 * UTF-8 at the end).
 */
#include "tests/support/UnreadableStates.h"

#include <cstring>

namespace unreadableStates
{
juce::MemoryBlock containerWith (const std::string& bytes, std::optional<juce::uint32> lengthField)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    // A forced length is cast to int before writing, so 0x80000010 goes out as the bits of
    // -2147483632 while the payload keeps its real size.
    out.writeInt (static_cast<int> (lengthField.value_or (static_cast<juce::uint32> (bytes.size()))));
    out.write (bytes.data(), bytes.size());
    // The zero byte follows the payload whatever the length field claims, so a forced length
    // disagrees with the real bytes.
    out.writeByte (0);
    return out.getMemoryBlock();
}

std::vector<Case> cases()
{
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";
    const auto valid = containerWith (declaration + "<PARAMETERS manualBpm=\"61.0\"><PARAM id=\"echoMix\" value=\"12.0\"/></PARAMETERS>");
    auto withMagic = [&] (const char* magic)
    {
        // Copies the valid block and replaces only its first four bytes, the magic, leaving the
        // length and the text intact.
        auto block = valid;
        std::memcpy (block.getData(), magic, 4);
        return block;
    };

    // The first 8 bytes of the valid block are the magic and the length field, so the header-only
    // case carries a length with no text behind it.
    std::vector<Case> list {
        { "empty block", juce::MemoryBlock() },
        { "header only (8 bytes)", juce::MemoryBlock (valid.getData(), 8) },
        { "zero length field", containerWith ("<PARAMETERS manualBpm=\"61.0\"/>", 0u) },
        { "length field with the top bit set", containerWith ("<PARAMETERS manualBpm=\"61.0\"/>", 0x80000010u) },
        { "wrong magic", withMagic ("VC3!") },
        { "text that is not XML", containerWith ("manualBpm=61, echoMix=12") },
        { "declaration without a root", containerWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") },
        { "self-referencing entity",
          containerWith ("<?xml version=\"1.0\"?><!DOCTYPE PARAMETERS [<!ENTITY a \"&xa;\">]>"
                         "<PARAMETERS manualBpm=\"61.0\">&a;</PARAMETERS>") },
        { "document type hidden in an over-long UTF-8 '<'",
          containerWith ("<?xml version=\"1.0\"?>\xc0\xbc!DOCTYPE PARAMETERS [<!ENTITY a \"&xa;\">]>"
                         "<PARAMETERS manualBpm=\"61.0\">&a;</PARAMETERS>") },
    };

    // Built in one allocation: appending to a string piece by piece reallocates again and again.
    std::string deepNesting;
    // Each "<PARAMETERS>" is 12 characters, so the reserve is exactly 1,200,000 bytes; none of the
    // opening tags is ever closed.
    deepNesting.reserve (12 * 100000);
    for (int i = 0; i < 100000; ++i)
        deepNesting += "<PARAMETERS>";
    list.push_back ({ "100000 nested elements", containerWith (deepNesting) });

    // A readable document followed by a cut or impossible UTF-8 sequence.
    const auto document = declaration + "<PARAMETERS manualBpm=\"90.0\"><PARAM id=\"inputTrim\" value=\"6.0\"/></PARAMETERS>";
    // Each ending's bytes, spelled in hex, go into the case name, so a failing case shows which
    // ending was not refused.
    for (const std::string ending : { "\xF0", "\xE2\x82", "\xC3", "\xFF\xFE", "\x80" })
        list.push_back ({ "document ending in malformed UTF-8 (" + juce::String::toHexString (ending.data(), (int) ending.size()).toStdString() + ")",
                          containerWith (document + ending) });
    return list;
}
} // namespace unreadableStates
