// Every seed and every input the state fuzzer ever flagged, replayed through the same checks.

#include "tests/support/BuildPaths.h"
#include "tests/fuzz/StateInvariants.h"

#include <gtest/gtest.h>

TEST (StateFuzzRegressions, EverySeedAndFoundInputKeepsTheInvariants)
{
    const juce::File fuzzFolder (lumbra::buildPaths::fuzzDir);
    // Only files directly inside each of the three folders are gathered, not their subfolders.
    auto files = fuzzFolder.getChildFile ("corpus/state").findChildFiles (juce::File::findFiles, false);
    files.addArray (fuzzFolder.getChildFile ("corpus/state-grown").findChildFiles (juce::File::findFiles, false));
    files.addArray (fuzzFolder.getChildFile ("regressions/state").findChildFiles (juce::File::findFiles, false));
    // Requiring at least four files makes a wrong or empty fuzz folder fail here instead of
    // passing with nothing replayed.
    ASSERT_GE (files.size(), 4);

    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        // A fresh prepared processor for each file keeps one input's restored state from affecting
        // the next.
        auto processor = makePreparedProcessor();
        // Any non-empty string from restoreAndCheck fails, reported with the file's name.
        EXPECT_EQ (restoreAndCheck (*processor, bytes.getData(), bytes.getSize()), juce::String()) << file.getFileName();
    }
}
