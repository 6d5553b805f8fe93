// The built VST3 module's parameters against every earlier release's (tests/fixtures/sessions/
// <release>/vst3-parameters.txt, listed through JUCE's hosting from that release's module). Hosts
// keep a project's values and automation by VST3 parameter ID (Reaper, Bitwig, JUCE's hosting) or by
// place in the plug-in's list (Ardour's `parameter-N`): a release's parameter keeps both.

#include "tests/support/BuildPaths.h"
#include "tools/host/PluginLoader.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// One parameter as a list shows it: its place in the list and its display name.
struct Listed
{
    int index = -1;
    juce::String name;
};

// "index ID name" lines, by ID.
std::map<juce::String, Listed> parametersOfRelease (const juce::File& list)
{
    // Keyed by ID; a later line with the same ID replaces an earlier one.
    std::map<juce::String, Listed> parameters;
    for (const auto& line : juce::StringArray::fromLines (list.loadFileAsString()))
    {
        if (line.startsWith ("#") || line.trim().isEmpty())
            continue;
        // The second space-separated word is the ID: "3 lowGain Low Gain" gives ID "lowGain",
        // index 3 from getIntValue and name "Low Gain", everything after the second space.
        const auto id = line.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false);
        parameters[id] = { line.getIntValue(), line.fromFirstOccurrenceOf (" ", false, false).fromFirstOccurrenceOf (" ", false, false) };
    }
    return parameters;
}

class Vst3ParametersOfReleases : public ::testing::Test
{
protected:
    // Collects each release folder's list, then loads the built module and maps each of its
    // parameter IDs to its index and name.
    void SetUp() override
    {
        for (const auto& folder : juce::File (lumbra::buildPaths::sessionFixturesDir).findChildFiles (juce::File::findDirectories, false))
            if (folder.getChildFile ("vst3-parameters.txt").existsAsFile())
                lists.add (folder.getChildFile ("vst3-parameters.txt"));
        ASSERT_FALSE (lists.isEmpty()) << "no vst3-parameters.txt under " << lumbra::buildPaths::sessionFixturesDir;

        juce::String error;
        plugin = loadVst3Plugin (juce::File (lumbra::buildPaths::vst3Bundle), 48000.0, 512, error);
        ASSERT_NE (plugin, nullptr) << error;
        for (auto* parameter : plugin->getParameters())
        {
            // Only a hosted parameter carries a VST3 parameter ID; one without fails the setup, so
            // every test runs on a complete map.
            const auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);
            ASSERT_NE (hosted, nullptr) << parameter->getName (256);
            // A limit of 256 characters so names are compared in full.
            built[hosted->getParameterID()] = { parameter->getParameterIndex(), parameter->getName (256) };
        }
    }

    juce::Array<juce::File> lists;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::map<juce::String, Listed> built;
};
} // namespace

TEST_F (Vst3ParametersOfReleases, EveryIdOfAReleaseNamesTheSameParameter)
{
    // Each release is checked on its own, so a parameter gone since any earlier release fails.
    for (const auto& list : lists)
    {
        const auto release = list.getParentDirectory().getFileName();
        const auto parameters = parametersOfRelease (list);
        ASSERT_FALSE (parameters.empty()) << list.getFullPathName();
        for (const auto& [id, was] : parameters)
        {
            const auto found = built.find (id);
            // An ID the build no longer has is reported with the name the release gave it.
            if (found == built.end())
            {
                ADD_FAILURE() << release << "'s parameter " << id << " (" << was.name << ") is gone";
            }
            else
            {
                EXPECT_EQ (found->second.name, was.name) << "parameter ID " << id << " of " << release;
            }
        }
    }
}

TEST_F (Vst3ParametersOfReleases, EveryParameterOfAReleaseKeepsItsPlaceInTheList)
{
    for (const auto& list : lists)
    {
        const auto release = list.getParentDirectory().getFileName();
        const auto parameters = parametersOfRelease (list);
        ASSERT_FALSE (parameters.empty()) << list.getFullPathName();
        // Only IDs still present are checked here; missing ones are reported by the ID test.
        for (const auto& [id, was] : parameters)
            if (const auto found = built.find (id); found != built.end())
            {
                EXPECT_EQ (found->second.index, was.index)
                    << was.name << " (ID " << id << ") was " << release << "'s parameter " << was.index
                    << ": Ardour keeps automation by that place";
            }
    }
}
