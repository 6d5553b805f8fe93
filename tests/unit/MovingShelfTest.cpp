#include "dsp/kernels/FastMath.h"
#include "dsp/stages/ShelfBand.h"
#include "tests/support/CookbookShelf.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 100; // not a multiple of the shelf's runs of designs

struct MovingCase
{
    ShelfBand::Kind kind;
    float fromHz, toHz;
    float fromDb, toDb;
    float within; // largest difference allowed, on an output reaching about 2.4
};

// A low and a high tone, both where the shelves act.
float testSignal (int n)
{
    const auto t = static_cast<double> (n) / rate;
    return static_cast<float> (0.3 * std::sin (juce::MathConstants<double>::twoPi * 90.0 * t)
                               + 0.3 * std::sin (juce::MathConstants<double>::twoPi * 9000.0 * t));
}

std::array<float, 5> cookbookCoefficients (Band band, double cornerHz, double gainDb)
{
    const CookbookShelf design (band, rate, cornerHz, gainDb);
    return { (float) design.b0, (float) design.b1, (float) design.b2, (float) design.a1, (float) design.a2 };
}
} // namespace

// While the gain or the corner glides, the band follows the cookbook shelf designed anew every
// sample (in double precision, along the same S-curves, run as a float filter): the coefficients
// move every sample, with no step the signal could be modulated by. A high shelf follows it to
// within float rounding. A low shelf's poles sit so near 1 that the float rounding of its
// coefficients alone moves the output by up to 4e-4; a gain moved in steps of 16 samples would
// miss by 0.007 to 0.014.
TEST (MovingShelf, AGlidingGainOrCornerFollowsAShelfDesignedEverySample)
{
    const MovingCase cases[] = {
        { ShelfBand::Kind::low, 200.0f, 200.0f, 0.0f, 12.0f, 6.0e-4f },
        { ShelfBand::Kind::low, 80.0f, 80.0f, 9.0f, -15.0f, 6.0e-4f },
        { ShelfBand::Kind::low, 200.0f, 80.0f, 12.0f, 12.0f, 6.0e-4f },
        { ShelfBand::Kind::high, 8000.0f, 8000.0f, 0.0f, 12.0f, 2.0e-6f },
        { ShelfBand::Kind::high, 10000.0f, 10000.0f, -12.0f, 6.0f, 2.0e-6f },
        { ShelfBand::Kind::high, 8000.0f, 5000.0f, 12.0f, 12.0f, 2.0e-6f },
        { ShelfBand::Kind::high, 10000.0f, 5000.0f, -6.0f, 9.0f, 2.0e-6f },
    };

    for (const auto& c : cases)
    {
        ShelfBand band (c.kind);
        band.prepare ({ rate, static_cast<juce::uint32> (block), 2 });
        band.setTargets ({ true, c.fromHz, c.fromDb }, true);

        const auto bandKind = c.kind == ShelfBand::Kind::low ? Band::low : Band::high;
        BiquadMemory reference;
        auto coefficients = cookbookCoefficients (bandKind, c.fromHz, c.fromDb);
        Glide gain, octaves;
        prepareGlide (gain, rate, c.fromDb);
        prepareGlide (octaves, rate, std::log2 (c.fromHz));
        juce::AudioBuffer<float> audio (2, block), scratch (2, block);
        auto worst = 0.0f;

        for (int b = 0; b < 20; ++b)
        {
            if (b == 4)
            {
                band.setTargets ({ true, c.toHz, c.toDb }, false);
                gain.setTargetValue (c.toDb);
                octaves.setTargetValue (std::log2 (c.toHz));
            }

            for (int i = 0; i < block; ++i)
                for (int channel = 0; channel < 2; ++channel)
                    audio.setSample (channel, i, testSignal (b * block + i));

            band.process (audio, scratch, 2, block);

            for (int i = 0; i < block; ++i)
            {
                if (b >= 4)
                    coefficients = cookbookCoefficients (bandKind, std::exp2 ((double) octaves.getNextValue()),
                                                         gain.getNextValue());
                const auto expected = reference.process (coefficients.data(), testSignal (b * block + i));
                for (int channel = 0; channel < 2; ++channel)
                    worst = std::max (worst, std::abs (audio.getSample (channel, i) - expected));
            }
        }

        EXPECT_LT (worst, c.within) << c.fromHz << " to " << c.toHz << " Hz, " << c.fromDb << " to " << c.toDb << " dB";
    }
}

// The polynomials the moving shelf designs with, against the library, over the ranges it uses them
// in: corners of 2 Hz to 0.45 of the rate (angles up to 0.9 pi), gains of -100 to +30 dB.
TEST (MovingShelf, ItsExponentialSineAndCosineAreTheLibrarysToAFewRoundings)
{
    auto worstExp = 0.0, worstSin = 0.0, worstCos = 0.0;

    for (int i = 0; i <= 4000; ++i)
    {
        const auto x = -20.0f + 40.0f * static_cast<float> (i) / 4000.0f;
        const auto got = simd::first (fastMath::exp2 (simd::Floats (x)));
        worstExp = std::max (worstExp, std::abs (got / std::exp2 ((double) x) - 1.0));

        const auto angle = 0.9f * juce::MathConstants<float>::pi * static_cast<float> (i) / 4000.0f;
        simd::Floats sine, cosine;
        fastMath::sinCos (simd::Floats (angle), sine, cosine);
        worstSin = std::max (worstSin, std::abs (simd::first (sine) - std::sin ((double) angle)));
        worstCos = std::max (worstCos, std::abs (simd::first (cosine) - std::cos ((double) angle)));
    }

    EXPECT_LT (worstExp, 4.0e-7); // relative: about three float roundings
    EXPECT_LT (worstSin, 2.5e-7); // absolute, as the design adds them to terms near 1
    EXPECT_LT (worstCos, 2.5e-7);
}
