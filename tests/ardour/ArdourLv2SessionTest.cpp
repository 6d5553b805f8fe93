// The LV2 plug-in in Ardour 7 (Debian's `ardour`), driven headless through ardour7-lua and control
// ports only: inserted on a track, set, exported, saved, reopened and exported again (each Ardour
// run as tests/ardour/ArdourHeadless.h sets it up).

#include "tests/ardour/ArdourHeadless.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/Lv2State.h"

#include <gtest/gtest.h>

namespace
{
constexpr auto ardourLua = ardourHeadless::luaHost;
using ArdourRun = ardourHeadless::Run;
using ardourHeadless::readWavFile;

class ArdourLv2Session : public ::testing::Test
{
protected:
    // A failure here is recorded by each test's SetUp, not asserted: GoogleTest marks every test of a
    // suite whose SetUpTestSuite fails as skipped, and CTest counts a skip as a pass, so a machine
    // without Ardour would pass these tests without running them.
    static void SetUpTestSuite()
    {
        if (! juce::File (ardourLua).existsAsFile())
        {
            setUpProblem = juce::String (ardourLua) + " is missing: scripts/install-deps.sh installs it (package ardour)";
            return;
        }

        work = std::make_unique<juce::TemporaryFile> ("ardour-lv2");
        if (! folder().createDirectory())
        {
            setUpProblem = "cannot create " + folder().getFullPathName();
            return;
        }
        created = runArdour ("create");
        reopened = runArdour ("reopen");
    }

    void SetUp() override
    {
        ASSERT_TRUE (setUpProblem.isEmpty()) << setUpProblem;
    }

    static void TearDownTestSuite()
    {
        if (work != nullptr)
            folder().deleteRecursively();
        work.reset();
    }

    static juce::File folder() { return work->getFile(); }
    static juce::File session() { return folder().getChildFile ("session"); }
    static juce::File exports() { return folder().getChildFile ("export"); }

    static ArdourRun runArdour (const juce::String& mode)
    {
        exports().createDirectory();
        return ardourHeadless::run (folder().getChildFile ("home"),
                                    { "LV2_PATH=" + juce::File (lumbra::buildPaths::lv2Bundle).getParentDirectory().getFullPathName() },
                                    { ardourLua, lumbra::buildPaths::ardourScript, mode, session().getFullPathName(),
                                      exports().getFullPathName() });
    }

    static float paramLine (const ArdourRun& run, const juce::String& name)
    {
        for (const auto& line : juce::StringArray::fromLines (run.output))
            if (line.startsWith ("param " + name + " "))
                return line.fromLastOccurrenceOf (" ", false, false).getFloatValue();
        return std::numeric_limits<float>::quiet_NaN();
    }

    static double rmsDb (const juce::String& name)
    {
        const auto audio = readWavFile (exports().getChildFile (name + ".wav"));
        if (audio.getNumSamples() == 0)
            return -400.0;
        // Past the first tenth of a second, where the echo and the spaces have filled in.
        const auto start = audio.getNumSamples() / 10;
        return juce::Decibels::gainToDecibels (audio.getRMSLevel (0, start, audio.getNumSamples() - start));
    }

    static inline std::unique_ptr<juce::TemporaryFile> work;
    static inline ArdourRun created, reopened;
    static inline juce::String setUpProblem;
};
} // namespace

TEST_F (ArdourLv2Session, SetsEveryParameterThroughItsControlPort)
{
    ASSERT_EQ (created.exitCode, 0) << created.output;
    EXPECT_TRUE (created.output.contains ("exported created")) << created.output;
    EXPECT_EQ (paramLine (created, "Output"), -12.0f);
    EXPECT_EQ (paramLine (created, "Space B"), 42.0f);
    EXPECT_EQ (paramLine (created, "Echo Division"), 2.0f);
    EXPECT_EQ (paramLine (created, "Low Enabled"), 0.0f);
}

// Ardour keeps the ports' values in its session file and the plug-in's document in the LV2 state
// folder: both hold the settings made through the ports.
TEST_F (ArdourLv2Session, TheSavedSessionHoldsThePortsAndThePluginState)
{
    ASSERT_EQ (created.exitCode, 0) << created.output;
    const auto sessionFile = session().getChildFile ("lumbra.ardour").loadFileAsString();
    EXPECT_TRUE (sessionFile.contains ("<Port symbol=\"outputTrim\" value=\"-12\"/>")) << sessionFile.substring (0, 400);
    EXPECT_TRUE (sessionFile.contains ("<Port symbol=\"spaceBMix\" value=\"42\"/>"));

    const auto states = session().getChildFile ("plugins").findChildFiles (juce::File::findFiles, true, "state.ttl");
    ASSERT_FALSE (states.isEmpty()) << "no LV2 state in the session";
    const auto document = lv2State::ownDocumentOf (lv2State::hostedFrom (states.getLast().loadFileAsString()));
    ASSERT_NE (document, nullptr) << states.getLast().loadFileAsString();
    EXPECT_EQ (document->getChildByAttribute ("id", "outputTrim")->getDoubleAttribute ("value"), -12.0);
    EXPECT_EQ (document->getChildByAttribute ("id", "spaceBMix")->getDoubleAttribute ("value"), 42.0);
    EXPECT_EQ (document->getChildByAttribute ("id", "echoDivision")->getDoubleAttribute ("value"), 2.0);
    EXPECT_EQ (document->getChildByAttribute ("id", "lowEnabled")->getDoubleAttribute ("value"), 0.0);
    EXPECT_EQ (document->getStringAttribute ("manualBpm"), "120.0");
}

TEST_F (ArdourLv2Session, AReopenedSessionRestoresAndStillResponds)
{
    ASSERT_EQ (reopened.exitCode, 0) << reopened.output;
    EXPECT_EQ (paramLine (reopened, "Output"), -12.0f);
    EXPECT_EQ (paramLine (reopened, "Space B"), 42.0f);
    EXPECT_EQ (paramLine (reopened, "Echo Division"), 2.0f);
    EXPECT_EQ (paramLine (reopened, "Low Enabled"), 0.0f);

    // The same settings sound the same after reopening; the output trim set back to 0 dB is 12 dB louder.
    const auto before = rmsDb ("created"), after = rmsDb ("reopened"), louder = rmsDb ("louder");
    EXPECT_GT (before, -60.0) << "the export is silent";
    EXPECT_NEAR (after, before, 0.2);
    EXPECT_NEAR (louder - after, 12.0, 0.2);
}
