// Ardour sessions saved with earlier releases (tests/fixtures/sessions), reopened with this build's
// bundles: a copy of each is loaded by one ardour7-lua run (tests/ardour/release-session.lua), which
// prints what Ardour reads from the plug-in, exports the session's first 2 s and reads the
// automated parameter once the transport stands at the end. Ardour keeps a plug-in's automation
// and settings by LV2 port index and by place in the VST3 parameter list, so a port or parameter
// that moves hands them to another control: here the levels and the readings move with it.

#include "tests/ardour/ArdourHeadless.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
struct ReleaseSession
{
    const char* release;
    const char* format;
};

std::ostream& operator<< (std::ostream& out, const ReleaseSession& session)
{
    return out << session.release << " " << session.format;
}

// One row per saved session: a release's LV2 and VST3 sessions, reopened by every later build.
const ReleaseSession releaseSessions[] = {
    { "1.0.0", "lv2" },
    { "1.0.0", "vst3" },
};

// "param N LABEL = VALUE" lines by "N LABEL"; "at-end LABEL = VALUE" by LABEL.
std::map<juce::String, double> valuesOf (const juce::StringArray& lines, const juce::String& kind)
{
    std::map<juce::String, double> values;
    for (const auto& line : lines)
        if (line.startsWith (kind + " ") && line.contains (" = "))
            values[line.fromFirstOccurrenceOf (" ", false, false).upToLastOccurrenceOf (" = ", false, false)] =
                line.fromLastOccurrenceOf (" = ", false, false).getDoubleValue();
    return values;
}

juce::StringArray linesStarting (const juce::StringArray& lines, const juce::String& kind)
{
    juce::StringArray found;
    for (const auto& line : lines)
        if (line.startsWith (kind + " "))
            found.add (line);
    return found;
}

// RMS in dBFS of each 100 ms (at 48 kHz) of each channel, under -80 read as -80, as levels.txt has them.
std::vector<std::vector<double>> levelsOf (const juce::AudioBuffer<float>& audio)
{
    std::vector<std::vector<double>> rows;
    constexpr int window = 4800;
    for (int start = 0; start + window <= audio.getNumSamples(); start += window)
    {
        auto& row = rows.emplace_back();
        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            row.push_back (juce::jmax (-80.0, static_cast<double> (juce::Decibels::gainToDecibels (audio.getRMSLevel (channel, start, window), -200.0f))));
    }
    return rows;
}

std::vector<std::vector<double>> levelsOf (const juce::File& levelsFile)
{
    std::vector<std::vector<double>> rows;
    for (const auto& line : juce::StringArray::fromLines (levelsFile.loadFileAsString()))
    {
        if (line.startsWith ("#") || line.trim().isEmpty())
            continue;
        auto words = juce::StringArray::fromTokens (line, " ", "");
        words.remove (0); // the window's start in ms
        auto& row = rows.emplace_back();
        for (const auto& word : words)
            row.push_back (word.getDoubleValue());
    }
    return rows;
}

class ArdourReleaseSessions : public ::testing::TestWithParam<ReleaseSession>
{
protected:
    void SetUp() override
    {
        work = std::make_unique<juce::TemporaryFile> ("ardour-release-session");
        ASSERT_TRUE (folder().createDirectory()) << folder().getFullPathName();
    }

    void TearDown() override { folder().deleteRecursively(); }

    juce::File folder() const { return work->getFile(); }
    juce::File fixture() const
    {
        return juce::File (lumbra::buildPaths::sessionFixturesDir).getChildFile (GetParam().release).getChildFile (GetParam().format);
    }
    bool isVst3() const { return juce::String (GetParam().format) == "vst3"; }

    std::unique_ptr<juce::TemporaryFile> work;
};
} // namespace

TEST_P (ArdourReleaseSessions, ReopenWithTheAutomationSettingsAndSoundOfTheirRelease)
{
    // A missing Ardour fails here: a skip would pass without checking anything.
    ASSERT_TRUE (juce::File (ardourHeadless::luaHost).existsAsFile())
        << ardourHeadless::luaHost << " is missing: scripts/install-deps.sh installs it (package ardour)";
    ASSERT_TRUE (fixture().getChildFile ("session").isDirectory()) << fixture().getFullPathName();

    // A copy: Ardour writes into a session it opens.
    const auto session = folder().getChildFile ("session"), exports = folder().getChildFile ("export");
    ASSERT_TRUE (fixture().getChildFile ("session").copyDirectoryTo (session));
    ASSERT_TRUE (exports.createDirectory());
    const auto home = folder().getChildFile ("home");

    const auto vst3 = juce::File (lumbra::buildPaths::vst3Bundle), lv2 = juce::File (lumbra::buildPaths::lv2Bundle);
    if (isVst3())
    {
        // Ardour loads a VST3 module only once its scanner has described it in Ardour's cache.
        ASSERT_TRUE (juce::File (ardourHeadless::vst3Scanner).existsAsFile()) << ardourHeadless::vst3Scanner << " is missing";
        const auto scan = ardourHeadless::run (home, { "LD_LIBRARY_PATH=/usr/lib/ardour7" },
                                               { ardourHeadless::vst3Scanner, "-f", "-q", vst3.getFullPathName() });
        ASSERT_EQ (scan.exitCode, 0) << scan.output;
    }
    const auto reopened = ardourHeadless::run (home,
                                               { "LV2_PATH=" + lv2.getParentDirectory().getFullPathName(),
                                                 "VST3_PATH=" + vst3.getParentDirectory().getFullPathName() },
                                               { ardourHeadless::luaHost, lumbra::buildPaths::ardourReleaseScript, "reopen",
                                                 GetParam().format, session.getFullPathName(), exports.getFullPathName() });

    // The session loads and plays through without a word of trouble from Ardour.
    ASSERT_EQ (reopened.exitCode, 0) << reopened.output;
    ASSERT_TRUE (reopened.output.contains ("\ndone")) << reopened.output;
    const auto lines = juce::StringArray::fromLines (reopened.output);
    for (const auto& line : lines)
    {
        EXPECT_FALSE (line.containsIgnoreCase ("error")) << line;
        if (line.startsWith ("[WARNING]"))
        {
            EXPECT_TRUE (line.containsIgnoreCase ("audition")) << line; // no MIDI synth for auditioning: not ours
        }
    }

    // This build's module, not another copy on the machine.
    if (isVst3())
    {
        const auto module = linesStarting (lines, "module")[0].fromFirstOccurrenceOf (" ", false, false);
        EXPECT_TRUE (module.startsWith (vst3.getFullPathName() + "/Contents/")) << module;
    }

    const auto expected = juce::StringArray::fromLines (fixture().getChildFile ("reopen.txt").loadFileAsString());

    // Every parameter of the release keeps Ardour's number, its name and its saved value (an
    // automated one reads wherever the running engine's first cycles left it: checked below).
    const auto was = valuesOf (expected, "param"), now = valuesOf (lines, "param");
    const auto endWas = valuesOf (expected, "at-end");
    ASSERT_FALSE (was.empty());
    ASSERT_FALSE (endWas.empty());
    for (const auto& [numberAndName, value] : was)
    {
        const auto found = now.find (numberAndName);
        if (found == now.end())
        {
            ADD_FAILURE() << "Ardour's parameter \"" << numberAndName << "\" of " << GetParam() << " is gone or renumbered:\n"
                          << linesStarting (lines, "param").joinIntoString ("\n");
        }
        else if (endWas.count (numberAndName.fromFirstOccurrenceOf (" ", false, false)) == 0)
        {
            EXPECT_NEAR (found->second, value, 1.0e-5) << numberAndName;
        }
    }

    // The automation is on the same parameter, in the same state, with the same points; it drives
    // that parameter to its value at the end.
    EXPECT_EQ (linesStarting (lines, "automated").joinIntoString ("\n"), linesStarting (expected, "automated").joinIntoString ("\n"));
    const auto endNow = valuesOf (lines, "at-end");
    for (const auto& [name, value] : endWas)
    {
        if (endNow.count (name) == 0)
        {
            ADD_FAILURE() << name << " is no longer automated:\n" << linesStarting (lines, "automated").joinIntoString ("\n");
        }
        else
        {
            EXPECT_NEAR (endNow.at (name), value, 1.0e-4) << name << " at the end";
        }
    }

    // Its export sounds as the release's did, 100 ms by 100 ms.
    const auto levelsWas = levelsOf (fixture().getChildFile ("levels.txt"));
    const auto levelsNow = levelsOf (ardourHeadless::readWavFile (exports.getChildFile ("reopened.wav")));
    ASSERT_EQ (levelsNow.size(), levelsWas.size()) << "windows of 100 ms in the export";
    for (size_t window = 0; window < levelsWas.size(); ++window)
    {
        ASSERT_EQ (levelsNow[window].size(), levelsWas[window].size()) << "channels";
        for (size_t channel = 0; channel < levelsWas[window].size(); ++channel)
            EXPECT_NEAR (levelsNow[window][channel], levelsWas[window][channel], 0.5)
                << "channel " << channel << " from " << window * 100 << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P (Sessions, ArdourReleaseSessions, ::testing::ValuesIn (releaseSessions),
                          [] (const ::testing::TestParamInfo<ReleaseSession>& info) {
                              return juce::String (info.param.release).replaceCharacter ('.', '_').toStdString() + "_" + info.param.format;
                          });
