/*
 * Drives the processor's getStateInformation and setStateInformation through saved, hand-built and
 * broken blocks. snapshotOf takes the 33 parameters in natural units together with the manual
 * tempo and the sync flag, and expectSame compares two snapshots exactly. movedProcessor moves
 * settings away from their defaults, so a restore that changes nothing can be told apart from one
 * that falls back to defaults. documentBlock wraps XML in JUCE's binary container, so each test
 * reaches the parsing itself. The tests cover the saved layout, bit-exact round trips, blocks that
 * must change nothing, and how a loose tempo, sync flag or parameter value is read.
 */
#include "plugin/parameters/ParamIDs.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/UnreadableStates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace
{
using Values = std::map<juce::String, float>;

struct Snapshot
{
    Values values;
    float bpm;
    bool sync;
};

Snapshot snapshotOf (VelbrinLumbraProcessor& processor)
{
    Snapshot snapshot { {}, processor.manualBpm.load(), processor.hostSyncEnabled.load() };
    for (auto* parameter : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            snapshot.values[withId->getParameterID()] = withId->convertFrom0to1 (withId->getValue());
    return snapshot;
}

void expectSame (const Snapshot& actual, const Snapshot& expected)
{
    EXPECT_EQ (actual.bpm, expected.bpm);
    EXPECT_EQ (actual.sync, expected.sync);
    // A count mismatch stops the check here, before at() could throw on an id the actual snapshot
    // lacks.
    ASSERT_EQ (actual.values.size(), 33u);
    for (const auto& [id, value] : expected.values)
        EXPECT_EQ (actual.values.at (id), value) << id;
}

// Every parameter away from its default, in natural units.
const std::pair<const char*, float> movedValues[] = {
    { "inputTrim", 3.5f },       { "lowGain", -4.2f },          { "lowMode", 2.0f },
    { "lowEnabled", 0.0f },      { "highGain", 7.1f },          { "highMode", 1.0f },
    { "highEnabled", 0.0f },     { "compAmount", 42.3f },       { "compMode", 2.0f },
    { "compOversample", 1.0f },  { "compEnabled", 0.0f },       { "spaceAMix", 12.5f },
    { "spaceAType", 2.0f },      { "spaceAPreDelay", 123.4f },  { "spaceAPreDelaySync", 1.0f },
    { "spaceAEnabled", 0.0f },   { "spaceBMix", 66.6f },        { "spaceBType", 1.0f },
    { "spaceBPreDelay", 321.0f }, { "spaceBPreDelaySync", 1.0f }, { "spaceBEnabled", 0.0f },
    { "echoMix", 55.5f },        { "echoDivision", 2.0f },      { "echoFeedback", 77.7f },
    { "echoEnabled", 0.0f },     { "blend", 43.2f },            { "outputTrim", -33.3f },
    { "bypass", 1.0f },
};

// A processor whose every setting differs from a fresh one, so a restore that changes nothing
// and one that restores defaults can be told apart.
std::unique_ptr<ProcessorHarness> movedProcessor()
{
    auto harness = std::make_unique<ProcessorHarness>();
    for (const auto& [id, value] : movedValues)
        harness->set (id, value);
    // 97.25 is exact in float and away from the 120 default, and sync off is away from its default
    // of on.
    harness->processor->manualBpm = 97.25f;
    harness->processor->hostSyncEnabled = false;
    return harness;
}

juce::MemoryBlock stateOf (VelbrinLumbraProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restore (VelbrinLumbraProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

// JUCE's container around raw text: magic "VC2!", a length field, the text, a zero byte.
juce::MemoryBlock containerWith (const juce::String& text, std::optional<juce::uint32> lengthField = {})
{
    return unreadableStates::containerWith (text.toStdString(), lengthField);
}

// Bytes kept exactly as given, invalid UTF-8 included.
juce::String rawUtf8 (const char* bytes)
{
    return juce::String::fromUTF8 (bytes, static_cast<int> (std::strlen (bytes)));
}

juce::MemoryBlock documentBlock (const juce::String& rootAndChildren)
{
    return containerWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> " + rootAndChildren);
}

bool everyValueFiniteAndInRange (VelbrinLumbraProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        // The raw value is checked against the range's own ends, so a NaN or out-of-range value
        // reaching it would fail here.
        const auto raw = processor.parameters.getRawParameterValue (ranged->getParameterID())->load();
        const auto& range = ranged->getNormalisableRange();
        if (! std::isfinite (raw) || raw < range.start || raw > range.end)
            return false;
    }
    // The tempo has no range, so only finiteness is checked.
    return std::isfinite (processor.manualBpm.load());
}
} // namespace

TEST (SavedState, AFreshInstanceRoundTripsWithTheDocumentLaidOutAsSaved)
{
    ProcessorHarness source, target;
    const auto block = stateOf (*source.processor);
    const auto* bytes = static_cast<const char*> (block.getData());

    // Nine bytes are the container's framing: four of magic, four of length and one closing zero.
    // Anything beyond that is text.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::memcmp (bytes, "VC2!", 4), 0);
    // The length counts only the text, so a block of 1009 bytes carries 1000.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    // The text starts after the magic and the length field, at byte 8.
    const juce::String text (juce::CharPointer_UTF8 (bytes + 8));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS manualBpm=\"120.0\" "
                                  "hostSyncEnabled=\"1\">"))
        << text;
    EXPECT_FALSE (text.containsChar ('\n'));

    const auto document = juce::parseXML (text);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getNumChildElements(), 33);
    EXPECT_EQ (document->getChildByAttribute ("id", "echoFeedback")->getStringAttribute ("value"), "35.0");
    EXPECT_EQ (document->getChildByAttribute ("id", "outputTrim")->getStringAttribute ("value"), "0.0");

    // The target starts off its defaults, so reading 120 and on afterwards shows those values came
    // from the block.
    target.processor->manualBpm = 61.0f;
    target.processor->hostSyncEnabled = false;
    restore (*target.processor, block);
    expectSame (snapshotOf (*target.processor), snapshotOf (*source.processor));
    EXPECT_EQ (target.processor->manualBpm.load(), 120.0f);
    EXPECT_TRUE (target.processor->hostSyncEnabled.load());
}

TEST (SavedState, EverySettingAndATappedTempoSurviveBitForBit)
{
    auto source = movedProcessor();
    double now = 1.0e6;
    // Replacing the tap clock makes the interval between the two taps exactly 473 ms.
    source->processor->tapClockMs = [&now] { return now; };
    source->processor->registerTap();
    now += 473.0;
    source->processor->registerTap();

    // 60000 / 473, about 126.85 bpm, is no short decimal, so a save that kept fewer digits would
    // come back different; memcmp below compares the bits.
    const auto tapped = static_cast<float> (60000.0 / 473.0);
    ASSERT_EQ (source->processor->manualBpm.load(), tapped);

    ProcessorHarness target;
    restore (*target.processor, stateOf (*source->processor));

    const auto restored = target.processor->manualBpm.load();
    EXPECT_EQ (std::memcmp (&restored, &tapped, sizeof (float)), 0);
    expectSame (snapshotOf (*target.processor), snapshotOf (*source->processor));
    for (const auto& [id, value] : movedValues)
        EXPECT_NEAR (target.get (id), value, 1.0e-4f) << id;
}

TEST (SavedState, UnreadableBlocksChangeNothing)
{
    for (const auto& [name, block] : unreadableStates::cases())
    {
        SCOPED_TRACE (name);
        auto harness = movedProcessor();
        const auto before = snapshotOf (*harness->processor);
        restore (*harness->processor, block);
        expectSame (snapshotOf (*harness->processor), before);
    }

    const auto valid = documentBlock ("<PARAMETERS manualBpm=\"61.0\"><PARAM id=\"echoMix\" value=\"12.0\"/></PARAMETERS>");
    auto harness = movedProcessor();
    const auto before = snapshotOf (*harness->processor);
    // A null pointer with size 0, then a valid document with a negative size: neither may be read,
    // so the settings stay as they were.
    harness->processor->setStateInformation (nullptr, 0);
    harness->processor->setStateInformation (valid.getData(), -5);
    expectSame (snapshotOf (*harness->processor), before);
}

TEST (SavedState, RawOverLongUtf8IsDecodedTheWayTheParserReadsIt)
{
    // The byte pair C0 BC is an over-long '<': the parser reads it as markup, so it counts as such.
    auto harness = movedProcessor();
    restore (*harness->processor, containerWith (rawUtf8 ("<?xml version=\"1.0\"?> <PARAMETERS manualBpm=\"61.0\">"
                                                          "\xc0\xbcPARAM id=\"echoMix\" value=\"12.0\"/></PARAMETERS>")));
    EXPECT_EQ (harness->processor->manualBpm.load(), 61.0f);
    EXPECT_EQ (harness->get (ParamIDs::echoMix), 12.0f);
}

TEST (SavedState, ALengthFieldBeyondTheBlockReadsOnlyTheBytesThere)
{
    auto harness = movedProcessor();
    // The length field claims a million bytes, yet the text actually present is still parsed in
    // full.
    restore (*harness->processor,
             containerWith ("<PARAMETERS manualBpm=\"61.0\"><PARAM id=\"echoMix\" value=\"12.0\"/></PARAMETERS>", 1000000u));
    EXPECT_EQ (harness->processor->manualBpm.load(), 61.0f);
    EXPECT_EQ (harness->get (ParamIDs::echoMix), 12.0f);
}

TEST (SavedState, HostSyncReadsTheFirstCharacterAfterWhiteSpace)
{
    // Only the first character after leading white space decides, in either case: t, y or 1 mean
    // on. Anything else means off, including an empty value, "on" and "N".
    const std::pair<const char*, bool> cases[] = {
        { "true", true },   { "yes", true },  { "Y", true },      { "1", true },   { "T", true },
        { "  yes", true },  { "TRUE", true }, { "false", false }, { "no", false }, { "0", false },
        { "", false },      { " ", false },   { "on", false },    { "2", false },  { "N", false },
    };

    for (const auto& [text, expected] : cases)
    {
        SCOPED_TRACE (text);
        ProcessorHarness harness;
        // Each case starts from the opposite value, so the expected value can only come from the
        // restore.
        harness.processor->hostSyncEnabled = ! expected;
        restore (*harness.processor, documentBlock (juce::String ("<PARAMETERS hostSyncEnabled=\"") + text + "\"/>"));
        EXPECT_EQ (harness.processor->hostSyncEnabled.load(), expected);
    }

    ProcessorHarness harness;
    harness.processor->hostSyncEnabled = false;
    // Without the attribute the flag returns to its default of on rather than keeping the off set
    // just before.
    restore (*harness.processor, documentBlock ("<PARAMETERS manualBpm=\"90\"/>"));
    EXPECT_TRUE (harness.processor->hostSyncEnabled.load());
}

TEST (SavedState, ManualTempoIsKeptUncheckedUnlessItIsNoUsableNumber)
{
    // A leading number is taken after white space and trailing text is ignored, and positive
    // values such as 400 and 0.001 are kept unclamped. Zero, negatives, NaN, infinities, text and
    // values outside float's range (1e300, 1e-50) give the default 120.
    const std::pair<const char*, float> cases[] = {
        { "400", 400.0f },        { "5", 5.0f },      { "0.001", 0.001f }, { "98.5", 98.5f },
        { "  98.5 bpm", 98.5f },  { "nan", 120.0f },  { "inf", 120.0f },   { "-inf", 120.0f },
        { "info", 120.0f },       { "0", 120.0f },    { "-5", 120.0f },    { "tempo", 120.0f },
        { "", 120.0f },           { "1e300", 120.0f }, { "1e-50", 120.0f },
    };

    for (const auto& [text, expected] : cases)
    {
        SCOPED_TRACE (text);
        ProcessorHarness harness;
        harness.processor->manualBpm = 77.0f;
        restore (*harness.processor, documentBlock (juce::String ("<PARAMETERS manualBpm=\"") + text + "\"/>"));
        EXPECT_EQ (harness.processor->manualBpm.load(), expected);
    }

    ProcessorHarness harness;
    harness.processor->manualBpm = 77.0f;
    restore (*harness.processor, documentBlock ("<PARAMETERS hostSyncEnabled=\"0\"/>"));
    // A missing tempo also gives 120, not the 77 held before the restore.
    EXPECT_EQ (harness.processor->manualBpm.load(), 120.0f);
}

TEST (SavedState, AParameterValueThatIsNoFiniteNumberRestoresTheDefault)
{
    struct Case
    {
        const char* id;
        const char* text;
        float expected;
    };
    // Text that reads as no finite number gives the parameter's default (echoFeedback 35,
    // outputTrim 0, echoDivision 0, bypass 0); 1e400 counts as such, being beyond even double's
    // range. A finite number outside the range is clamped to its nearer end, so 1e30 gives
    // echoFeedback 100 and 7 gives echoDivision 2. Leading space and trailing text are tolerated.
    const Case cases[] = {
        { "echoFeedback", "nan", 35.0f },    { "echoFeedback", "inf", 35.0f },     { "echoFeedback", "-inf", 35.0f },
        { "echoFeedback", "info", 35.0f },   { "echoFeedback", "text", 35.0f },    { "echoFeedback", "", 35.0f },
        { "echoFeedback", "1e400", 35.0f },  { "echoFeedback", "1e30", 100.0f },   { "echoFeedback", "-1e30", 0.0f },
        { "echoFeedback", "1e300", 100.0f }, { "echoFeedback", " 42.5", 42.5f },   { "echoFeedback", "42.5%", 42.5f },
        { "outputTrim", "nan", 0.0f },       { "outputTrim", "-1e30", -60.0f },    { "echoDivision", "nan", 0.0f },
        { "echoDivision", "7", 2.0f },       { "echoDivision", "-3", 0.0f },       { "echoDivision", "1", 1.0f },
        { "bypass", "inf", 0.0f },           { "bypass", "1", 1.0f },
    };

    for (const auto& [id, text, expected] : cases)
    {
        SCOPED_TRACE (juce::String (id) + " = \"" + text + "\"");
        auto harness = movedProcessor();
        restore (*harness->processor, documentBlock (juce::String ("<PARAMETERS><PARAM id=\"") + id + "\" value=\""
                                                     + text + "\"/></PARAMETERS>"));
        EXPECT_EQ (harness->get (id), expected);
        // Checks the other parameters too: one bad child must leave nothing non-finite or out of
        // range.
        EXPECT_TRUE (everyValueFiniteAndInRange (*harness->processor));
    }
}

TEST (SavedState, MissingChildrenRestoreDefaultsAndAForeignRootIsAdopted)
{
    ProcessorHarness fresh;
    const auto defaults = snapshotOf (*fresh.processor);

    auto harness = movedProcessor();
    // An empty root gives every parameter, the tempo and the sync flag back their defaults, not
    // the moved values.
    restore (*harness->processor, documentBlock ("<PARAMETERS/>"));
    expectSame (snapshotOf (*harness->processor), defaults);

    harness = movedProcessor();
    // A root with another tag is read like PARAMETERS: its tempo and sync attributes apply, its
    // one PARAM sets echoMix, and everything else falls to its default.
    restore (*harness->processor,
             documentBlock ("<LumbraPreset author=\"x\" manualBpm=\"90\" hostSyncEnabled=\"no\">"
                            "<PARAM id=\"echoMix\" value=\"40\"/><NOTES text=\"kept\"/></LumbraPreset>"));
    auto expected = defaults;
    expected.values["echoMix"] = 40.0f;
    expected.bpm = 90.0f;
    expected.sync = false;
    expectSame (snapshotOf (*harness->processor), expected);

    // The tag, the root's own attributes in their places and the foreign child are written back.
    const auto saved = stateOf (*harness->processor);
    // Skips the container's magic and length field.
    const juce::String text (juce::CharPointer_UTF8 (static_cast<const char*> (saved.getData()) + 8));
    // The tempo is written back as 90.0 and the "no" as 0.
    EXPECT_TRUE (text.contains ("<LumbraPreset author=\"x\" manualBpm=\"90.0\" hostSyncEnabled=\"0\">")) << text;
    EXPECT_TRUE (text.contains ("<NOTES text=\"kept\"/>")) << text;
}

TEST (SavedState, GarbageStateNeverReachesTheAudio)
{
    // This separate processor only supplies the parameter ids.
    VelbrinLumbraProcessor reference;
    juce::String children;
    for (auto* parameter : reference.getParameters())
        children << "<PARAM id=\"" << dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID()
                 << "\" value=\"nan\"/>";

    ProcessorHarness harness (44100.0, 512);
    // Every parameter and the tempo are given as NaN.
    restore (*harness.processor, documentBlock ("<PARAMETERS manualBpm=\"nan\">" + children + "</PARAMETERS>"));
    EXPECT_TRUE (everyValueFiniteAndInRange (*harness.processor));

    // With echo turned on, the restored settings feed the delay path while noise is processed, and
    // every output sample must stay finite.
    harness.set (ParamIDs::echoMix, 50.0f);
    harness.set (ParamIDs::echoDivision, 2.0f);
    auto audio = signals::noise (44100, 4);
    harness.process (audio);
    EXPECT_TRUE (allFinite (audio));
}
