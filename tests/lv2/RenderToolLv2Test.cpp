// The command-line host driving the .lv2 bundle: every command works through either format (its
// errors, through either, are in RenderTool.BadArgumentsGiveOneLineAndAFailingExitCode).

#include "tests/support/FormatHosts.h"
#include "tests/support/RenderTool.h"

namespace
{
class RenderToolLv2 : public ::testing::Test
{
protected:
    // Each test gets its own fixture, so these temporary files are fresh per test and are removed
    // when the fixture is destroyed; `state` is reused by both formats in one test.
    juce::TemporaryFile input { ".wav" }, viaLv2 { ".wav" }, viaVst3 { ".wav" }, state { ".state" };
    const juce::String lv2 = builtLv2Bundle().getFullPathName();
    const juce::String vst3 = builtVst3Bundle().getFullPathName();

    void SetUp() override
    {
        // One second of mono noise is the input for every render; a fatal failure here skips the
        // test body, so no test runs against a missing input file.
        ASSERT_EQ (runRenderTool ({ "generate", "--out", input.getFile().getFullPathName(), "--seconds", "1", "--mono" })
                       .exitCode,
                   0);
    }
};
} // namespace

TEST_F (RenderToolLv2, InfoDescribesTheLv2Plugin)
{
    // Only substrings are checked, so extra lines in the tool's output do not fail the test; the
    // last check expects the parameter table to list the Space A Type row.
    const auto run = runRenderTool ({ "info", "--plugin", lv2 });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("name: VelbriLabs Lumbra")) << run.output;
    EXPECT_TRUE (run.output.contains ("format: LV2")) << run.output;
    EXPECT_TRUE (run.output.contains ("latency: 0 samples")) << run.output;
    EXPECT_TRUE (run.output.contains ("| Space A Type |")) << run.output;
}

// The same command through both bundles writes the same file (a mono source, by name and index).
TEST_F (RenderToolLv2, RendersTheSameFileAsTheVst3Module)
{
    // The same arguments go through each bundle, setting one parameter by display name (Space A)
    // and the rest by ID, so either lookup must work in both formats.
    for (const auto& [bundle, output] : { std::pair { lv2, viaLv2.getFile() }, { vst3, viaVst3.getFile() } })
    {
        const auto run = runRenderTool ({ "render", "--plugin", bundle, "--in", input.getFile().getFullPathName(), "--out",
                                          output.getFullPathName(), "--set", "Space A=40", "--set", "spaceAType=Hall",
                                          "--set", "echoMix=25", "--set", "echoDivision=1", "--set", "lowEnabled=off",
                                          "--block", "128" });
        ASSERT_EQ (run.exitCode, 0) << run.output;
    }

    const auto a = readWavFile (viaLv2.getFile());
    const auto b = readWavFile (viaVst3.getFile());
    ASSERT_EQ (a.getNumChannels(), 2);
    ASSERT_EQ (a.getNumSamples(), b.getNumSamples());
    // Samples must match exactly, not within a tolerance: any difference in parameter mapping or
    // block handling between the formats shows up here.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (channel, i), b.getSample (channel, i)) << channel << ", " << i;
    // Channel 1 is the right output; the input is mono, so a level above 0.1 there shows the
    // source was spread to both channels.
    EXPECT_GT (a.getMagnitude (1, 0, a.getNumSamples()), 0.1f) << "the mono source reaches both outputs";
}

// A state saved by the tool through either format restores in a host of that format.
TEST_F (RenderToolLv2, SavesAndRestoresTheStateThroughEitherFormat)
{
    for (const auto& bundle : { builtLv2Bundle(), builtVst3Bundle() })
    {
        SCOPED_TRACE (bundle.getFileName());
        // The tool writes the state through the bundle's own format, and the same-format instance
        // below must read it back.
        ASSERT_EQ (runRenderTool ({ "save-state", "--plugin", bundle.getFullPathName(), "--out", state.getFile().getFullPathName(),
                                    "--set", "echoDivision=Quarter", "--set", "outputTrim=-12.5" })
                       .exitCode,
                   0);

        juce::String error;
        auto instance = loadPlugin (bundle, 44100.0, 512, error);
        ASSERT_NE (instance, nullptr) << error;
        juce::MemoryBlock saved;
        ASSERT_TRUE (state.getFile().loadFileAsData (saved));
        instance->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

        // Parameters are read by index, so the texts must match the values passed to save-state:
        // Quarter, and a trim of -12.5.
        EXPECT_EQ (instance->getParameters()[22]->getCurrentValueAsText(), "Quarter");
        EXPECT_FLOAT_EQ (instance->getParameters()[26]->getCurrentValueAsText().getFloatValue(), -12.5f);
    }
}
