// The built LV2 bundle's ports against every earlier release's (tests/fixtures/sessions/<release>/
// lv2-ports.txt, written by lilv's lv2info from that release's bundle). Hosts connect ports and keep
// values and automation by index (Ardour's `parameter-N`) or symbol, so a release's port keeps both,
// its direction and its type; a new port takes an index after all of them.

#include "tests/support/BuildPaths.h"
#include "tests/support/FormatHosts.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
struct Port
{
    juce::String symbol, direction, type;

    bool operator== (const Port& other) const
    {
        return symbol == other.symbol && direction == other.direction && type == other.type;
    }
};

std::ostream& operator<< (std::ostream& out, const Port& port)
{
    return out << port.symbol << " " << port.direction << " " << port.type;
}

using Ports = std::map<int, Port>;

// "index symbol direction type" lines.
Ports portsOfRelease (const juce::File& list)
{
    Ports ports;
    for (const auto& line : juce::StringArray::fromLines (list.loadFileAsString()))
    {
        const auto words = juce::StringArray::fromTokens (line, " ", "");
        if (line.startsWith ("#") || words.size() != 4)
            continue;
        ports[words[0].getIntValue()] = { words[1], words[2], words[3] };
    }
    return ports;
}

// The ports a bundle's dsp.ttl declares: JUCE writes each as a blank node of the plug-in's lv2:port
// list, one tab in ("\t] , [" between two), scale points nested inside on one line. `problems`
// gets every index declared twice and every port node not read.
Ports portsOfBundle (const juce::File& bundle, juce::StringArray& problems)
{
    const auto ttl = bundle.getChildFile ("dsp.ttl").loadFileAsString();
    auto list = ttl.fromFirstOccurrenceOf ("lv2:port [", false, false);
    for (const auto* close : { "\n\t] ;", "\n\t] ." })
        if (const auto end = list.indexOf (close); end >= 0)
            list = list.substring (0, end);

    Ports ports;
    juce::StringArray nodes;
    nodes.addTokens (list.replace ("\n\t] , [", "\x01"), "\x01", "");
    for (const auto& statements : nodes)
    {
        const auto typeLine = statements.fromFirstOccurrenceOf ("\t\ta ", false, false).upToFirstOccurrenceOf (";", false, false);
        const auto indexAt = statements.indexOf ("lv2:index ");
        const auto symbolAt = statements.indexOf ("lv2:symbol \"");
        if (typeLine.isEmpty() || indexAt < 0 || symbolAt < 0)
        {
            problems.add ("unreadable port: " + statements.trim());
            continue;
        }

        Port port;
        port.symbol = statements.substring (symbolAt + 12).upToFirstOccurrenceOf ("\"", false, false);
        port.direction = typeLine.contains ("lv2:InputPort") ? "input" : typeLine.contains ("lv2:OutputPort") ? "output" : "?";
        static constexpr std::pair<const char*, const char*> types[] { { "lv2:AudioPort", "audio" }, { "lv2:ControlPort", "control" },
                                                                       { "atom:AtomPort", "atom" }, { "lv2:CVPort", "cv" } };
        for (const auto& [word, type] : types)
            if (typeLine.contains (word))
                port.type = type;

        const auto index = statements.substring (indexAt + 10).getIntValue();
        if (ports.count (index) != 0)
            problems.add (juce::String (index));
        ports[index] = port;
    }
    return ports;
}

// Every release with a port list.
juce::Array<juce::File> releaseLists()
{
    juce::Array<juce::File> lists;
    for (const auto& folder : juce::File (lumbra::buildPaths::sessionFixturesDir).findChildFiles (juce::File::findDirectories, false))
        if (folder.getChildFile ("lv2-ports.txt").existsAsFile())
            lists.add (folder.getChildFile ("lv2-ports.txt"));
    return lists;
}

class Lv2PortsOfReleases : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lists = releaseLists();
        ASSERT_FALSE (lists.isEmpty()) << "no lv2-ports.txt under " << lumbra::buildPaths::sessionFixturesDir;
        built = portsOfBundle (builtLv2Bundle(), problems);
        ASSERT_FALSE (built.empty()) << "no ports read from " << builtLv2Bundle().getChildFile ("dsp.ttl").getFullPathName();
    }

    juce::Array<juce::File> lists;
    juce::StringArray problems;
    Ports built;
};
} // namespace

TEST_F (Lv2PortsOfReleases, EveryPortOfAReleaseKeepsItsIndexSymbolDirectionAndType)
{
    for (const auto& list : lists)
    {
        const auto release = list.getParentDirectory().getFileName();
        const auto ports = portsOfRelease (list);
        ASSERT_FALSE (ports.empty()) << list.getFullPathName();
        for (const auto& [index, port] : ports)
        {
            const auto found = built.find (index);
            if (found == built.end())
            {
                ADD_FAILURE() << release << "'s port " << index << " (" << port << ") is gone";
            }
            else
            {
                EXPECT_EQ (found->second, port) << "port " << index << " of " << release;
            }
        }
    }
}

// LV2 wants the indices 0 to N-1, each once; those after a release's last are the new ports.
TEST_F (Lv2PortsOfReleases, NewPortsComeAfterEveryPortOfEachRelease)
{
    EXPECT_TRUE (problems.isEmpty()) << "indices declared twice, or ports not read: " << problems.joinIntoString (", ");
    EXPECT_EQ (built.begin()->first, 0);
    EXPECT_EQ (built.rbegin()->first, static_cast<int> (built.size()) - 1) << "a hole in the indices";

    for (const auto& list : lists)
    {
        const auto release = list.getParentDirectory().getFileName();
        const auto ports = portsOfRelease (list);
        ASSERT_FALSE (ports.empty()) << list.getFullPathName();
        const auto last = ports.rbegin()->first;

        juce::StringArray symbolsOfRelease;
        for (const auto& [index, port] : ports)
            symbolsOfRelease.add (port.symbol);
        for (const auto& [index, port] : built)
            if (! symbolsOfRelease.contains (port.symbol))
            {
                EXPECT_GT (index, last) << "the new port " << port << " takes index " << index << ", inside " << release
                                        << "'s 0 to " << last;
            }
    }
}
