// Each of the chain's own kernels against the JUCE object it replaces, on the same 48 kHz stereo
// noise in 64-sample blocks: the reverb, a delay line fed then read (a pre-delay), a delay line
// read then fed back (the echo), the compressor's detector and gain curve, and both shelves. After the individual
// benchmarks a table gives each pair's cost, measured in alternating rounds, and the speed-up.

#include "dsp/kernels/Biquad.h"
#include "dsp/kernels/DspTypes.h"
#include "dsp/kernels/PeakEnvelope.h"
#include "dsp/kernels/ReverbKernel.h"
#include "dsp/kernels/RingDelay.h"
#include "dsp/simd/Paths.h"
#include "dsp/stages/DynamicsStage.h"
#include "dsp/stages/SpaceStage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 64;
constexpr int numChannels = 2;
// The spec shared by every JUCE contender: 48 kHz, 64-sample blocks, two channels.
const juce::dsp::ProcessSpec spec { sampleRate, blockSize, numChannels };

// Seed 7 is fixed: every call returns the same 64 samples per channel of noise within ±0.25, so
// both contenders of a pair start from identical input.
juce::AudioBuffer<float> noiseBlock()
{
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::Random random (7);
    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (channel, i, 0.25f * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

// One block of a kernel or of its JUCE reference, on a fresh copy of the same noise each time.
struct Contender
{
    // Virtual so a contender held by std::unique_ptr<Contender> is destroyed through its own type.
    virtual ~Contender() = default;
    virtual void process (juce::AudioBuffer<float>& block) = 0;
};

// One template for both reverbs: juce::dsp::Reverb and ReverbKernel are set up and run through the
// same setParameters, prepare and process calls.
template <typename Reverb>
struct ReverbContender : Contender
{
    ReverbContender()
    {
        // The same settings reach both reverbs, so the pair compares like with like.
        reverb.setParameters (spaceSettings (SpaceKind::a, 1, 1.0f));
        reverb.prepare (spec);
    }

    void process (juce::AudioBuffer<float>& block) override
    {
        juce::dsp::AudioBlock<float> view (block);
        // In place over the whole block.
        reverb.process (ReplacingContext (view));
    }

    Reverb reverb;
};

// 20 ms, the typical pre-delay: a whole number of samples at 48 kHz.
constexpr float preDelaySamples = 960.0f;
// The echo's 8th note at 120 BPM.
constexpr float echoSamples = 12000.0f;
constexpr float echoFeedback = 0.35f;

struct JucePreDelay : Contender
{
    JucePreDelay()
    {
        // Room for 0.6 s, 28800 samples, as the chain reserves for a pre-delay; the 960-sample
        // delay sits inside it.
        line.setMaximumDelayInSamples (static_cast<int> (sampleRate * 0.6));
        line.prepare (spec);
        line.setDelay (preDelaySamples);
    }

    void process (juce::AudioBuffer<float>& block) override
    {
        juce::dsp::AudioBlock<float> view (block);
        line.process (ReplacingContext (view));
    }

    FractionalDelayLine line;
};

struct RingPreDelay : Contender
{
    // The same 0.6 s for two channels; the delay is passed with each call instead of stored.
    RingPreDelay() { line.prepare (numChannels, static_cast<int> (sampleRate * 0.6)); }

    // In place, one channel at a time.
    void process (juce::AudioBuffer<float>& block) override
    {
        for (int channel = 0; channel < numChannels; ++channel)
            line.process (channel, block.getWritePointer (channel), block.getNumSamples(), preDelaySamples);
    }

    RingDelay line;
};

struct JuceEcho : Contender
{
    JuceEcho()
    {
        // Two seconds, 96000 samples, as the chain reserves for its echo.
        line.setMaximumDelayInSamples (static_cast<int> (2 * sampleRate));
        line.prepare (spec);
        line.setDelay (echoSamples);
    }

    void process (juce::AudioBuffer<float>& block) override
    {
        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto* x = block.getWritePointer (channel);
            // Per sample, as the chain runs its echo on the JUCE line: pop the repeat, push the
            // input plus 0.35 of it, add 0.2 of it to the output.
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                const auto repeat = line.popSample (channel);
                line.pushSample (channel, x[i] + echoFeedback * repeat);
                x[i] += 0.2f * repeat;
            }
        }
    }

    FractionalDelayLine line;
};

struct RingEcho : Contender
{
    RingEcho() { line.prepare (numChannels, static_cast<int> (2 * sampleRate)); }

    void process (juce::AudioBuffer<float>& block) override
    {
        // Stack arrays of blockSize: a block longer than 64 samples does not fit, and runBlocks
        // and roundNs only pass noiseBlock's 64.
        float repeats[blockSize], feed[blockSize];
        const auto n = block.getNumSamples();

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto* x = block.getWritePointer (channel);
            // A block at a time: all repeats are read before any of this block's input is written.
            // This matches the per-sample loop only because the 12000-sample delay is longer than
            // the block, so no read reaches a sample written in the same block.
            line.read (channel, echoSamples, repeats, n);
            for (int i = 0; i < n; ++i)
            {
                feed[i] = x[i] + echoFeedback * repeats[i];
                x[i] += 0.2f * repeats[i];
            }
            line.write (channel, feed, n);
            line.advance (channel, n);
        }
    }

    RingDelay line;
};

// The "Glue" character at 40 %: detector and gain, as the dynamics stage runs them at rest.
const auto glue = compressorCharacter (0);
// The threshold as a linear gain: -9.6 dB is about 0.331, compared against the linear envelope.
const auto threshold = juce::Decibels::decibelsToGain (-24.0f * 0.4f);

struct JuceCompressor : Contender
{
    JuceCompressor()
    {
        // The JUCE detector takes its rate and channel count from the spec.
        envelope.prepare (spec);
        envelope.setAttackTime (glue.attackMs);
        envelope.setReleaseTime (glue.releaseMs);
    }

    void process (juce::AudioBuffer<float>& block) override
    {
        // Above the threshold the gain is (env / threshold) raised to 1 / ratio - 1; with a ratio
        // of 4, say, the exponent is -0.75 and an envelope twice the threshold gives a gain of
        // about 0.59. Below it the gain is 1.
        const auto exponent = 1.0f / glue.ratio - 1.0f;
        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto* x = block.getWritePointer (channel);
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                const auto env = envelope.processSample (channel, x[i]);
                const auto gain = env < threshold ? 1.0f : std::pow (env * (1.0f / threshold), exponent);
                x[i] = gain * x[i];
            }
        }
    }

    juce::dsp::BallisticsFilter<float> envelope;
};

struct KernelCompressor : Contender
{
    KernelCompressor()
    {
        // This detector takes the rate and channel count directly rather than a ProcessSpec.
        envelope.prepare (sampleRate, numChannels);
        envelope.setAttackTime (glue.attackMs);
        envelope.setReleaseTime (glue.releaseMs);
    }

    void process (juce::AudioBuffer<float>& block) override
    {
        float env[blockSize], gains[blockSize];
        const auto n = block.getNumSamples();
        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto* x = block.getWritePointer (channel);
            // The whole block's envelope first, then every gain, then the multiply: three passes
            // where the JUCE contender does all three per sample.
            envelope.process (channel, x, env, n);
            // Handed the same threshold, reciprocal and exponent the JUCE contender uses inline.
            simd::kernels().compressorGains (env, threshold, 1.0f / threshold, 1.0f / glue.ratio - 1.0f, gains, n);
            for (int i = 0; i < n; ++i)
                x[i] = gains[i] * x[i];
        }
    }

    PeakEnvelope envelope;
};

// Both shelves at the typical settings ("Warm" +3 dB, "Silk" +2 dB), as the tone stage runs them at rest.
using ShelfCoefficients = juce::dsp::IIR::Coefficients<float>;
using ShelfDesign = juce::dsp::IIR::ArrayCoefficients<float>;

ShelfCoefficients::Ptr typicalShelf (bool low)
{
    // Starts from pass-through coefficients (b0 = 1, a0 = 1) and overwrites all six with the
    // design: 200 Hz at +3 dB (a gain of about 1.41) for the low shelf, 8 kHz at +2 dB (about
    // 1.26) for the high, both at Q 0.7071.
    auto coefficients = ShelfCoefficients::Ptr (new ShelfCoefficients (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f));
    *coefficients = low ? ShelfDesign::makeLowShelf (sampleRate, 200.0f, 0.7071f, juce::Decibels::decibelsToGain (3.0f))
                        : ShelfDesign::makeHighShelf (sampleRate, 8000.0f, 0.7071f, juce::Decibels::decibelsToGain (2.0f));
    return coefficients;
}

struct JuceShelves : Contender
{
    void process (juce::AudioBuffer<float>& block) override
    {
        juce::dsp::AudioBlock<float> view (block);
        // Low band first, then high, each channel through its own filter on a one-channel view.
        for (size_t band = 0; band < 2; ++band)
            for (size_t channel = 0; channel < numChannels; ++channel)
            {
                auto channelView = view.getSingleChannelBlock (channel);
                filters[band][channel].process (ReplacingContext (channelView));
            }
    }

    // Each band's coefficients are one shared object: both channels' filters point at it, while
    // each filter keeps its own state.
    ShelfCoefficients::Ptr low = typicalShelf (true), high = typicalShelf (false);
    juce::dsp::IIR::Filter<float> filters[2][numChannels] { { { low }, { low } }, { { high }, { high } } };
};

struct OwnShelves : Contender
{
    void process (juce::AudioBuffer<float>& block) override
    {
        // Both channels of a band in one call, each with its own memory; low band first, as in
        // JuceShelves.
        for (int band = 0; band < 2; ++band)
            processBiquadPair ((band == 0 ? low : high)->getRawCoefficients(), memories[band][0], memories[band][1],
                               block.getWritePointer (0), block.getWritePointer (1), block.getNumSamples());
    }

    ShelfCoefficients::Ptr low = typicalShelf (true), high = typicalShelf (false);
    // Two bands by two channels of filter state, carried from block to block.
    BiquadMemory memories[2][numChannels];
};

// Factories, not objects: each benchmark, table row and path gets a contender of its own.
struct Pair
{
    const char* name;
    std::function<std::unique_ptr<Contender>()> juce, kernel;
};

const Pair pairs[] = {
    { "reverb", [] { return std::make_unique<ReverbContender<juce::dsp::Reverb>>(); },
      [] { return std::make_unique<ReverbContender<ReverbKernel>>(); } },
    { "pre-delay line", [] { return std::make_unique<JucePreDelay>(); }, [] { return std::make_unique<RingPreDelay>(); } },
    { "echo line", [] { return std::make_unique<JuceEcho>(); }, [] { return std::make_unique<RingEcho>(); } },
    { "compressor", [] { return std::make_unique<JuceCompressor>(); }, [] { return std::make_unique<KernelCompressor>(); } },
    { "both shelves", [] { return std::make_unique<JuceShelves>(); }, [] { return std::make_unique<OwnShelves>(); } },
};

// Each iteration restores the same noise, so the input is identical every block while the
// contender's state (delay contents, envelope, filter memory) carries over; DoNotOptimize keeps
// the output from being discarded.
void runBlocks (benchmark::State& state, Contender& contender)
{
    const auto source = noiseBlock();
    auto block = source;

    for (auto _ : state)
    {
        block.makeCopyOf (source, true);
        contender.process (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
}

// state.range (0) indexes pairs; the DenseRange below registers one run per pair.
void juceObject (benchmark::State& state)
{
    const auto contender = pairs[state.range (0)].juce();
    runBlocks (state, *contender);
}

void ownKernel (benchmark::State& state)
{
    const auto contender = pairs[state.range (0)].kernel();
    runBlocks (state, *contender);
}

// CPU time of this thread only, so time spent descheduled is not counted.
double threadSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + 1.0e-9 * static_cast<double> (now.tv_nsec);
}

// Nanoseconds per block: the median of alternating rounds of one second of audio each.
double roundNs (Contender& contender, const juce::AudioBuffer<float>& source)
{
    // 750 blocks, one second at 48 kHz.
    constexpr int blocksPerRound = static_cast<int> (sampleRate) / blockSize;
    auto block = source;
    const auto begin = threadSeconds();
    for (int b = 0; b < blocksPerRound; ++b)
    {
        // The copy is inside the timed loop for both contenders, so it adds the same to each.
        block.makeCopyOf (source, true);
        contender.process (block);
    }
    return 1.0e9 * (threadSeconds() - begin) / blocksPerRound;
}

// JUCE and own rounds alternate, so a drift in machine speed reaches both; with 15 rounds the
// median is the eighth smallest, index 7.
void printTable (int rounds)
{
    const auto source = noiseBlock();
    std::printf ("\nEach kernel against the JUCE object it replaces (48 kHz stereo, %d-sample blocks, median of %d rounds)\n",
                 blockSize, rounds);
    std::printf ("%-16s %14s %14s %10s\n", "", "JUCE ns/blk", "own ns/blk", "speed-up");

    for (const auto& pair : pairs)
    {
        const auto juceObject = pair.juce();
        const auto kernel = pair.kernel();
        std::vector<double> juceTimes, kernelTimes;

        for (int round = 0; round < rounds; ++round)
        {
            juceTimes.push_back (roundNs (*juceObject, source));
            kernelTimes.push_back (roundNs (*kernel, source));
        }

        std::sort (juceTimes.begin(), juceTimes.end());
        std::sort (kernelTimes.begin(), kernelTimes.end());
        const auto juceNs = juceTimes[juceTimes.size() / 2], kernelNs = kernelTimes[kernelTimes.size() / 2];
        // Speed-up is JUCE over own: 1200 ns against 400 ns prints 3.00x.
        std::printf ("%-16s %14.0f %14.0f %9.2fx\n", pair.name, juceNs, kernelNs, juceNs / kernelNs);
    }

    std::printf ("A kernel is kept where it is at least 1.5x faster; the reverb's target is 1 / 0.35 = 2.86x.\n");
}

// Each kernel on each vector path the processor has, in alternating rounds, against SSE2's. The
// kernels without a path of their own (the lines and the shelves) show the noise between rounds.
void printPathTable (int rounds)
{
    const auto source = noiseBlock();
    const auto paths = simd::pathsHere();
    const auto before = simd::activePath();
    const auto sse2 = std::find (paths.begin(), paths.end(), simd::Path::sse2);
    // The reference column is SSE2 where the processor has it, the last path otherwise.
    const auto reference = sse2 == paths.end() ? paths.size() - 1 : static_cast<size_t> (sse2 - paths.begin());

    std::printf ("\nEach kernel on each vector path, ns per block (48 kHz stereo, %d-sample blocks, median of %d alternating rounds)\n",
                 blockSize, rounds);
    std::printf ("%-16s", "");
    for (const auto path : paths)
        std::printf (" %9s", simd::nameOf (path));
    std::printf ("   best / %s\n", simd::nameOf (paths[reference]));

    for (const auto& pair : pairs)
    {
        std::vector<std::unique_ptr<Contender>> kernels;
        std::vector<std::vector<double>> times (paths.size());
        // One contender per path, so no path inherits another's delay contents or envelope.
        for (size_t p = 0; p < paths.size(); ++p)
            kernels.push_back (pair.kernel());

        for (int round = 0; round < rounds; ++round)
            for (size_t p = 0; p < paths.size(); ++p)
            {
                // The path is set before each round, and the paths take turns within every pass.
                simd::usePath (paths[p]);
                times[p].push_back (roundNs (*kernels[p], source));
            }

        std::printf ("%-16s", pair.name);
        auto best = 1.0e30;
        std::vector<double> medians;
        for (auto& t : times)
        {
            std::sort (t.begin(), t.end());
            medians.push_back (t[t.size() / 2]);
            std::printf (" %9.0f", medians.back());
        }
        // Best leaves out the scalar path; a ratio below 1 means faster than the reference, so a
        // best of 400 ns against SSE2's 500 ns prints 0.80x.
        for (size_t p = 0; p < paths.size(); ++p)
            if (paths[p] != simd::Path::scalar)
                best = std::min (best, medians[p]);
        std::printf ("   %9.2fx\n", best / medians[reference]);
    }

    // Restores the path that was active before the table.
    simd::usePath (before);
}
} // namespace

BENCHMARK (juceObject)->DenseRange (0, static_cast<int> (std::size (pairs)) - 1);
BENCHMARK (ownKernel)->DenseRange (0, static_cast<int> (std::size (pairs)) - 1);

int main (int argc, char** argv)
{
    // Denormals are flushed on the main thread for the benchmarks and both tables.
    juce::ScopedNoDenormals noDenormals;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The tables run after the registered benchmarks, 15 rounds each.
    printTable (15);
    printPathTable (15);
    return 0;
}
