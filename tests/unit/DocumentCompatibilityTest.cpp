// Presets and saved states of release 1.0.0 keep loading in every later version: a parameter the
// document has no value for takes its default, a value for an identifier this version does not
// know is skipped, and a malformed value is refused (presets) or limited (states) as it always was.

#include "tests/support/BuildPaths.h"
#include "plugin/presets/PresetDocument.h"
#include "plugin/presets/VstPresetFile.h"
#include "plugin/state/StateDocument.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace
{
const juce::File releaseFolder = juce::File (lumbra::buildPaths::savedProjectsDir).getChildFile ("1.0.0");

// The plug-in's own document inside a 1.0.0 .vstpreset.
std::unique_ptr<juce::XmlElement> presetDocument()
{
    juce::MemoryBlock file;
    EXPECT_TRUE (releaseFolder.getChildFile ("everything.vstpreset").loadFileAsData (file));
    juce::String error;
    const auto state = vstpreset::readComponentState (file.getData(), file.getSize(), error);
    EXPECT_TRUE (state.has_value()) << error;
    return state.has_value() ? readStateDocument (state->getData(), static_cast<int> (state->getSize())) : nullptr;
}

// The plug-in's own document inside a 1.0.0 project, as JUCE's VST3 hosting kept it: the component
// state, in Base64, inside JUCE's own binary XML.
std::unique_ptr<juce::XmlElement> stateDocument()
{
    juce::MemoryBlock file;
    EXPECT_TRUE (releaseFolder.getChildFile ("everything.vst3.state").loadFileAsData (file));
    const auto hosted = juce::AudioProcessor::getXmlFromBinary (file.getData(), static_cast<int> (file.getSize()));
    EXPECT_NE (hosted, nullptr);
    juce::MemoryBlock component;
    if (hosted == nullptr || ! component.fromBase64Encoding (hosted->getChildElementAllSubText ("IComponent", {})))
        return nullptr;
    return readStateDocument (component.getData(), static_cast<int> (component.getSize()));
}

std::map<juce::String, float> valuesIn (const juce::XmlElement& document)
{
    std::map<juce::String, float> values;
    for (const auto* param : document.getChildWithTagNameIterator ("PARAM"))
        values[param->getStringAttribute ("id")] = static_cast<float> (param->getDoubleAttribute ("value"));
    return values;
}

juce::XmlElement* paramOf (juce::XmlElement& document, const juce::String& id)
{
    return document.getChildByAttribute ("id", id);
}

float defaultOf (VelbrinLumbraProcessor& processor, const juce::String& id)
{
    const auto* parameter = processor.parameters.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getDefaultValue());
}

void applyDocument (VelbrinLumbraProcessor& processor, const juce::XmlElement& document)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (document, block);
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

// How a later version's document differs from the release's, and what loading it must give.
struct Change
{
    const char* what;
    std::function<void (juce::XmlElement&)> apply;
    const char* id; // the parameter whose expected value changes, or none
    bool toDefault;
};

const Change changes[] = {
    { "a value removed", [] (auto& d) { d.removeChildElement (paramOf (d, "compAmount"), true); }, "compAmount", true },
    { "an unknown identifier added", [] (auto& d) { d.createNewChildElement ("PARAM")->setAttribute ("id", "tapeWarmth");
                                                     paramOf (d, "tapeWarmth")->setAttribute ("value", 3.0); }, nullptr, false },
    { "a renamed identifier", [] (auto& d) { paramOf (d, "lowGain")->setAttribute ("id", "lowGainDb"); }, "lowGain", true },
};
} // namespace

TEST (DocumentCompatibility, A100PresetWithAValueMissingOrAnUnknownOneLoadsWhatThisVersionKnows)
{
    const auto original = presetDocument();
    ASSERT_NE (original, nullptr);
    const auto saved = valuesIn (*original);

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.what);
        auto document = *original;
        change.apply (document);
        document.setAttribute ("presetVersion", 2); // a newer version's preset loads what this one knows

        ProcessorHarness harness;
        juce::String error;
        const auto setting = presetFromDocument (document, harness.processor->parameters, error);
        ASSERT_TRUE (setting.has_value()) << error;

        for (const auto& [id, value] : setting->values)
        {
            // A parameter added after the release is not in its document: it takes its default.
            const auto takesDefault = (change.id != nullptr && id == change.id && change.toDefault) || saved.count (id) == 0;
            const auto expected = takesDefault ? defaultOf (*harness.processor, id) : saved.at (id);
            EXPECT_EQ (value, expected) << id;
        }
    }
}

TEST (DocumentCompatibility, A100PresetWithAMalformedValueOrFormatIsRefused)
{
    const auto original = presetDocument();
    ASSERT_NE (original, nullptr);

    const std::pair<const char*, std::function<void (juce::XmlElement&)>> damages[] = {
        { "a value not a number", [] (auto& d) { paramOf (d, "compAmount")->setAttribute ("value", "loud"); } },
        { "a value out of range", [] (auto& d) { paramOf (d, "inputTrim")->setAttribute ("value", 40.0); } },
        { "no format number", [] (auto& d) { d.setAttribute ("presetVersion", "one"); } },
        { "no known value", [] (auto& d) { d.deleteAllChildElements(); } },
    };

    for (const auto& [what, damage] : damages)
    {
        SCOPED_TRACE (what);
        auto document = *original;
        damage (document);
        ProcessorHarness harness;
        juce::String error;
        EXPECT_FALSE (presetFromDocument (document, harness.processor->parameters, error).has_value());
        EXPECT_TRUE (error.isNotEmpty());
    }
}

// Restored into an instance whose every value was moved first, so a parameter the project lacks
// shows its default rather than what the instance had.
TEST (DocumentCompatibility, A100ProjectWithAValueMissingOrAnUnknownOneRestoresWhatThisVersionKnows)
{
    const auto original = stateDocument();
    ASSERT_NE (original, nullptr);
    const auto saved = valuesIn (*original);

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.what);
        auto document = *original;
        change.apply (document);

        ProcessorHarness harness;
        harness.set ("compAmount", 90.0f);
        harness.set ("lowGain", -11.0f);
        applyDocument (*harness.processor, document);

        for (const auto& [id, value] : saved)
        {
            const auto expected = change.id != nullptr && id == change.id && change.toDefault ? defaultOf (*harness.processor, id) : value;
            EXPECT_NEAR (harness.get (id), expected, 1.0e-4f) << id;
        }
        EXPECT_FLOAT_EQ (harness.processor->manualBpm.load(), 97.3f);
    }
}

TEST (DocumentCompatibility, A100ProjectWithMalformedValuesLimitsThemAsBefore)
{
    const auto original = stateDocument();
    ASSERT_NE (original, nullptr);

    auto document = *original;
    paramOf (document, "compAmount")->setAttribute ("value", "nan");
    paramOf (document, "inputTrim")->setAttribute ("value", 40.0);

    ProcessorHarness harness;
    harness.set ("compAmount", 90.0f);
    applyDocument (*harness.processor, document);
    EXPECT_EQ (harness.get ("compAmount"), defaultOf (*harness.processor, "compAmount"));
    EXPECT_EQ (harness.get ("inputTrim"), harness.processor->parameters.getParameter ("inputTrim")->getNormalisableRange().end);
}
