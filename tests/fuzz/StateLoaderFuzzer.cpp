// libFuzzer target: arbitrary bytes as a saved state, then a block, then the state saved again.

#include "tests/fuzz/StateInvariants.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // JUCE runs for the life of the process. The pointer is volatile so that the optimiser keeps it
    // where LeakSanitizer looks (the corpus replays run with leak checks at -O1).
    static auto* volatile juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);

    auto processor = makePreparedProcessor();
    const auto problem = restoreAndCheck (*processor, data, size);

    if (problem.isNotEmpty())
    {
        std::fprintf (stderr, "state invariant broken: %s\n", problem.toRawUTF8());
        std::abort();
    }
    return 0;
}
