// The compressor's static curve (a steady tone's output level against its input level) for each
// character at four amounts, and its gain reduction over time on a kick-like drum hit.

#include "tools/render/curves/Measurements.h"

namespace
{
const juce::StringArray characters { "Glue", "Snap", "Squash" };

std::vector<ParameterAssignment> compressorAlone (const juce::String& character, double amountPercent)
{
    return PluginProbe::onlyStage ({ { "compEnabled", "on" }, { "compMode", character },
                                     { "compAmount", juce::String (amountPercent) } });
}

// The makeup gain the amount adds after the compressor, in dB: 6 dB at full amount.
double makeupDb (double amountPercent) { return 0.06 * amountPercent; }

double framePeak (const float* samples, int start, int length)
{
    auto peak = 0.0f;
    for (int i = start; i < start + length; ++i)
        peak = juce::jmax (peak, std::abs (samples[i]));
    return peak;
}

double frameEnergy (const float* samples, int start, int length)
{
    auto energy = 0.0;
    for (int i = start; i < start + length; ++i)
        energy += static_cast<double> (samples[i]) * samples[i];
    return energy;
}

// A staircase of 1 kHz sine steps rising from -48 to 0 dBFS: rising, each step only waits for
// the attack (the slowest, Glue's 30 ms, settles in a fraction of a step).
constexpr double lowestLevelDb = -48.0, highestLevelDb = 0.0, levelStepDb = 2.0, stepSeconds = 0.25,
                 measuredSeconds = 0.05, toneHz = 1000.0;
const std::vector<double> amountsPercent { 25.0, 50.0, 75.0, 100.0 };

std::vector<double> staircaseLevels()
{
    std::vector<double> levels;
    for (auto level = lowestLevelDb; level <= highestLevelDb + 1.0e-9; level += levelStepDb)
        levels.push_back (level);
    return levels;
}

std::vector<float> staircase (const std::vector<double>& levels, int stepLength, double sampleRate)
{
    std::vector<float> signal;
    for (const auto level : levels)
    {
        const auto amplitude = std::pow (10.0, level / 20.0);
        for (int i = 0; i < stepLength; ++i)
        {
            const auto phase = juce::MathConstants<double>::twoPi * toneHz * i / sampleRate;
            signal.push_back (static_cast<float> (amplitude * std::sin (phase)));
        }
    }
    return signal;
}

// A kick-like hit peaking near -2 dBFS: a sine falling from 160 Hz to 50 Hz under a 120 ms decay,
// with a 4 ms click of noise on top (a fixed seed, so every run hears the same hit).
std::vector<float> drumHit (int length, double sampleRate)
{
    juce::Random noise (46);
    std::vector<float> signal (static_cast<size_t> (length));

    for (int i = 0; i < length; ++i)
    {
        const auto t = i / sampleRate;
        const auto cycles = 50.0 * t + 110.0 * 0.03 * (1.0 - std::exp (-t / 0.03)); // 160 Hz falling to 50 Hz
        const auto phase = juce::MathConstants<double>::twoPi * cycles;
        const auto body = 0.7 * std::exp (-t / 0.12) * std::sin (phase);
        const auto click = 0.25 * std::exp (-t / 0.004) * (2.0 * noise.nextDouble() - 1.0);
        signal[static_cast<size_t> (i)] = static_cast<float> (body + click);
    }
    return signal;
}

constexpr double hitAmountPercent = 75.0, hitSeconds = 0.6, frameSeconds = 0.001;
} // namespace

std::optional<CurveTable> measureDynamicsStatic (const PluginProbe& probe, juce::String& error)
{
    const auto rate = probe.getSampleRate();
    const auto levels = staircaseLevels();
    const auto stepLength = juce::roundToInt (stepSeconds * rate);
    const auto measuredLength = juce::roundToInt (measuredSeconds * rate);
    const auto signal = staircase (levels, stepLength, rate);

    CurveTable table;
    table.name = "dynamics-static";
    table.notes.add ("Dynamics alone (every other stage off): output peak in dBFS of a steady 1 kHz sine against its"
                     " input peak, makeup included, for each character at each amount");
    table.notes.add ("steps of " + juce::String (levelStepDb, 0) + " dB rising from " + juce::String (lowestLevelDb, 0)
                     + " dBFS, each " + juce::String (stepSeconds * 1000.0, 0) + " ms, measured over its last "
                     + juce::String (measuredSeconds * 1000.0, 0) + " ms, at " + juce::String (rate, 0) + " Hz");
    table.columns.add ("input_dbfs");
    for (const auto level : levels)
        table.rows.push_back ({ level });

    for (const auto& character : characters)
        for (const auto amount : amountsPercent)
        {
            const auto output = probe.run (compressorAlone (character, amount), signal, error);
            if (! output.has_value())
                return std::nullopt;

            table.columns.add (character + " " + juce::String (amount, 0) + " %");
            for (size_t step = 0; step < levels.size(); ++step)
            {
                const auto end = static_cast<int> (step + 1) * stepLength;
                const auto peak = framePeak (output->getReadPointer (0), end - measuredLength, measuredLength);
                table.rows[step].push_back (levelDb (peak));
            }
        }

    return table;
}

// The gain the compressor applies is the output over the input with the makeup taken out: the
// stage only multiplies each sample. Taken over 1 ms frames as a ratio of energies, it stays exact
// where the hit crosses zero.
std::optional<CurveTable> measureDynamicsDrumHit (const PluginProbe& probe, juce::String& error)
{
    const auto rate = probe.getSampleRate();
    const auto length = juce::roundToInt (hitSeconds * rate);
    const auto frame = juce::roundToInt (frameSeconds * rate);
    const auto hit = drumHit (length, rate);

    CurveTable table;
    table.name = "dynamics-drum-hit";
    table.notes.add ("Dynamics alone (every other stage off) at " + juce::String (hitAmountPercent, 0)
                     + " % on a kick-like hit: peak in dBFS of the input and of each character's output (makeup"
                     " included) per 1 ms frame, and the gain reduction in dB (makeup left out)");
    table.notes.add ("the hit: a sine falling from 160 Hz to 50 Hz under a 120 ms decay with a 4 ms noise click, at "
                     + juce::String (rate, 0) + " Hz");
    table.columns.add ("time_ms");
    table.columns.add ("input_dbfs");

    const auto frames = length / frame;
    for (int f = 0; f < frames; ++f)
        table.rows.push_back ({ f * frameSeconds * 1000.0, levelDb (framePeak (hit.data(), f * frame, frame)) });

    for (const auto& character : characters)
    {
        const auto output = probe.run (compressorAlone (character, hitAmountPercent), hit, error);
        if (! output.has_value())
            return std::nullopt;

        table.columns.add (character + " output_dbfs");
        table.columns.add (character + " reduction_db");
        const auto* out = output->getReadPointer (0);

        for (int f = 0; f < frames; ++f)
        {
            const auto inputEnergy = frameEnergy (hit.data(), f * frame, frame);
            const auto outputEnergy = frameEnergy (out, f * frame, frame);
            const auto gainDb = inputEnergy > 0.0 ? energyDb (outputEnergy / inputEnergy) - makeupDb (hitAmountPercent)
                                                  : 0.0;
            auto& row = table.rows[static_cast<size_t> (f)];
            row.push_back (levelDb (framePeak (out, f * frame, frame)));
            row.push_back (gainDb);
        }
    }

    return table;
}
