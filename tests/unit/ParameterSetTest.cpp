/*
 * Checks the processor's host parameters against a hand-written table, entry by entry and in
 * declaration order. Each ExpectedParameter row is matched by index with
 * processor.getParameters(), so the table's order is part of what is tested. Its kind string
 * decides the further checks: a linear 0.1 step, a logarithmic mapping, a choice list, or a
 * boolean type. Separate tests then cover normalised defaults, how stored values snap and clamp
 * through ProcessorHarness, and the framework's default value-to-text conversions.
 */
#include "plugin/parameters/ParamIDs.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
// One row per host parameter. minimum, maximum and defaultValue are plain values, not normalised:
// dB, %, ms, Hz, a choice index, or 0 and 1 for a switch.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    const char* kind; // "float", "frequency" (on a logarithmic scale), "choice" or "switch"
    float minimum, maximum, defaultValue;
    const char* unit;
    // Choice names joined by commas, empty for other kinds. The comparison joins the parameter's
    // list the same way, so a choice name that contains a comma could not be told apart here.
    const char* choices;
};

// Part of the contract with every saved project and automation lane: ids, names, ranges, order.
const ExpectedParameter expectedParameters[] = {
    { "inputTrim", "Input", "float", -24, 24, 0, "dB", "" },
    { "lowGain", "Low", "float", -12, 12, 0, "dB", "" },
    { "lowMode", "Low Character", "choice", 0, 2, 0, "", "Warm,Deep,Air-Cut" },
    { "lowEnabled", "Low Enabled", "switch", 0, 1, 1, "", "" },
    { "highGain", "High", "float", -12, 12, 0, "dB", "" },
    { "highMode", "High Character", "choice", 0, 2, 0, "", "Silk,Sheen,Crisp" },
    { "highEnabled", "High Enabled", "switch", 0, 1, 1, "", "" },
    { "compAmount", "Dynamics", "float", 0, 100, 0, "%", "" },
    { "compMode", "Dynamics Character", "choice", 0, 2, 0, "", "Glue,Snap,Squash" },
    { "compOversample", "Oversample", "choice", 0, 2, 0, "", "Off,2x,4x" },
    { "compEnabled", "Dynamics Enabled", "switch", 0, 1, 1, "", "" },
    { "spaceAMix", "Space A", "float", 0, 100, 0, "%", "" },
    { "spaceAType", "Space A Type", "choice", 0, 2, 0, "", "Room,Hall,Cathedral" },
    { "spaceAPreDelay", "Space A Pre-Delay", "float", 0, 500, 0, "ms", "" },
    { "spaceAPreDelaySync", "Space A Pre-Delay Sync", "switch", 0, 1, 0, "", "" },
    { "spaceAEnabled", "Space A Enabled", "switch", 0, 1, 1, "", "" },
    { "spaceBMix", "Space B", "float", 0, 100, 0, "%", "" },
    { "spaceBType", "Space B Type", "choice", 0, 2, 0, "", "Close,Wide,Vast" },
    { "spaceBPreDelay", "Space B Pre-Delay", "float", 0, 500, 0, "ms", "" },
    { "spaceBPreDelaySync", "Space B Pre-Delay Sync", "switch", 0, 1, 0, "", "" },
    { "spaceBEnabled", "Space B Enabled", "switch", 0, 1, 1, "", "" },
    { "echoMix", "Echo", "float", 0, 100, 0, "%", "" },
    { "echoDivision", "Echo Division", "choice", 0, 2, 0, "", "Slap,8th,Quarter" },
    { "echoFeedback", "Echo Feedback", "float", 0, 100, 35, "%", "" },
    { "echoEnabled", "Echo Enabled", "switch", 0, 1, 1, "", "" },
    { "blend", "Blend", "float", 0, 100, 100, "%", "" },
    { "outputTrim", "Output", "float", -60, 24, 0, "dB", "" },
    { "bypass", "Bypass", "switch", 0, 1, 0, "", "" },
    // Added in 1.1.0, after every parameter of 1.0.0.
    { "lowCutEnabled", "Low Cut Enabled", "switch", 0, 1, 0, "", "" },
    { "lowCutFreq", "Low Cut", "frequency", 20, 500, 80, "Hz", "" },
    { "lowCutSlope", "Low Cut Slope", "choice", 0, 1, 0, "", "12 dB/oct,24 dB/oct" },
    { "keySource", "Key", "choice", 0, 1, 0, "", "Internal,External" },
    { "keyFilter", "Key Filter", "choice", 0, 3, 0, "", "Off,60 Hz,120 Hz,200 Hz" },
};
} // namespace

// The size check comes first and is an ASSERT, so a count mismatch ends the test before the loop
// could index expectedParameters past its end.
TEST (ParameterSet, ListsEveryParameterInOrderWithItsRangeDefaultAndUnit)
{
    VelbrinLumbraProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), static_cast<int> (std::size (expectedParameters)));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& expected = expectedParameters[i];
        // Every failure inside this iteration is tagged with the parameter's id.
        SCOPED_TRACE (expected.id);
        // An ASSERT inside the loop returns from the whole test, so a single parameter that is not
        // a RangedAudioParameter stops the remaining checks.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getParameterID(), expected.id);
        // The length limit of 100 is well above every expected name, so no name is compared in
        // shortened form.
        EXPECT_EQ (parameter->getName (100), expected.name);
        EXPECT_EQ (parameter->getLabel(), expected.unit);
        // Every parameter carries hint 1, the entries listed last included.
        EXPECT_EQ (parameter->getVersionHint(), 1);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());

        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, expected.minimum);
        EXPECT_FLOAT_EQ (range.end, expected.maximum);
        // The default is read as the raw value of a fresh processor, so it is in plain units. For
        // example, echoFeedback reads 35, not 0.35.
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (expected.id)->load(), expected.defaultValue);

        const juce::String kind (expected.kind);
        if (kind == "float")
        {
            EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (parameter), nullptr);
            // An interval of 0.1 with a skew of 1 means a linear range in tenths.
            EXPECT_FLOAT_EQ (range.interval, 0.1f);
            EXPECT_FLOAT_EQ (range.skew, 1.0f);
        }
        else if (kind == "frequency")
        {
            // Equal ratios, equal travel: the middle of the travel is the geometric mean, and
            // values land on whole hertz.
            EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (parameter), nullptr);
            // For the one frequency entry, 20 to 500 Hz, the midpoint is sqrt(20 * 500) = 100 Hz.
            EXPECT_NEAR (range.convertFrom0to1 (0.5f), std::sqrt (expected.minimum * expected.maximum), 0.01f);
            // Doubling the minimum to 40 Hz moves ln 2 / ln 25 ≈ 0.215 of the travel, as a
            // logarithmic mapping requires.
            EXPECT_NEAR (range.convertTo0to1 (expected.minimum * 2.0f), std::log (2.0f) / std::log (expected.maximum / expected.minimum), 1.0e-5f);
            EXPECT_FLOAT_EQ (range.snapToLegalValue (80.4f), 80.0f);
        }
        else if (kind == "choice")
        {
            auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter);
            ASSERT_NE (choice, nullptr);
            // This compares both the names and their order, because the index stored in a project
            // selects a name by position.
            EXPECT_EQ (choice->choices.joinIntoString (","), expected.choices);
        }
        else
        {
            // Any kind other than float, frequency or choice is treated as a switch.
            EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (parameter), nullptr);
        }
    }
}

// getDefaultValue is normalised to 0..1, the form a host stores and displays.
TEST (ParameterSet, NormalisedDefaultsAreThoseAHostSees)
{
    VelbrinLumbraProcessor processor;
    auto normalisedDefault = [&] (const juce::String& id) { return processor.parameters.getParameter (id)->getDefaultValue(); };

    EXPECT_FLOAT_EQ (normalisedDefault (ParamIDs::inputTrim), 0.5f);
    EXPECT_FLOAT_EQ (normalisedDefault (ParamIDs::lowGain), 0.5f);
    // outputTrim spans -60 to 24, which is 84 dB. Its default of 0 dB sits 60 dB above the start,
    // giving 60 / 84 ≈ 0.714.
    EXPECT_FLOAT_EQ (normalisedDefault (ParamIDs::outputTrim), 60.0f / 84.0f);
    EXPECT_FLOAT_EQ (normalisedDefault (ParamIDs::echoFeedback), 0.35f);
    EXPECT_FLOAT_EQ (normalisedDefault (ParamIDs::blend), 1.0f);
    EXPECT_FLOAT_EQ (normalisedDefault (ParamIDs::spaceAPreDelay), 0.0f);
    // A choice defaulting to index 0 normalises to 0, whatever the number of choices.
    EXPECT_FLOAT_EQ (normalisedDefault (ParamIDs::lowMode), 0.0f);
    EXPECT_FLOAT_EQ (normalisedDefault (ParamIDs::lowEnabled), 1.0f);
    EXPECT_FLOAT_EQ (normalisedDefault (ParamIDs::bypass), 0.0f);
}

TEST (ParameterSet, ValuesSnapToTheTenthAndStayInRange)
{
    struct Case { const juce::String& id; float set; float stored; };
    // Out-of-range values clamp to the nearest end: -60.04 becomes -60, 24.06 becomes 24, and 900
    // ms becomes 500. In-range values round to the nearest tenth: 35.04 becomes 35.0, and -3.46
    // becomes -3.5.
    const Case cases[] = {
        { ParamIDs::outputTrim, -60.04f, -60.0f },
        { ParamIDs::inputTrim, 24.06f, 24.0f },
        { ParamIDs::echoFeedback, 35.04f, 35.0f },
        { ParamIDs::inputTrim, -3.46f, -3.5f },
        { ParamIDs::spaceAPreDelay, 900.0f, 500.0f },
    };

    ProcessorHarness harness;
    for (const auto& c : cases)
    {
        harness.set (c.id, c.set);
        // The 1e-4 tolerance absorbs float error in tenth steps. Streaming the id names the
        // failing case.
        EXPECT_NEAR (harness.get (c.id), c.stored, 1.0e-4f) << c.id;
    }
}

TEST (ParameterSet, TextsFollowTheFrameworkDefaults)
{
    VelbrinLumbraProcessor processor;
    auto* trim = processor.parameters.getParameter (ParamIDs::inputTrim);
    // The text carries no unit; the unit is a separate label.
    EXPECT_EQ (trim->getText (trim->convertTo0to1 (-3.5f), 100), "-3.5");
    // The trailing " dB" does not stop the number from being read.
    EXPECT_NEAR (trim->convertFrom0to1 (trim->getValueForText ("12 dB")), 12.0f, 1.0e-4f);

    auto* lowMode = processor.parameters.getParameter (ParamIDs::lowMode);
    // The default index 0 shows as the first choice name.
    EXPECT_EQ (lowMode->getCurrentValueAsText(), "Warm");
    // A normalised value of 1 selects the last choice.
    EXPECT_EQ (lowMode->getText (1.0f, 100), "Air-Cut");

    auto* bypass = processor.parameters.getParameter (ParamIDs::bypass);
    EXPECT_EQ (bypass->getCurrentValueAsText(), "Off");
    // The boolean parser accepts "yes" as on.
    EXPECT_FLOAT_EQ (bypass->getValueForText ("yes"), 1.0f);
}
