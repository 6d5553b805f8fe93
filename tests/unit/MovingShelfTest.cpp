#include "dsp/ShelfBand.h"
#include "tests/support/CookbookShelf.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;

struct MovingCase
{
    ShelfBand::Kind kind;
    float cornerHz;
    float fromDb, toDb;
};

// A low and a high tone, both where the shelves act.
float testSignal (int n)
{
    const auto t = static_cast<double> (n) / rate;
    return static_cast<float> (0.3 * std::sin (juce::MathConstants<double>::twoPi * 90.0 * t)
                               + 0.3 * std::sin (juce::MathConstants<double>::twoPi * 9000.0 * t));
}
} // namespace

// While the gain glides, the band follows the cookbook shelf designed anew every sample (in double
// precision, along the same S-curve, run as a float filter) to within a few ten-thousandths: the
// coefficients move every sample, with no step the signal could be modulated by.
TEST (MovingShelf, AGlidingGainFollowsAShelfDesignedEverySample)
{
    const MovingCase cases[] = {
        { ShelfBand::Kind::low, 200.0f, 0.0f, 12.0f },
        { ShelfBand::Kind::low, 80.0f, 9.0f, -15.0f },
        { ShelfBand::Kind::high, 8000.0f, 0.0f, 12.0f },
        { ShelfBand::Kind::high, 10000.0f, -12.0f, 6.0f },
    };

    for (const auto& c : cases)
    {
        ShelfBand band (c.kind);
        band.prepare ({ rate, static_cast<juce::uint32> (block), 2 });
        band.setTargets ({ true, c.cornerHz, c.fromDb }, true);

        const auto bandKind = c.kind == ShelfBand::Kind::low ? Band::low : Band::high;
        BiquadMemory reference;
        const auto designFor = [&] (float gainDb)
        {
            const CookbookShelf design (bandKind, rate, c.cornerHz, gainDb);
            return std::array<float, 5> { (float) design.b0, (float) design.b1, (float) design.b2, (float) design.a1,
                                          (float) design.a2 };
        };
        auto coefficients = designFor (c.fromDb);
        Glide gain;
        prepareGlide (gain, rate, c.fromDb);
        juce::AudioBuffer<float> audio (2, block), scratch (2, block);
        auto worst = 0.0f;

        for (int b = 0; b < 12; ++b)
        {
            if (b == 4)
            {
                band.setTargets ({ true, c.cornerHz, c.toDb }, false);
                gain.setTargetValue (c.toDb);
            }

            for (int i = 0; i < block; ++i)
                for (int channel = 0; channel < 2; ++channel)
                    audio.setSample (channel, i, testSignal (b * block + i));

            band.process (audio, scratch, 2, block);

            for (int i = 0; i < block; ++i)
            {
                if (b >= 4)
                    coefficients = designFor (gain.getNextValue());
                const auto expected = reference.process (coefficients.data(), testSignal (b * block + i));
                for (int channel = 0; channel < 2; ++channel)
                    worst = std::max (worst, std::abs (audio.getSample (channel, i) - expected));
            }
        }

        // The output reaches about 2.4 at +12 dB. A gain moved in steps of 16 samples misses by 0.007
        // to 0.014 here; the float rounding of a low shelf's design alone, by up to 0.0004.
        EXPECT_LT (worst, 6.0e-4) << c.cornerHz << " Hz, " << c.fromDb << " to " << c.toDb << " dB";
    }
}
