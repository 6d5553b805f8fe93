// Hosts make and free instances on threads of their own while the plug-in's own message thread
// (JUCE's, inside the plug-in) runs the strip's timers: the parameters' flush into the saved tree,
// the latency report and, with the window open, the meters. No host thread is that thread. An
// instance freed while one of those callbacks reads it is a use after free, which
// AddressSanitizer stops the run on.
//
// The flush runs every 100 ms from when an instance is made: each round frees its instances at
// times swept across the first two, while a host thread automates every parameter. LV2 instances
// are freed on those worker threads, as LV2 hosts free them wherever they like (holding the host's
// own message thread, whose callbacks JUCE's LV2 hosting runs on its side of the instance; the
// paired case below frees two at the same moment); VST3 instances on
// the host's message thread, the only thread JUCE's VST3 hosting allows (its own timers read its
// instances), which is still not the plug-in's. Threads that keep the processors busy meanwhile
// stand for a loaded machine, where the message thread can be descheduled in the middle of a
// callback, which widens the window a free must miss. One instance stays for the whole run, as in
// a session with the strip on another track.
//
// Hosts also make and free instances on two threads at the same moment (a session's plug-ins
// loaded in parallel, freed from workers): every instance holds one of JUCE's start-up counts
// inside the plug-in, and a count changed by two threads at once must not lose a change, or JUCE
// shuts down under a live instance (its message thread and timers gone) or never. Pairs of
// instances are made and freed on two threads released together; ThreadSanitizer reports any
// unguarded change, and in any build the plug-in's message thread must still run an instance's
// timers afterwards.

#include "tests/support/FormatHosts.h"

#if defined(__GNUC__)
    #pragma GCC diagnostic push
    #pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#if defined(__GNUC__)
    #pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstring>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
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

// Makes and frees one instance at a time on the calling thread, as a host's loader threads do,
// with no hand-over to the host's message thread.
class MakerOnThisThread
{
public:
    virtual ~MakerOnThisThread() = default;
    virtual bool make() = 0;
    virtual void free() = 0;
};

// Through the bundle's LV2 entry point, as a host that loads a session's plug-ins on threads of its
// own: JUCE's LV2 hosting keeps its side of each instance on its message thread, and its lilv
// world is for one thread at a time, so it would race itself before the plug-in.
class Lv2Maker : public MakerOnThisThread
{
public:
    explicit Lv2Maker (const juce::File& bundle)
        : bundlePath (bundle.getFullPathName().toStdString() + "/")
    {
        for (const auto& binary : bundle.findChildFiles (juce::File::findFiles, false, "*.so"))
            if (library.open (binary.getFullPathName()))
                break;

        using Entry = const LV2_Descriptor* (*) (uint32_t);
        if (const auto entry = reinterpret_cast<Entry> (library.getFunction ("lv2_descriptor")))
            descriptor = entry (0);

        maxBlockLength = blockSize;
        options[0] = { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t),
                       map (LV2_ATOM__Int), &maxBlockLength };
        options[1] = { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr };
    }

    bool make() override
    {
        const LV2_Feature mapFeature { LV2_URID__map, &uridMap };
        const LV2_Feature bounded { LV2_BUF_SIZE__boundedBlockLength, nullptr };
        const LV2_Feature optionsFeature { LV2_OPTIONS__options, options };
        const LV2_Feature* features[] = { &mapFeature, &bounded, &optionsFeature, nullptr };
        instance = descriptor != nullptr ? descriptor->instantiate (descriptor, sampleRate, bundlePath.c_str(), features) : nullptr;
        return instance != nullptr;
    }

    void free() override
    {
        if (instance != nullptr)
            descriptor->cleanup (instance);
        instance = nullptr;
    }

    ~Lv2Maker() override { free(); }

private:
    // The host's URIs, mapped for any thread, as LV2 asks of urid:map.
    static LV2_URID mapUri (LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& self = *static_cast<Lv2Maker*> (handle);
        const std::scoped_lock lock (self.uridMutex);
        return self.urids.emplace (uri, static_cast<LV2_URID> (self.urids.size() + 1)).first->second;
    }

    LV2_URID map (const char* uri) { return mapUri (this, uri); }

    juce::DynamicLibrary library;
    std::string bundlePath;
    const LV2_Descriptor* descriptor = nullptr;
    LV2_Handle instance = nullptr;
    std::mutex uridMutex;
    std::map<std::string, LV2_URID> urids;
    LV2_URID_Map uridMap { this, mapUri };
    int32_t maxBlockLength = 0;
    LV2_Options_Option options[2] {};
};

// Through the module's VST3 factory, as a host that creates components on threads of its own:
// JUCE's VST3 hosting would create and free on its message thread only.
class Vst3Maker : public MakerOnThisThread
{
public:
    explicit Vst3Maker (const juce::File& bundle)
    {
        for (const auto& folder : bundle.getChildFile ("Contents").findChildFiles (juce::File::findDirectories, false, "*-linux"))
            for (const auto& binary : folder.findChildFiles (juce::File::findFiles, false, "*.so"))
                if (module.open (binary.getFullPathName()))
                    break;

        using Entry = bool (*) (void*);
        using GetFactory = Steinberg::IPluginFactory* (*)();
        const auto entry = reinterpret_cast<Entry> (module.getFunction ("ModuleEntry"));
        const auto getFactory = reinterpret_cast<GetFactory> (module.getFunction ("GetPluginFactory"));
        entered = entry != nullptr && entry (module.getNativeHandle());
        factory = entered && getFactory != nullptr ? getFactory() : nullptr;

        for (Steinberg::int32 i = 0; factory != nullptr && i < factory->countClasses(); ++i)
        {
            Steinberg::PClassInfo info;
            if (factory->getClassInfo (i, &info) == Steinberg::kResultOk
                && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                std::memcpy (component, info.cid, sizeof (component));
        }
    }

    ~Vst3Maker() override
    {
        free();
        if (factory != nullptr)
            factory->release();
        using Exit = bool (*)();
        if (const auto exit = reinterpret_cast<Exit> (module.getFunction ("ModuleExit")); entered && exit != nullptr)
            exit();
    }

    bool make() override
    {
        static const Steinberg::TUID unknownIid = INLINE_UID (0x00000000, 0x00000000, 0xC0000000, 0x00000046);
        void* made = nullptr;
        if (factory == nullptr || factory->createInstance (component, unknownIid, &made) != Steinberg::kResultOk)
            return false;
        instance = static_cast<Steinberg::FUnknown*> (made);
        return true;
    }

    void free() override
    {
        if (instance != nullptr)
            instance->release();
        instance = nullptr;
    }

private:
    juce::DynamicLibrary module;
    bool entered = false;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::TUID component {};
    Steinberg::FUnknown* instance = nullptr;
};

// Whether the plug-in's message thread still runs an instance's timers: the latency of a new
// Oversample setting, taken by a block, reaches the host only from there (VST3: the restart the
// timer posts; LV2: the latency port, written by the next block once the timer has set it).
bool messageThreadRunsTimers (juce::AudioPluginInstance& instance)
{
    juce::AudioProcessorParameter* oversample = nullptr;
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (64) == "Oversample")
            oversample = parameter;
    if (oversample == nullptr)
        return false;

    juce::AudioBuffer<float> silence (2, blockSize);
    juce::MidiBuffer midi;
    const auto before = instance.getLatencySamples();
    oversample->setValueNotifyingHost (oversample->getValue() > 0.75f ? 0.0f : 1.0f);
    for (int tick = 0; tick < 40 && instance.getLatencySamples() == before; ++tick)
    {
        silence.clear();
        instance.processBlock (silence, midi);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (25);
    }
    return instance.getLatencySamples() != before;
}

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
            setTrackLayout (*one.instance, false);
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
                {
                    // The host's side of the instance (JUCE's LV2 hosting) runs callbacks on the
                    // host's message thread: held while the plug-in is freed here.
                    const juce::MessageManagerLock hostsMessageThread;
                    one.instance.reset();
                }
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

// Two threads, released together, each make an instance, then free it together, round after
// round. In every other stretch of rounds one more instance lives on the host's message thread
// with its window open (JUCE's count never falls to zero); in the others none does, so each pair
// starts JUCE up inside the plug-in and shuts it down again. Meanwhile the host's message loop
// runs, and the window keeps the plug-in's message thread busy.
TEST_P (InstanceLifetime, MadeAndFreedInPairsOnTwoThreadsAtOnce)
{
    std::vector<std::unique_ptr<MakerOnThisThread>> makers;
    for (int i = 0; i < 2; ++i)
        makers.push_back (isLv2() ? std::unique_ptr<MakerOnThisThread> (std::make_unique<Lv2Maker> (builtLv2Bundle()))
                                  : std::unique_ptr<MakerOnThisThread> (std::make_unique<Vst3Maker> (builtVst3Bundle())));

    juce::String error;
    const auto plugin = findPlugin (isLv2() ? builtLv2Bundle() : builtVst3Bundle(), error);
    ASSERT_TRUE (plugin.has_value()) << error;

    constexpr int roundsPerStretch = 25;
    constexpr auto timeInPairs = std::chrono::seconds (8);
    std::atomic<bool> finished { false };
    std::atomic<int> pairs { 0 }, failedToMake { 0 };
    std::barrier together (2);

    auto pairedHost = [&] (MakerOnThisThread& maker, bool countsPairs)
    {
        while (! finished.load())
        {
            together.arrive_and_wait();
            const auto made = maker.make();
            together.arrive_and_wait();
            maker.free();
            if (! made)
                ++failedToMake;
            else if (countsPairs)
                ++pairs;
        }
        together.arrive_and_drop();
    };

    std::thread first (pairedHost, std::ref (*makers[0]), true), second (pairedHost, std::ref (*makers[1]), false);

    const auto start = Clock::now();
    int stretches = 0;
    for (; Clock::now() - start < timeInPairs; ++stretches)
    {
        // Odd stretches with the instance and its window; even ones with nothing else alive.
        std::unique_ptr<juce::AudioPluginInstance> another;
        std::unique_ptr<juce::AudioProcessorEditor> window;
        if (stretches % 2 == 1)
        {
            another = plugin->instantiate (sampleRate, blockSize, error);
            ASSERT_NE (another, nullptr) << error;
            window.reset (another->createEditorIfNeeded());
        }

        const auto until = pairs.load() + roundsPerStretch;
        while (pairs.load() < until && failedToMake.load() == 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        window.reset();
        another.reset();
        if (failedToMake.load() > 0)
            break;
    }

    finished = true;
    first.join();
    second.join();
    EXPECT_EQ (failedToMake.load(), 0);

    // JUCE inside the plug-in must still be up, its count right: a new instance's timers run.
    auto last = loadPrepared (isLv2() ? builtLv2Bundle() : builtVst3Bundle(), sampleRate, blockSize);
    ASSERT_NE (last, nullptr);
    EXPECT_TRUE (messageThreadRunsTimers (*last));
    std::cout << pairs.load() << " pairs made and freed at once in " << stretches << " stretches\n";
}

INSTANTIATE_TEST_SUITE_P (BothFormats, InstanceLifetime, ::testing::Values ("lv2", "vst3"),
                          [] (const auto& info) { return std::string (info.param); });
