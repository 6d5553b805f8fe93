/*
 * Checks the state the built VST3 module hands a host: the plug-in's own XML document first,
 * JUCE's wrapper data after it, and that parameters, a tapped tempo and sync off survive into
 * another instance. A reference processor built in this process moves its first 28 parameters and
 * taps a tempo, and its state block is then spliced into the module's state with
 * hostedState::withOwnBlock, as a host carrying a project would. Unreadable blocks from the shared
 * table must leave the module's block as it was, and the command-line host's save-state,
 * load-state and render must keep every setting and the tempo.
 */
#include "plugin/PluginProcessor.h"
#include "tests/support/HostedState.h"
#include "tests/support/RenderTool.h"
#include "tests/support/UnreadableStates.h"
#include "tests/support/Vst3Fixture.h"

#include <cstring>

namespace
{
// Every parameter away from its default, in natural units, in the host's order.
const float movedValues[28] = { 3.5f, -4.2f, 2.0f, 0.0f, 7.1f, 1.0f, 0.0f, 42.3f, 2.0f, 1.0f,
                                0.0f, 12.5f, 2.0f, 123.4f, 1.0f, 0.0f, 66.6f, 1.0f, 321.0f, 1.0f,
                                0.0f, 55.5f, 2.0f, 77.7f, 0.0f, 43.2f, -33.3f, 1.0f };

// The processor's parameter at that index in its ranged form, needed to turn natural units into
// normalised values.
juce::RangedAudioParameter& ownParameter (VelbrinLumbraProcessor& processor, int index)
{
    return *dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
}

void tap473MsApartAndUnsync (VelbrinLumbraProcessor& processor)
{
    // A fake clock: the lambda reads now by reference, so moving now between the two taps puts
    // them 473 ms apart, a tempo of 60000 / 473 ≈ 126.85 BPM.
    double now = 1.0e6;
    processor.tapClockMs = [&now] { return now; };
    processor.registerTap();
    now += 473.0;
    processor.registerTap();
    // Sync off, so the state keeps the tapped tempo rather than following the host's.
    processor.hostSyncEnabled = false;
}

juce::MemoryBlock ownStateOf (VelbrinLumbraProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Our processor, in this process, with every setting moved, sync off and a tapped tempo of
// 60000 / 473 BPM: its block is what the tests hand to the module inside a host's state.
juce::MemoryBlock movedOwnBlock()
{
    // Each of the 28 values is converted through its own parameter's range, e.g. 77.7 for
    // echoFeedback in its natural units.
    VelbrinLumbraProcessor processor;
    for (int i = 0; i < 28; ++i)
        ownParameter (processor, i).setValueNotifyingHost (ownParameter (processor, i).convertTo0to1 (movedValues[i]));
    tap473MsApartAndUnsync (processor);
    return ownStateOf (processor);
}

juce::MemoryBlock fileContents (const juce::File& file)
{
    juce::MemoryBlock contents;
    file.loadFileAsData (contents);
    return contents;
}

// Computed in double and narrowed to float, the same path savedTempo takes from the stored double,
// so the two can match bit for bit.
float tappedTempo() { return static_cast<float> (60000.0 / 473.0); }

float savedTempo (const juce::XmlElement& document)
{
    return static_cast<float> (document.getDoubleAttribute ("manualBpm"));
}

// Compares the bit patterns, so only an exact match passes.
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

juce::MemoryBlock stateOf (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    instance.getStateInformation (state);
    return state;
}

void restore (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state)
{
    instance.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

// NaN when the document has no entry for the ID, so any comparison with an expected number fails.
float savedValue (const juce::XmlElement& document, const juce::String& id)
{
    auto* child = document.getChildByAttribute ("id", id);
    return child != nullptr ? static_cast<float> (child->getDoubleAttribute ("value")) : NAN;
}
} // namespace

TEST_F (Vst3Fixture, StateHoldsOurDocumentFollowedByTheWrappersPrivateData)
{
    ASSERT_NE (plugin, nullptr);
    // The component chunk of the hosted state, and the length of the plug-in's own block at its
    // front.
    const auto component = hostedState::componentStateOf (stateOf (*plugin));
    const auto ownSize = hostedState::ownBlockSize (component);

    // More than 9 bytes and less than the whole chunk: a document is there and data follows it.
    ASSERT_GT (ownSize, 9u);
    EXPECT_LT (ownSize, component.getSize());
    // The block ends with a zero byte, the terminator of the text JUCE's binary XML holds.
    EXPECT_EQ (static_cast<const char*> (component.getData())[ownSize - 1], 0);
    // The chunk's last 15 bytes spell JUCEPrivateData, the marker closing the wrapper's data.
    EXPECT_TRUE (juce::String::fromUTF8 (static_cast<const char*> (component.getData()) + component.getSize() - 15, 15)
                 == "JUCEPrivateData");

    const auto document = hostedState::ownDocumentOf (stateOf (*plugin));
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "PARAMETERS");
    // A fresh instance's defaults: 120 BPM and sync on.
    EXPECT_EQ (document->getStringAttribute ("manualBpm"), "120.0");
    EXPECT_EQ (document->getStringAttribute ("hostSyncEnabled"), "1");
    EXPECT_EQ (document->getNumChildElements(), 33);
}

TEST_F (Vst3Fixture, ValuesSetByTheHostRoundTripIntoAnotherInstance)
{
    ASSERT_NE (plugin, nullptr);
    VelbrinLumbraProcessor reference;
    // Values are set through the module's host-facing parameters, converted with the reference
    // processor's ranges.
    for (int i = 0; i < 28; ++i)
        plugin->getParameters()[i]->setValueNotifyingHost (ownParameter (reference, i).convertTo0to1 (movedValues[i]));

    const auto state = stateOf (*plugin);
    const auto document = hostedState::ownDocumentOf (state);
    ASSERT_NE (document, nullptr);
    // The document holds natural units, so 77.7 comes back as sent rather than as a normalised
    // value.
    EXPECT_NEAR (savedValue (*document, "echoFeedback"), 77.7f, 1.0e-4f);
    EXPECT_NEAR (savedValue (*document, "outputTrim"), -33.3f, 1.0e-4f);
    // A choice is saved as its index.
    EXPECT_EQ (savedValue (*document, "echoDivision"), 2.0f);

    // A second instance at another rate and block size, so the restored values can't depend on
    // either.
    auto other = load (44100.0, 256);
    ASSERT_NE (other, nullptr);
    restore (*other, state);
    // Indices 0 to 28, which take in the host's bypass after the plug-in's own 28.
    for (int i = 0; i < 29; ++i)
        EXPECT_EQ (other->getParameters()[i]->getValue(), plugin->getParameters()[i]->getValue())
            << other->getParameters()[i]->getName (64);
}

TEST_F (Vst3Fixture, TempoSettingsSurviveTheModuleBitForBit)
{
    ASSERT_NE (plugin, nullptr);
    // The reference block replaces the plug-in's own block in the module's current state, keeping
    // the wrapper's data around it.
    restore (*plugin, hostedState::withOwnBlock (stateOf (*plugin), movedOwnBlock()));

    VelbrinLumbraProcessor reference;
    // A 1e-6 tolerance: the module must land on the normalised values the reference set.
    for (int i = 0; i < 28; ++i)
        EXPECT_NEAR (plugin->getParameters()[i]->getValue(), ownParameter (reference, i).convertTo0to1 (movedValues[i]),
                     1.0e-6f)
            << i;

    // A fresh instance restored from what the first one now saves, so the tempo passes through two
    // saves and one more restore.
    auto other = load (48000.0, 512);
    ASSERT_NE (other, nullptr);
    restore (*other, stateOf (*plugin));
    const auto document = hostedState::ownDocumentOf (stateOf (*other));
    ASSERT_NE (document, nullptr);
    // On failure the manualBpm text is printed to show which digits were lost.
    EXPECT_TRUE (sameBits (savedTempo (*document), tappedTempo())) << document->getStringAttribute ("manualBpm");
    EXPECT_EQ (document->getStringAttribute ("hostSyncEnabled"), "0");
    EXPECT_NEAR (savedValue (*document, "spaceBPreDelay"), 321.0f, 1.0e-4f);
}

// The in-process table of unreadable blocks, each carried inside the module's state as a host would.
TEST_F (Vst3Fixture, AnUnreadableDocumentInsideTheModulesStateChangesNothing)
{
    ASSERT_NE (plugin, nullptr);
    // Moved settings first, so a block that reset them to defaults would show.
    restore (*plugin, hostedState::withOwnBlock (stateOf (*plugin), movedOwnBlock()));
    const auto before = stateOf (*plugin);

    for (const auto& [name, block] : unreadableStates::cases())
    {
        SCOPED_TRACE (name);
        // Each case replaces only the own block inside the same saved state, so the document is
        // all that differs between runs.
        restore (*plugin, hostedState::withOwnBlock (before, block));
        EXPECT_EQ (hostedState::ownBlockOf (stateOf (*plugin)), hostedState::ownBlockOf (before));
    }
}

TEST (RenderToolState, SavedAndLoadedStatesKeepEverySettingAndTheTempo)
{
    juce::TemporaryFile firstState (".state"), secondState (".state"), input (".wav"), output (".wav");
    // echoDivision is given by its choice name and saved as its index, 2.
    auto run = runRenderTool ({ "save-state", "--out", firstState.getFile().getFullPathName(), "--set", "echoMix=50",
                                "--set", "echoDivision=Quarter", "--set", "outputTrim=-6.5" });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto saved = fileContents (firstState.getFile());
    auto document = hostedState::ownDocumentOf (saved);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (savedValue (*document, "echoMix"), 50.0f);
    EXPECT_EQ (savedValue (*document, "echoDivision"), 2.0f);
    EXPECT_EQ (savedValue (*document, "outputTrim"), -6.5f);
    // No tempo was set, so the default 120 is saved.
    EXPECT_EQ (document->getStringAttribute ("manualBpm"), "120.0");

    // The same settings with a tapped tempo and sync off, as a project would carry them.
    VelbrinLumbraProcessor carrier;
    // The tool's block is restored into a processor here and saved again after the taps: the same
    // settings, plus a tapped tempo and sync off.
    const auto own = hostedState::ownBlockOf (saved);
    carrier.setStateInformation (own.getData(), static_cast<int> (own.getSize()));
    tap473MsApartAndUnsync (carrier);
    // The new block goes back inside the tool's state and overwrites the first file.
    const auto carried = hostedState::withOwnBlock (saved, ownStateOf (carrier));
    ASSERT_TRUE (firstState.getFile().replaceWithData (carried.getData(), carried.getSize()));

    // A tenth of a second of silence at 48 kHz: the render only has to run, its sound is not
    // checked.
    juce::AudioBuffer<float> silence (2, 4800);
    silence.clear();
    ASSERT_TRUE (writeWavFile (input.getFile(), silence, 48000.0));
    // Loads the edited state, applies one --set and saves: the saved file must hold the loaded
    // settings and the new blend.
    run = runRenderTool ({ "render", "--in", input.getFile().getFullPathName(), "--out", output.getFile().getFullPathName(),
                           "--load-state", firstState.getFile().getFullPathName(), "--save-state",
                           secondState.getFile().getFullPathName(), "--set", "blend=40" });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    document = hostedState::ownDocumentOf (fileContents (secondState.getFile()));
    ASSERT_NE (document, nullptr);
    // Tempo and sync came only from the loaded file, so they passed through the tool's load and
    // save unchanged.
    EXPECT_TRUE (sameBits (savedTempo (*document), tappedTempo())) << document->getStringAttribute ("manualBpm");
    EXPECT_EQ (document->getStringAttribute ("hostSyncEnabled"), "0");
    EXPECT_EQ (savedValue (*document, "echoMix"), 50.0f);
    EXPECT_EQ (savedValue (*document, "echoDivision"), 2.0f);
    EXPECT_EQ (savedValue (*document, "outputTrim"), -6.5f);
    EXPECT_EQ (savedValue (*document, "blend"), 40.0f);
}
