// The latency of the "Oversample" setting reaches the host from the message thread only: hosts that
// run plug-ins on a pool of processing threads change threads between blocks, and JUCE's latency
// path takes a lock and posts messages.

#include "plugin/parameters/ParamIDs.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace
{
// Which threads told the host that the latency changed, and what it last read.
struct LatencyWatcher : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor* processor, const ChangeDetails& details) override
    {
        if (! details.latencyChanged)
            return;

        const std::scoped_lock lock (mutex);
        threads.insert (std::this_thread::get_id());
        lastLatency = processor->getLatencySamples();
        ++calls;
    }

    std::mutex mutex;
    std::set<std::thread::id> threads;
    int lastLatency = -1, calls = 0;
};

// Two processing threads taking blocks in turn, as a host's pool does; each automates Oversample
// from its own blocks now and then.
void automateFromAlternatingThreads (ProcessorHarness& harness, int numBlocks)
{
    std::mutex turnMutex;
    std::condition_variable turnChanged;
    int turn = 0;
    auto* oversample = harness.processor->parameters.getParameter (ParamIDs::compOversample);

    auto worker = [&] (int parity)
    {
        juce::AudioBuffer<float> block (2, harness.blockSize);
        juce::MidiBuffer midi;

        for (;;)
        {
            std::unique_lock lock (turnMutex);
            turnChanged.wait (lock, [&] { return turn >= numBlocks || turn % 2 == parity; });
            if (turn >= numBlocks)
                return;

            if (turn % 3 == 1)
                oversample->setValueNotifyingHost (oversample->convertTo0to1 (static_cast<float> ((turn / 3) % 3)));
            block.clear();
            harness.processor->processBlock (block, midi);
            ++turn;
            turnChanged.notify_all();
        }
    };

    std::thread first (worker, 0), second (worker, 1);
    first.join();
    second.join();
}
} // namespace

TEST (LatencyReport, AutomationFromAlternatingProcessingThreadsIsReportedOnTheMessageThreadOnly)
{
    ProcessorHarness harness (48000.0, 64);
    LatencyWatcher watcher;
    harness.processor->addListener (&watcher);

    constexpr int numBlocks = 36; // the last change, at block 34, asks for 4x
    automateFromAlternatingThreads (harness, numBlocks);
    EXPECT_EQ (watcher.calls, 0) << "reported from a processing thread";

    juce::MessageManager::getInstance()->runDispatchLoopUntil (300); // a few timer ticks
    harness.processor->removeListener (&watcher);

    const auto fourTimes = harness.processor->chain.latencyOf (2);
    EXPECT_GT (watcher.calls, 0);
    EXPECT_EQ (watcher.threads, std::set<std::thread::id> { std::this_thread::get_id() });
    EXPECT_EQ (watcher.lastLatency, fourTimes);
    EXPECT_EQ (harness.processor->getLatencySamples(), fourTimes);
}

// A change made on the message thread (the window, a restore there) is told at once.
TEST (LatencyReport, AChangeOnTheMessageThreadIsReportedAtOnce)
{
    ProcessorHarness harness (48000.0, 64);
    for (const auto setting : { 1, 2, 0 })
    {
        harness.set (ParamIDs::compOversample, static_cast<float> (setting));
        EXPECT_EQ (harness.processor->getLatencySamples(), harness.processor->chain.latencyOf (setting)) << setting;
    }
}
