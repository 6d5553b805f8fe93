// Hosts make and free instances on threads of their own while the plug-in's own message thread
// (JUCE's, inside the plug-in) runs the strip's timers: the parameters' flush into the saved tree,
// the latency report and, with the window open, the meters. No host thread is that thread. An
// instance freed while one of those callbacks reads it is a use after free, which
// AddressSanitizer stops the run on.
//
// The flush runs every 100 ms from when an instance is made: each round frees its instances at
// times swept across the first two, while a host thread automates every parameter. LV2 instances
// are freed on those worker threads, as LV2 hosts free them wherever they like; VST3 instances on
// the host's message thread, the only thread JUCE's VST3 hosting allows (its own timers read its
// instances), which is still not the plug-in's. Threads that keep the processors busy meanwhile
// stand for a loaded machine, where the message thread can be descheduled in the middle of a
// callback, which widens the window a free must miss. One instance stays for the whole run, as in
// a session with the strip on another track.

#include "tests/support/FormatHosts.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;
constexpr int instancesPerRound = 6;
constexpr auto timeForEachFormat = std::chrono::seconds (25);

using Clock = std::chrono::steady_clock;

struct Hosted
{
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<juce::AudioProcessorEditor> window;
    std::atomic<bool> dueToBeFreed { false }; // for the host's message thread to free
};

// Every parameter of the strip moved to a new value, then one block so that the plug-in takes
// them (LV2 hands control ports over only while running): the next flush has all of them to write.
void moveEveryParameter (juce::AudioPluginInstance& instance, juce::Random& random)
{
    for (auto* parameter : instance.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());

    juce::AudioBuffer<float> noise (2, blockSize);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            noise.setSample (channel, i, random.nextFloat() * 0.5f - 0.25f);
    juce::MidiBuffer midi;
    instance.processBlock (noise, midi);
}

// Busy threads, one more than the machine has cores, for as long as it lives.
class MachineLoad
{
public:
    MachineLoad()
    {
        for (unsigned i = 0; i <= std::max (1u, std::thread::hardware_concurrency()); ++i)
            spinners.emplace_back ([this]
            {
                while (! stop.load (std::memory_order_relaxed))
                    spins.fetch_add (1, std::memory_order_relaxed);
            });
    }

    ~MachineLoad()
    {
        stop = true;
        for (auto& spinner : spinners)
            spinner.join();
    }

private:
    std::atomic<bool> stop { false };
    std::atomic<unsigned long> spins { 0 };
    std::vector<std::thread> spinners;
};

class InstanceLifetime : public ::testing::TestWithParam<const char*>
{
protected:
    bool isLv2() const { return juce::String (GetParam()) == "lv2"; }

    // The host's message loop for a while, freeing the instances that are due on it.
    void runMessageLoop (std::vector<Hosted>& hosted, std::chrono::milliseconds duration)
    {
        const auto until = Clock::now() + duration;
        do
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            for (auto& one : hosted)
                if (one.dueToBeFreed.exchange (false))
                    one.instance.reset();
        } while (Clock::now() < until);
    }
};
} // namespace

TEST_P (InstanceLifetime, FreedFromHostThreadsWhileItsTimersRun)
{
    juce::String error;
    const auto plugin = findPlugin (isLv2() ? builtLv2Bundle() : builtVst3Bundle(), error);
    ASSERT_TRUE (plugin.has_value()) << error;

    const auto another = plugin->instantiate (sampleRate, blockSize, error);
    ASSERT_NE (another, nullptr) << error;

    juce::Random random (32);
    int windowsOpened = 0, rounds = 0;
    const MachineLoad load;
    const auto start = Clock::now();

    for (int round = 0; Clock::now() - start < timeForEachFormat; ++round)
    {
        ++rounds;
        std::vector<Hosted> hosted (instancesPerRound);
        std::vector<std::thread> workers;
        std::atomic<int> running { 0 };

        for (int i = 0; i < instancesPerRound; ++i)
        {
            auto& one = hosted[(size_t) i];
            one.instance = plugin->instantiate (sampleRate, blockSize, error);
            ASSERT_NE (one.instance, nullptr) << error;
            one.instance->setBusesLayout ({ { juce::AudioChannelSet::stereo() }, { juce::AudioChannelSet::stereo() } });
            one.instance->prepareToPlay (sampleRate, blockSize); // JUCE's LV2 hosting makes the plug-in anew here
            const auto madeAt = Clock::now();

            // The window of the first instance in one round of three; it closes while the other
            // instances are freed.
            if (round % 3 == 0 && i == 0)
            {
                one.window.reset (one.instance->createEditorIfNeeded());
                windowsOpened += one.window != nullptr ? 1 : 0;
                continue;
            }

            // Freed between 20 and 220 ms after it was made, a different moment for each instance
            // and round, so that some frees meet a flush.
            const auto freeAt = madeAt + std::chrono::microseconds (20000 + ((round * instancesPerRound + i) * 7300) % 200000);
            const auto seed = random.nextInt();
            const auto freeHere = isLv2();
            ++running;
            workers.emplace_back ([&one, freeAt, seed, freeHere, &running]
            {
                juce::Random ownRandom (seed);
                while (Clock::now() < freeAt)
                {
                    moveEveryParameter (*one.instance, ownRandom);
                    std::this_thread::sleep_for (std::chrono::milliseconds (3));
                }
                if (freeHere)
                    one.instance.reset();
                else
                    one.dueToBeFreed = true;
                --running;
            });

            runMessageLoop (hosted, std::chrono::milliseconds (20));
        }

        for (auto& one : hosted)
            if (one.window != nullptr)
            {
                one.window.reset();
                one.instance.reset();
            }

        while (running.load() > 0)
            runMessageLoop (hosted, std::chrono::milliseconds (2));
        for (auto& worker : workers)
            worker.join();
        runMessageLoop (hosted, std::chrono::milliseconds (1));
        for (auto& one : hosted)
            EXPECT_EQ (one.instance, nullptr);
    }

    EXPECT_GT (windowsOpened, 0);
    std::cout << rounds << " rounds, " << rounds * instancesPerRound << " instances made and freed, "
              << windowsOpened << " with the window open\n";
}

INSTANTIATE_TEST_SUITE_P (BothFormats, InstanceLifetime, ::testing::Values ("lv2", "vst3"),
                          [] (const auto& info) { return std::string (info.param); });
