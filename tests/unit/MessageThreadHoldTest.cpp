// Holding the message thread while an instance is built or torn down on a host's thread: no
// message-thread callback runs meanwhile, and no way of making or freeing an instance hangs.
// Here the test's main thread is the message thread.

#include "plugin/MessageThreadHold.h"
#include "plugin/parameters/ParamIDs.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

// Runs the message loop until `done` turns true (or ten seconds pass).
void pumpUntil (const std::atomic<bool>& done)
{
    const auto giveUpAt = Clock::now() + std::chrono::seconds (10);
    while (! done.load() && Clock::now() < giveUpAt)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
}

// A timer that counts its callbacks and notes any that runs while `busy` is set.
struct WatchedTimer : juce::Timer
{
    std::atomic<bool> busy { false };
    std::atomic<int> calls { 0 }, callsWhileBusy { 0 };

    void timerCallback() override
    {
        ++calls;
        callsWhileBusy += busy.load() ? 1 : 0;
    }
};
} // namespace

TEST (MessageThreadHold, NoCallbackRunsWhileAnotherThreadHoldsIt)
{
    WatchedTimer timer;
    timer.startTimer (1);

    std::atomic<bool> done { false };
    std::atomic<bool> held { false };
    std::thread host ([&]
    {
        for (int round = 0; round < 20; ++round)
        {
            MessageThreadHold hold;
            hold.hold();
            held = hold.holdsMessageThread();
            timer.busy = true;
            std::this_thread::sleep_for (std::chrono::milliseconds (5)); // the timer is due several times over
            timer.busy = false;
        }
        done = true;
    });

    pumpUntil (done);
    host.join();
    timer.stopTimer();

    EXPECT_TRUE (held.load());
    EXPECT_GT (timer.calls.load(), 0) << "the timer ran between the holds";
    EXPECT_EQ (timer.callsWhileBusy.load(), 0);
}

TEST (MessageThreadHold, TakesNothingOnTheMessageThreadItself)
{
    const auto start = Clock::now();
    MessageThreadHold hold;
    hold.hold();
    EXPECT_FALSE (hold.holdsMessageThread());
    EXPECT_LT (Clock::now() - start, std::chrono::milliseconds (100));
}

// A host that frees the instance on a worker and blocks its message thread until the worker is
// done: the hold gives up after its longest wait instead of hanging both.
TEST (MessageThreadHold, GivesUpOnAMessageThreadThatWaitsForIt)
{
    std::chrono::milliseconds waited {};
    bool held = true;
    std::thread host ([&]
    {
        const auto start = Clock::now();
        MessageThreadHold hold;
        hold.hold();
        held = hold.holdsMessageThread();
        waited = std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - start);
    });
    host.join(); // the message thread waits here, running no messages

    EXPECT_FALSE (held);
    EXPECT_GE (waited, MessageThreadHold::longestWait - std::chrono::milliseconds (50));
    EXPECT_LT (waited, MessageThreadHold::longestWait + std::chrono::seconds (2));

    // The message the hold left behind does nothing once it comes round, and later holds still work.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    std::atomic<bool> done { false };
    std::atomic<bool> heldLater { false };
    std::thread later ([&]
    {
        MessageThreadHold hold;
        hold.hold();
        heldLater = hold.holdsMessageThread();
        done = true;
    });
    pumpUntil (done);
    later.join();
    EXPECT_TRUE (heldLater.load());
}

// The strip itself, made and freed on a host's thread while the message thread runs its timers:
// both ends keep the message thread held, and it is let go in between, so the timers run.
TEST (MessageThreadHold, TheStripIsMadeAndFreedOnAHostThread)
{
    WatchedTimer timer;
    timer.startTimer (1);
    std::atomic<bool> done { false };
    std::thread host ([&]
    {
        for (int round = 0; round < 5; ++round)
        {
            auto processor = std::make_unique<VelbrinLumbraProcessor>();
            processor->prepareToPlay (48000.0, 256);
            processor->parameters.getParameter (ParamIDs::compAmount)->setValueNotifyingHost (0.1f * (float) round);
            std::this_thread::sleep_for (std::chrono::milliseconds (120)); // a flush of the parameters comes round
            processor.reset();
        }
        done = true;
    });

    const auto start = Clock::now();
    pumpUntil (done);
    const auto finishedWhilePumping = done.load(); // read before join(), which would wait for it anyway
    host.join();
    timer.stopTimer();
    EXPECT_TRUE (finishedWhilePumping) << "the host thread still ran after ten seconds of messages";
    EXPECT_LT (Clock::now() - start, std::chrono::seconds (5)) << "a hold waited for its longest wait";
    EXPECT_GT (timer.calls.load(), 10) << "the message thread was not let go between the holds";
}
