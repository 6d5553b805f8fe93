/*
 * Measures what instances of the processor cost, for the report printInstanceScaling prints. First
 * the CPU time per instance and block as the number of processors in one thread grows: each strip
 * gets typical settings and its own looped noise, every block goes to the strips in turn, and
 * thread CPU time over a second of audio is divided by blocks and instances. Then the heap one
 * instance and each of its stages hold, taken as the rise in allocator and delay-line bytes while
 * a freshly built object is still alive. The memory rows repeat per sample rate, and whatever the
 * stages do not account for is printed as the rest.
 */
#include "bench/InstanceScaling.h"

#include "bench/TypicalSettings.h"
#include "dsp/kernels/LineMemory.h"
#include "dsp/stages/EchoStage.h"
#include "dsp/stages/OversampledDynamics.h"
#include "dsp/stages/SpaceStage.h"
#include "dsp/stages/ToneStage.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <vector>

namespace
{
// CPU time of the calling thread only, so time spent descheduled does not count, as it would on a
// wall clock.
double threadSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + 1.0e-9 * static_cast<double> (now.tv_nsec);
}

// Bytes the allocator has handed out and not had back, mapped blocks included, and the delay lines'.
long long heapBytesHeld()
{
    // uordblks counts bytes in chunks in use and hblkhd bytes in mapped blocks; LineMemory's own
    // total is added on top.
    const auto info = mallinfo2();
    return static_cast<long long> (info.uordblks + info.hblkhd + LineMemory::bytesHeldByAll());
}

// Seeded: the same seed gives the same noise, within ±0.25.
juce::AudioBuffer<float> noise (int samples, int seed)
{
    juce::AudioBuffer<float> buffer (2, samples);
    juce::Random random (seed);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (channel, i, 0.25f * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

// CPU nanoseconds per instance and block: `count` strips at typical settings, each fed its own
// loop of sixteen blocks of noise in turn, the smallest of three rounds of one second each.
double nsPerInstanceBlock (int count, int blockSize)
{
    constexpr double rate = 48000.0;
    std::vector<std::unique_ptr<VelbrinLumbraProcessor>> strips;
    std::vector<juce::AudioBuffer<float>> inputs;
    for (int i = 0; i < count; ++i)
    {
        strips.push_back (std::make_unique<VelbrinLumbraProcessor>());
        // Settings go in before prepareToPlay.
        TypicalSettings().applyTo (*strips.back());
        strips.back()->prepareToPlay (rate, blockSize);
        // A host reads each track's audio a block ahead into a small buffer: a short loop of noise,
        // not seconds of it, so the inputs do not crowd the strips out of the cache.
        inputs.push_back (noise (blockSize * 16, 100 + i));
    }

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    // Integer division: 750 blocks at 64 samples, 93 at 512, which is 47616 samples; the division
    // at the end uses the same count, so the figure stays per block.
    const auto blocksPerSecond = static_cast<int> (rate) / blockSize;
    // 16, the number of blocks every input loop was given.
    const auto loopBlocks = inputs.front().getNumSamples() / blockSize;

    auto playSecond = [&] (int second)
    {
        for (int index = 0; index < blocksPerSecond; ++index)
        {
            // Each second carries on through the loop where the last one stopped: second 1, block
            // 5 at 64 samples gives (750 + 5) % 16 = 3, a start of 192.
            const auto start = ((second * blocksPerSecond + index) % loopBlocks) * blockSize;
            // Block by block, every strip in turn; the one buffer is refilled before each strip
            // because processBlock replaces its contents.
            for (int i = 0; i < count; ++i)
            {
                for (int channel = 0; channel < 2; ++channel)
                    block.copyFrom (channel, 0, inputs[static_cast<size_t> (i)], channel, start, blockSize);
                strips[static_cast<size_t> (i)]->processBlock (block, midi);
            }
        }
    };

    // Not timed: second 0 only warms the strips up.
    playSecond (0); // past the start-up glides, the tails filled
    auto fastest = 1.0e300;
    for (int round = 1; round <= 3; ++round)
    {
        const auto begin = threadSeconds();
        playSecond (round);
        // The smallest of the three rounds, so an interruption that slows one of them does not
        // count.
        fastest = std::min (fastest, threadSeconds() - begin);
    }
    // Per instance and block: the fastest second in nanoseconds over blocksPerSecond times count,
    // e.g. over 750 × 64 blocks for 64 instances at 64 samples.
    return 1.0e9 * fastest / (static_cast<double> (blocksPerSecond) * count);
}

template <typename Make>
double kilobytesHeldBy (Make&& make)
{
    // The object make returns is kept alive in held while the second reading is taken, so its
    // allocations count; anything make allocates and frees again does not. It is freed only when
    // held goes out of scope on return.
    const auto before = heapBytesHeld();
    auto held = make();
    const auto after = heapBytesHeld();
    return static_cast<double> (after - before) / 1024.0;
}

void printMemory (double rate)
{
    const juce::dsp::ProcessSpec spec { rate, 512, 2 };
    const auto whole = kilobytesHeldBy ([rate]
    {
        auto strip = std::make_unique<VelbrinLumbraProcessor>();
        strip->prepareToPlay (rate, 512);
        return strip;
    });
    const auto unprepared = kilobytesHeldBy ([] { return std::make_unique<VelbrinLumbraProcessor>(); });
    // SpaceStage includes a reverb; its figure less reverbAlone is printed as the pre-delay's
    // share.
    const auto space = kilobytesHeldBy ([&spec]
    {
        auto stage = std::make_unique<SpaceStage> (SpaceKind::a);
        stage->prepare (spec, 0);
        return stage;
    });
    const auto reverbAlone = kilobytesHeldBy ([&spec]
    {
        auto kernel = std::make_unique<ReverbKernel>();
        kernel->prepare (spec);
        return kernel;
    });
    const auto echo = kilobytesHeldBy ([&spec]
    {
        auto stage = std::make_unique<EchoStage>();
        stage->prepare (spec);
        return stage;
    });
    const auto dynamics = kilobytesHeldBy ([&spec]
    {
        auto stage = std::make_unique<OversampledDynamics>();
        stage->prepare (spec);
        return stage;
    });
    const auto tone = kilobytesHeldBy ([&spec]
    {
        auto stage = std::make_unique<ToneStage>();
        stage->prepare (spec);
        return stage;
    });

    // "rest" is the whole instance less two spaces, the echo, dynamics and tone, since an instance
    // holds two spaces.
    std::printf ("%6.0f kHz %10.0f %10.0f %10.0f %10.0f %10.0f %10.0f %10.0f %10.0f\n", rate / 1000.0, whole, unprepared,
                 space - reverbAlone, reverbAlone, echo, dynamics, tone,
                 whole - 2 * space - echo - dynamics - tone);
}
} // namespace

void printInstanceScaling (double)
{
    std::printf ("\nInstances in one thread, each on its own input (a 16-block loop), typical settings, 48 kHz stereo (smallest of 3 rounds)\n");
    std::printf ("%6s %10s %18s %12s\n", "block", "instances", "ns per instance", "x one");
    for (const auto blockSize : { 64, 512 })
    {
        // The single-instance time is measured once per block size and reused for count 1, which
        // therefore reads 1.00x.
        const auto one = nsPerInstanceBlock (1, blockSize);
        for (const auto count : { 1, 16, 64 })
        {
            const auto each = count == 1 ? one : nsPerInstanceBlock (count, blockSize);
            std::printf ("%6d %10d %18.0f %11.2fx\n", blockSize, count, each, each / one);
        }
    }
    std::printf ("Target: 64 instances <= 1.25x one per instance at 64-sample blocks.\n");

    std::printf ("\nHeap one instance holds, KiB, prepared for 512-sample stereo blocks\n");
    std::printf ("%10s %10s %10s %10s %10s %10s %10s %10s %10s\n", "rate", "instance", "unprepared", "pre-delay",
                 "reverb", "echo", "dynamics", "tone", "rest");
    // The memory table covers these four rates, one row each.
    for (const auto rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        printMemory (rate);
    std::printf ("(pre-delay and reverb are per space; the instance has two. \"rest\": parameters, scratch buffers, bypass delay;\n"
                 " \"unprepared\": an instance before prepareToPlay, its reverbs sized for 44.1 kHz until then.)\n");
}
