#include "tests/support/ProcessorHarness.h"
#include "tests/support/UnreadableStates.h"

#include <gtest/gtest.h>

TEST (StateTextEncoding, ProperMultiByteTextIsRestored)
{
    // The document whose malformed endings are refused (unreadable states, SavedState), whole and
    // with proper multi-byte characters after it: restored.
    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS manualBpm=\"90.0\">"
                                 "<PARAM id=\"inputTrim\" value=\"6.0\"/></PARAMETERS>";
    ProcessorHarness harness;
    const auto block = unreadableStates::containerWith (document + "<!-- \xC3\xA9t\xC3\xA9 -->");
    harness.processor->setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    EXPECT_FLOAT_EQ (harness.processor->manualBpm.load(), 90.0f);
    EXPECT_FLOAT_EQ (harness.get ("inputTrim"), 6.0f);
}
