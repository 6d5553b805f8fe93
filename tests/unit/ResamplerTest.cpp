// The oversampling's half-band stages and resampler on their own, against their design: a flat
// pass band and the stopband depth asked of JUCE's equiripple design (100 dB), measured on sines at
// frequencies that fall on whole DFT bins; and the resampler's latency, the same in blocks of any
// length up to the prepared size, and through the chain in blocks longer than that.

#include "dsp/Chain.h"
#include "dsp/kernels/HalfBandStage.h"
#include "dsp/kernels/Resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
constexpr double pi = 3.14159265358979323846;

// Bins of `period` samples: a sine whose whole number of cycles fits one period has all its energy
// in one bin, so its amplitude is read with no window.
constexpr int period = 2000;

std::vector<float> sine (int length, double cyclesPerSample, int delay = 0)
{
    std::vector<float> x (static_cast<size_t> (length));
    for (int n = 0; n < length; ++n)
        x[static_cast<size_t> (n)] = static_cast<float> (std::sin (2.0 * pi * cyclesPerSample * (n - delay)));
    return x;
}

// The amplitude of bin k over the last `period` samples of y.
double amplitudeAt (const std::vector<float>& y, int k)
{
    std::complex<double> sum;
    const auto start = y.size() - static_cast<size_t> (period);
    for (int n = 0; n < period; ++n)
        sum += static_cast<double> (y[start + static_cast<size_t> (n)]) * std::polar (1.0, -2.0 * pi * k * n / period);
    return 2.0 * std::abs (sum) / period;
}

double db (double amplitude) { return 20.0 * std::log10 (std::max (amplitude, 1.0e-12)); }

struct StageDesign
{
    const char* name;
    float upTransition, downTransition;
};

// The resampler's two stages: the outer one next to the audio band, the inner one far above it.
const StageDesign stages[] = { { "outer", 0.05f, 0.03f }, { "inner", 0.10f, 0.10f } };
} // namespace

// Up: a sine of the input gives the same sine at the doubled rate at its own level, and its image
// (mirrored about the input's Nyquist frequency) at least 100 dB down, less a dB for roundings.
// Input frequencies are bins of the input period (period / 2 samples); at the doubled rate an input
// bin k is bin k, and its image bin period / 2 - k.
TEST (HalfBandStage, UpKeepsThePassBandAndRejectsTheImage)
{
    for (const auto& design : stages)
    {
        // Pass band: below 0.25 - transition / 2 of the doubled rate.
        const auto passEdgeBin = static_cast<int> ((0.25 - design.upTransition / 2.0) * period);

        for (const auto bin : { 20, 200, passEdgeBin * 9 / 10 })
        {
            HalfBandStage stage (design.upTransition, -100.0f, design.downTransition, -100.0f);
            constexpr int inputLength = 4 * period;
            stage.prepare (1, inputLength);
            const auto x = sine (inputLength, static_cast<double> (bin) / period * 2.0);
            std::vector<float> y (2 * inputLength);
            stage.up (0, x.data(), y.data(), inputLength);

            EXPECT_NEAR (db (amplitudeAt (y, bin)), 0.0, 0.01) << design.name << ", bin " << bin;
            EXPECT_LT (db (amplitudeAt (y, period / 2 - bin)), -99.0) << design.name << ", image of bin " << bin;
        }
    }
}

// Down: a sine in the pass band of the doubled rate keeps its level; one in the stop band (above
// 0.25 + transition / 2) would fold onto bin (period / 2 - bin) of the halved rate and is at least
// 100 dB down there. Output bins are those of period / 2 samples, read over the last full period.
TEST (HalfBandStage, DownKeepsThePassBandAndRejectsWhatWouldFold)
{
    for (const auto& design : stages)
    {
        const auto stopEdgeBin = static_cast<int> (std::ceil ((0.25 + design.downTransition / 2.0) * period));

        for (const auto phase : { 0, 1 })
        {
            HalfBandStage stage (design.upTransition, -100.0f, design.downTransition, -100.0f);
            constexpr int outputLength = 4 * period;
            stage.prepare (1, outputLength);
            stage.setDownPhase (phase);

            const auto passing = sine (2 * outputLength, 300.0 / period);
            std::vector<float> y (outputLength);
            stage.down (0, passing.data(), y.data(), outputLength);
            // 300 cycles in `period` samples of the doubled rate are 600 in `period` of the halved.
            EXPECT_NEAR (db (amplitudeAt (y, 600)), 0.0, 0.01) << design.name << ", phase " << phase;

            for (const auto bin : { stopEdgeBin + 10, 800, 950 })
            {
                stage.reset();
                const auto folding = sine (2 * outputLength, static_cast<double> (bin) / period);
                stage.down (0, folding.data(), y.data(), outputLength);
                EXPECT_LT (db (amplitudeAt (y, period - 2 * bin)), -99.0) << design.name << ", bin " << bin << ", phase " << phase;
            }
        }
    }
}

// The resampler, up and straight down, delays a band-limited signal by latency() samples and gives
// it back (within -100 dBFS: the pass band's ripple and roundings), in blocks of 1, of odd lengths
// and of the prepared size alike.
TEST (Resampler, UpAndDownDelaysByItsLatencyInBlocksOfAnyLength)
{
    constexpr int prepared = 512, length = 6000;

    for (const auto doublings : { 1, 2 })
        for (const auto blockSize : { 1, 37, 101, prepared })
        {
            Resampler resampler (doublings);
            resampler.prepare (1, prepared);
            const auto latency = resampler.latency();
            ASSERT_GT (latency, 0);

            const auto x = sine (length, 0.1234);
            std::vector<float> y (length);
            for (int start = 0; start < length; start += blockSize)
            {
                const auto n = std::min (blockSize, length - start);
                resampler.up (0, x.data() + start, n);
                resampler.down (0, y.data() + start, n);
            }

            const auto expected = sine (length, 0.1234, latency);
            auto largest = 0.0f;
            for (int n = 2 * latency; n < length; ++n)
                largest = std::max (largest, std::abs (y[static_cast<size_t> (n)] - expected[static_cast<size_t> (n)]));
            EXPECT_LT (db (largest), -100.0) << doublings << " doublings, blocks of " << blockSize << ", latency " << latency;
        }
}

// Through the chain, a block four times the prepared size at 4x runs as pieces of the prepared size:
// an impulse comes out centred the reported latency late, as it does in blocks of one.
TEST (Resampler, AChainBlockLongerThanPreparedKeepsTheLatency)
{
    constexpr int prepared = 64;

    for (const auto blockSize : { 1, 4 * prepared })
    {
        ChainSettings settings;
        settings.dynamics.oversampling = 2;
        Chain chain;
        chain.prepare (48000.0, prepared, 1, settings);
        const auto latency = chain.latencyOf (2);
        ASSERT_GT (latency, 0);
        ASSERT_LT (latency, 4 * prepared);

        juce::AudioBuffer<float> block (1, blockSize);
        for (int i = 0; i < 8192 / blockSize; ++i) // past the trims' fade-in from silence
        {
            block.clear();
            chain.process (block, settings, i == 0);
        }

        std::vector<float> heard;
        for (int start = 0; start < 4 * prepared; start += blockSize)
        {
            block.clear();
            if (start == 0)
                block.setSample (0, 0, 1.0f);
            chain.process (block, settings, false);
            heard.insert (heard.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
        }

        size_t loudest = 0;
        for (size_t i = 1; i < heard.size(); ++i)
            if (std::abs (heard[i]) > std::abs (heard[loudest]))
                loudest = i;
        EXPECT_EQ (static_cast<int> (loudest), latency) << "blocks of " << blockSize;
        EXPECT_NEAR (heard[loudest], 1.0f, 0.05f) << "blocks of " << blockSize;
    }
}
