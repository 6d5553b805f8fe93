/*
 * Checks the processor's fixed shell, as a host would query it: which bus layouts it accepts, its
 * name, tail, MIDI and latency answers, its bus names and default states, its single program that
 * cannot be renamed, the tempo and meter values it starts with, and the editor it creates. Each
 * test builds its own processor, so no test depends on state left by another.
 */
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

// Buses are listed in the order the processor declares them (main input, side-chain, one output),
// as the bus names checked below confirm. The side-chain defaults to disabled, so most cases need
// to give only the main pair.
juce::AudioProcessor::BusesLayout layoutOf (const Set& input, const Set& output, const Set& sideChain = Set::disabled())
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.inputBuses.add (sideChain);
    layout.outputBuses.add (output);
    return layout;
}
} // namespace

TEST (ProcessorShell, AcceptsStereoOrMonoIntoStereoOnly)
{
    // A case without a side-chain falls back to disabled. The table admits only a stereo output,
    // fed by mono or stereo. A mono or stereo side-chain keeps a good layout, and a 5.1 one turns
    // it down.
    struct Case { Set input, output; bool accepted; const char* what; Set sideChain = Set::disabled(); };
    const Case cases[] = {
        { Set::stereo(), Set::stereo(), true, "stereo in, stereo out" },
        { Set::mono(), Set::stereo(), true, "mono in, stereo out" },
        { Set::stereo(), Set::mono(), false, "stereo in, mono out" },
        { Set::mono(), Set::mono(), false, "mono in, mono out" },
        { Set::disabled(), Set::stereo(), false, "disabled input" },
        { Set::stereo(), Set::disabled(), false, "disabled output" },
        { Set::create5point1(), Set::stereo(), false, "5.1 in" },
        { Set::stereo(), Set::create5point1(), false, "5.1 out" },
        { Set::quadraphonic(), Set::quadraphonic(), false, "quad both sides" },
        { Set::stereo(), Set::stereo(), true, "stereo side-chain", Set::stereo() },
        { Set::mono(), Set::stereo(), true, "mono side-chain behind a mono input", Set::mono() },
        { Set::stereo(), Set::stereo(), false, "5.1 side-chain", Set::create5point1() },
    };

    // One processor answers every case, because the call only asks about a layout and does not
    // apply it.
    VelbrinLumbraProcessor processor;
    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layoutOf (c.input, c.output, c.sideChain)), c.accepted) << c.what;
}

TEST (ProcessorShell, ReportsItsIdentityAndCapabilities)
{
    VelbrinLumbraProcessor processor;
    EXPECT_EQ (processor.getName(), "VelbriLabs Lumbra");
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 0.05); // every return off: the shelves' settling
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getLatencySamples(), 0);
    // No parameter is named to the host as the bypass, although a bypass parameter exists
    // (ParamIDs::bypass is set in the preset tests).
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
    EXPECT_EQ (processor.getBusCount (true), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (true, 1)->getName(), "Sidechain"); // the compressor's external key
    // The side-chain bus exists but is off by default, so a host's default layout uses only the
    // main input.
    EXPECT_FALSE (processor.getBus (true, 1)->isEnabledByDefault());
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
}

TEST (ProcessorShell, HasOneProgramNamedDefaultThatNothingChanges)
{
    VelbrinLumbraProcessor processor;
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // Both calls are made only to show that they change nothing. The count stays one and the name
    // stays "Default".
    processor.setCurrentProgram (0);
    processor.changeProgramName (0, "Mine");
    EXPECT_EQ (processor.getProgramName (0), "Default");
}

TEST (ProcessorShell, StartsWithTempoAndMeterDefaults)
{
    VelbrinLumbraProcessor processor;
    EXPECT_FLOAT_EQ (processor.manualBpm.load(), 120.0f);
    EXPECT_TRUE (processor.hostSyncEnabled.load());
    // Both meters start at the same -100 dB before any audio has been processed.
    EXPECT_FLOAT_EQ (processor.inputLevelDb.load(), -100.0f);
    EXPECT_FLOAT_EQ (processor.outputLevelDb.load(), -100.0f);
}

TEST (ProcessorShell, CreatesAnEditorOfTheDefaultSize)
{
    VelbrinLumbraProcessor processor;
    // createEditor returns a raw pointer. The unique_ptr takes ownership and deletes the editor
    // when the test ends.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1180);
    EXPECT_EQ (editor->getHeight(), 634); // 560 in 1.0.0, and the lower row of the controls added since
    EXPECT_TRUE (editor->isResizable());
}
