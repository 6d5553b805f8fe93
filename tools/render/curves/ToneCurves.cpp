// Each shelf character's magnitude response at four gains: the band alone, its impulse response
// through the plug-in, transformed at frequencies a twelfth of an octave apart.

#include "tools/render/curves/Measurements.h"

#include <complex>

namespace
{
// Each measured magnitude is divided by this before conversion to dB, so a band that passes the
// impulse unchanged reads 0 dB at every frequency.
constexpr float impulseAmplitude = 0.25f;
constexpr int responseLength = 16384; // 0.34 s at 48 kHz: the 80 Hz shelf has rung out long before
constexpr int pointsPerOctave = 12;
constexpr double lowestHz = 20.0;
const std::vector<double> gainsDb { 12.0, 6.0, -6.0, -12.0 };

// Builds 121 points, 20 Hz times 2^(step/12) for steps 0 to 120, spanning ten octaves from 20 Hz
// up to 20480 Hz.
std::vector<double> frequencies()
{
    std::vector<double> result;
    for (int step = 0; step <= 10 * pointsPerOctave; ++step)
        result.push_back (lowestHz * std::pow (2.0, static_cast<double> (step) / pointsPerOctave));
    return result;
}

// The response's magnitude at one frequency: its discrete-time Fourier transform there.
double magnitudeAt (const float* response, int length, double frequency, double sampleRate)
{
    // Sums h[n]·e^(−iωn) by repeated multiplication: `turn` is e^(−iω) for one sample, and
    // `rotation` carries its n-th power. At 12 kHz and a 48 kHz rate, `turn` is −i, so `rotation`
    // cycles 1, −i, −1, i.
    const auto turn = std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency / sampleRate);
    std::complex<double> rotation (1.0, 0.0), sum (0.0, 0.0);

    for (int n = 0; n < length; ++n)
    {
        sum += static_cast<double> (response[n]) * rotation;
        rotation *= turn;
    }
    return std::abs (sum);
}

// Makes three characters times four gains, so twelve runs, each on a fresh instance. One failed
// run returns nothing, with `error` as the probe set it, and the partial table is dropped.
std::optional<CurveTable> measureShelf (const PluginProbe& probe, bool low, juce::String& error)
{
    const juce::String band = low ? "low" : "high";
    const juce::StringArray characters = low ? juce::StringArray { "Warm", "Deep", "Air-Cut" }
                                             : juce::StringArray { "Silk", "Sheen", "Crisp" };
    const auto points = frequencies();

    CurveTable table;
    table.name = band + "-characters";
    table.notes.add ((low ? "Low" : "High")
                     + juce::String (" band alone (every other stage off): magnitude response in dB of each character"
                                     " at each gain"));
    table.notes.add ("impulse of " + juce::String (impulseAmplitude) + " through the plug-in at "
                     + juce::String (probe.getSampleRate(), 0) + " Hz, " + juce::String (responseLength)
                     + " samples of response, left channel");
    table.columns.add ("frequency_hz");
    // Every row is first given its frequency, so each run appends exactly one value to each row,
    // and row i stays aligned with points[i] and with the column added for that run.
    table.rows.assign (points.size(), {});
    for (size_t i = 0; i < points.size(); ++i)
        table.rows[i].push_back (points[i]);

    for (const auto& character : characters)
        for (const auto gain : gainsDb)
        {
            // The parameter IDs take the band as a prefix, as in "lowEnabled", "lowMode" and
            // "lowGain". onlyStage switches every other stage off.
            const auto response = probe.run (PluginProbe::onlyStage ({ { band + "Enabled", "on" },
                                                                       { band + "Mode", character },
                                                                       { band + "Gain", juce::String (gain) } }),
                                             impulse (impulseAmplitude, responseLength), error);
            if (! response.has_value())
                return std::nullopt;

            // Produces captions such as "Warm +12 dB" or "Silk -6 dB". Negative gains carry their
            // own minus sign, and only positive ones get a "+".
            table.columns.add (character + " " + (gain > 0.0 ? "+" : "") + juce::String (gain, 0) + " dB");
            // Only channel 0 (left) is transformed, as the notes say.
            for (size_t i = 0; i < points.size(); ++i)
                table.rows[i].push_back (levelDb (magnitudeAt (response->getReadPointer (0), responseLength, points[i],
                                                               probe.getSampleRate())
                                                  / impulseAmplitude));
        }

    return table;
}
} // namespace

std::optional<CurveTable> measureLowCharacters (const PluginProbe& probe, juce::String& error)
{
    return measureShelf (probe, true, error);
}

std::optional<CurveTable> measureHighCharacters (const PluginProbe& probe, juce::String& error)
{
    return measureShelf (probe, false, error);
}
