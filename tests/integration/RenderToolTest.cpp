// The command-line host, run as a user runs it.

#include "tests/support/RenderTool.h"
#include "tests/support/Vst3Fixture.h"

namespace
{
// Each test gets fresh temp files and a half-second 44.1 kHz input written by the tool's generate
// command.
class RenderTool : public ::testing::Test
{
protected:
    // emptyBundle is turned into a directory in one test, so TearDown removes it recursively.
    juce::TemporaryFile input { ".wav" }, output { ".wav" }, state { ".state" }, emptyBundle { ".lv2" };

    void TearDown() override { emptyBundle.getFile().deleteRecursively(); }

    void SetUp() override
    {
        ASSERT_EQ (runRenderTool ({ "generate", "--out", input.getFile().getFullPathName(), "--seconds", "0.5",
                                    "--rate", "44100" })
                       .exitCode,
                   0);
    }
};
} // namespace

TEST_F (RenderTool, RendersAFileThroughTheModuleWithParametersInNaturalUnits)
{
    // inputTrim is given in dB and Low Enabled by its name with "off"; --block 100 makes the
    // module process 100 samples at a time.
    const auto run = runRenderTool ({ "render", "--in", input.getFile().getFullPathName(), "--out",
                                      output.getFile().getFullPathName(), "--set", "inputTrim=-6", "--set",
                                      "Low Enabled=off", "--block", "100" });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto dry = readWavFile (input.getFile());
    const auto wet = readWavFile (output.getFile());
    ASSERT_EQ (wet.getNumChannels(), 2);
    ASSERT_EQ (wet.getNumSamples(), dry.getNumSamples());

    // -6 dB after the 20 ms fade (882 samples at 44.1 kHz), within 24-bit rounding.
    const auto halfGain = juce::Decibels::decibelsToGain (-6.0f);
    // Starts at 882 = 0.02 s × 44100; every third sample of channel 1 must equal the dry one
    // scaled by about 0.501, the gain of -6 dB.
    for (int i = 882; i < wet.getNumSamples(); i += 3)
        ASSERT_NEAR (wet.getSample (1, i), halfGain * dry.getSample (1, i), 2.0e-4f) << i;
}

TEST_F (RenderTool, BadArgumentsGiveOneLineAndAFailingExitCode)
{
    const auto in = input.getFile().getFullPathName();
    const auto out = output.getFile().getFullPathName();
    // One case per way a run can go wrong: missing or non-audio input, unknown parameter,
    // out-of-range or unknown value, a --set without '=', a zero block, a non-numeric rate, no
    // --out, a missing plug-in or state file, an unknown command or option, and an empty plug-in
    // folder.
    const juce::StringArray cases[] = {
        { "render", "--in", "/no/such/file.wav", "--out", out },
        { "render", "--in", in, "--out", out, "--set", "noSuchParameter=1" },
        { "render", "--in", in, "--out", out, "--set", "inputTrim=99" },
        { "render", "--in", in, "--out", out, "--set", "lowMode=Sparkle" },
        { "render", "--in", in, "--out", out, "--set", "inputTrim" },
        { "render", "--in", in, "--out", out, "--block", "0" },
        { "render", "--in", in, "--out", out, "--rate", "fast" },
        { "render", "--in", in },
        { "render", "--in", in, "--out", out, "--plugin", "/no/such.vst3" },
        { "render", "--in", state.getFile().getFullPathName(), "--out", out },
        { "render", "--in", in, "--out", out, "--load-state", "/no/such.state" },
        { "frobnicate" },
        { "render", "--in", in, "--out", out, "--wat" },
        { "info", "--plugin", emptyBundle.getFile().getFullPathName() },
    };

    // Done before the cases run, so the ".state" file used as --in holds text and no audio.
    ASSERT_TRUE (state.getFile().replaceWithText ("not audio"));
    ASSERT_TRUE (emptyBundle.getFile().createDirectory()); // an .lv2 folder without a plug-in

    for (const auto& words : cases)
    {
        const auto run = runRenderTool (words);
        SCOPED_TRACE (words.joinIntoString (" "));
        // 2 for words the tool cannot parse, 1 for what fails once parsed: never success or a crash.
        EXPECT_TRUE (run.exitCode == 1 || run.exitCode == 2) << run.exitCode;
        // Only the prefix is checked, not the message after it.
        EXPECT_TRUE (run.output.startsWith ("lumbra-render: error: ")) << run.output;
        // Splitting the trimmed output into lines must give exactly one.
        EXPECT_EQ (juce::StringArray::fromLines (run.output.trim()).size(), 1) << run.output;
    }
}
