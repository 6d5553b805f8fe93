/*
 * Loads the built VST3 module through Vst3Fixture and checks what a host reads from it: its
 * description and latency, the tail length for the current settings, the parameter list, how typed
 * text becomes a value, bit-exact bypass, mono duplicated to both outputs, and unity pass-through
 * at default settings. The hostParameters table is compared row by row against getParameters(), so
 * its order must follow the host's list exactly. Each test uses the fixture's `plugin` instance,
 * or makes its own instances with `load`, and looks up parameters by their display name.
 */
#include "tests/support/ProcessorHarness.h"
#include "tests/support/ReleaseVersion.h"
#include "tests/support/Vst3Fixture.h"

#include <limits>

namespace
{
// One host-visible parameter: the name and label a host shows (an empty unit means no label), and
// the normalised default that both getDefaultValue() and a fresh instance's getValue() must match,
// shown as defaultText.
struct HostParameter
{
    const char* name;
    const char* unit;
    float normalisedDefault;
    const char* defaultText;
};

// What a host shows for a fresh instance: the 28 parameters, then the wrapper's own "Bypass".
const HostParameter hostParameters[] = {
    { "Input", "dB", 0.5f, "0.0" },
    { "Low", "dB", 0.5f, "0.0" },
    { "Low Character", "", 0.0f, "Warm" },
    { "Low Enabled", "", 1.0f, "On" },
    { "High", "dB", 0.5f, "0.0" },
    { "High Character", "", 0.0f, "Silk" },
    { "High Enabled", "", 1.0f, "On" },
    { "Dynamics", "%", 0.0f, "0.0" },
    { "Dynamics Character", "", 0.0f, "Glue" },
    { "Oversample", "", 0.0f, "Off" },
    { "Dynamics Enabled", "", 1.0f, "On" },
    { "Space A", "%", 0.0f, "0.0" },
    { "Space A Type", "", 0.0f, "Room" },
    { "Space A Pre-Delay", "ms", 0.0f, "0.0" },
    { "Space A Pre-Delay Sync", "", 0.0f, "Off" },
    { "Space A Enabled", "", 1.0f, "On" },
    { "Space B", "%", 0.0f, "0.0" },
    { "Space B Type", "", 0.0f, "Close" },
    { "Space B Pre-Delay", "ms", 0.0f, "0.0" },
    { "Space B Pre-Delay Sync", "", 0.0f, "Off" },
    { "Space B Enabled", "", 1.0f, "On" },
    { "Echo", "%", 0.0f, "0.0" },
    { "Echo Division", "", 0.0f, "Slap" },
    { "Echo Feedback", "%", 0.35f, "35.0" },
    { "Echo Enabled", "", 1.0f, "On" },
    { "Blend", "%", 1.0f, "100.0" },
    { "Output", "dB", 60.0f / 84.0f, "0.0" },
    { "Bypass", "", 0.0f, "Off" },
    // The host's own bypass, where 1.0.0 listed it, then what 1.1.0 added.
    { "Bypass", "", 0.0f, "Off" },
    { "Low Cut Enabled", "", 0.0f, "Off" },
    { "Low Cut", "Hz", 0.43067655f, "80" }, // log (80 / 20) / log (500 / 20)
    { "Low Cut Slope", "", 0.0f, "12 dB/oct" },
    { "Key", "", 0.0f, "Internal" },
    { "Key Filter", "", 0.0f, "Off" },
};
} // namespace

TEST_F (Vst3Fixture, DescribesItselfAsTheChannelStrip)
{
    ASSERT_NE (plugin, nullptr);
    const auto description = plugin->getPluginDescription();
    EXPECT_EQ (description.name, "VelbriLabs Lumbra");
    EXPECT_EQ (description.manufacturerName, "velbrilabs");
    EXPECT_EQ (description.version, releasedVersion());
    EXPECT_EQ (description.category, "Fx");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numOutputChannels, 2);
    EXPECT_EQ (plugin->getLatencySamples(), 0);
    // With every effect return off, only the shelves' settling time of 0.05 s remains as tail.
    EXPECT_NEAR (plugin->getTailLengthSeconds(), 0.05, 1.0e-9); // every return off: the shelves' settling
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_TRUE (plugin->hasEditor());
}

// The host reads the tail of the settings in force (in whole samples): the Vast space at 100 %
// rings 18.83 s (see TailLength), and an echo at full feedback never ends.
TEST_F (Vst3Fixture, ReportsTheTailOfTheSettingsInForce)
{
    ASSERT_NE (plugin, nullptr);
    // Type at 1.0 picks the last type, Vast; Space B at 1.0 is 100 %, which gives the 18.83 s
    // ring, checked to within 1 ms.
    parameterNamed (*plugin, "Space B Type")->setValueNotifyingHost (1.0f);
    parameterNamed (*plugin, "Space B")->setValueNotifyingHost (1.0f);
    EXPECT_NEAR (plugin->getTailLengthSeconds(), 18.8281, 1.0e-3);

    parameterNamed (*plugin, "Echo")->setValueNotifyingHost (0.5f);
    // Full feedback never decays, so the reported tail must be exactly infinity, not a large
    // finite number.
    parameterNamed (*plugin, "Echo Feedback")->setValueNotifyingHost (1.0f);
    EXPECT_EQ (plugin->getTailLengthSeconds(), std::numeric_limits<double>::infinity());
}

TEST_F (Vst3Fixture, ListsTheParametersWithTheHostBypassWhere100ListedIt)
{
    ASSERT_NE (plugin, nullptr);
    const auto& parameters = plugin->getParameters();
    // The table has 34 rows: 28 parameters, the wrapper's Bypass, then five more.
    ASSERT_EQ (parameters.size(), static_cast<int> (std::size (hostParameters)));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& expected = hostParameters[i];
        SCOPED_TRACE (expected.name);
        EXPECT_EQ (parameters[i]->getName (256), expected.name);
        EXPECT_EQ (parameters[i]->getLabel(), expected.unit);
        EXPECT_NEAR (parameters[i]->getDefaultValue(), expected.normalisedDefault, 1.0e-6f);
        // A fresh instance must already sit at its default; matching getDefaultValue() alone would
        // not show this.
        EXPECT_NEAR (parameters[i]->getValue(), expected.normalisedDefault, 1.0e-6f);
        EXPECT_EQ (parameters[i]->getCurrentValueAsText(), expected.defaultText);
    }

    // Indices 0 to 27 hold the strip's own parameters, so index 28 is the table's second "Bypass",
    // the one the wrapper adds.
    EXPECT_EQ (parameters[28], plugin->getBypassParameter());
}

TEST_F (Vst3Fixture, SnapsValuesToTheTenth)
{
    ASSERT_NE (plugin, nullptr);
    struct Case { const char* name; const char* typed; float normalised; const char* shown; };
    // Output spans -60 to +24 dB, so -60.04 snaps to -60.0, which is 0.0. Input spans -24 to +24
    // dB, so "12 dB" gives (12 + 24) / 48 = 0.75, and the unit text is accepted.
    const Case cases[] = {
        { "Output", "-60.04", 0.0f, "-60.0" },
        { "Input", "24.06", 1.0f, "24.0" },
        { "Echo Feedback", "35.04", 0.35f, "35.0" },
        { "Input", "12 dB", 36.0f / 48.0f, "12.0" },
    };

    for (const auto& c : cases)
    {
        auto* parameter = parameterNamed (*plugin, c.name);
        const auto value = parameter->getValueForText (c.typed);
        EXPECT_NEAR (value, c.normalised, 1.0e-6f) << c.typed;
        parameter->setValueNotifyingHost (value);
        EXPECT_EQ (parameter->getCurrentValueAsText(), c.shown);
    }

    auto* lowCharacter = parameterNamed (*plugin, "Low Character");
    // Halfway along the choice range, the shown text must be a choice name rather than a number.
    lowCharacter->setValueNotifyingHost (0.5f);
    EXPECT_EQ (lowCharacter->getCurrentValueAsText(), "Deep");
}

TEST_F (Vst3Fixture, BypassIsBitExactAndMonoIsDuplicated)
{
    ASSERT_NE (plugin, nullptr);
    // Input at +24 dB means any processing that leaked through would change the samples, so the
    // plain equality check below catches it.
    parameterNamed (*plugin, "Bypass")->setValueNotifyingHost (1.0f);
    parameterNamed (*plugin, "Input")->setValueNotifyingHost (1.0f);

    auto audio = signals::noise (4096, 21, 0.5f);
    const auto input = audio;
    process (*plugin, audio, 512);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            ASSERT_EQ (audio.getSample (channel, i), input.getSample (channel, i));

    // Channel 1 of the input is cleared, so any signal on output channel 1 must come from channel
    // 0 being duplicated sample for sample.
    auto mono = load (48000.0, 512, true);
    ASSERT_NE (mono, nullptr);
    auto monoAudio = signals::noise (4096, 23, 0.5f);
    monoAudio.clear (1, 0, 4096);
    process (*mono, monoAudio, 512);
    EXPECT_GT (monoAudio.getMagnitude (1, 2000, 2000), 0.1f);
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ (monoAudio.getSample (1, i), monoAudio.getSample (0, i));
}

TEST_F (Vst3Fixture, DefaultsPassTheSignalAfterTheFadeAtAnyBlockLength)
{
    // The block sizes go from 1 sample up to one block of 65536 samples within 70000. The checks
    // start at sample 882 (20 ms at 44.1 kHz), after the fade-in, and test every 7th sample.
    const auto input = signals::noise (70000, 25, 0.5f);
    for (const auto blockSize : { 1, 64, 65536 })
    {
        SCOPED_TRACE (blockSize);
        auto instance = load (44100.0, blockSize); // a host announces its largest block
        ASSERT_NE (instance, nullptr);
        auto audio = input;
        process (*instance, audio, blockSize);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 882; i < audio.getNumSamples(); i += 7)
                ASSERT_NEAR (audio.getSample (channel, i), input.getSample (channel, i), 1.0e-5f) << i;
    }
}
