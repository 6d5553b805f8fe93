// The returns' impulse responses: each space's decay as energy per 10 ms frame, and the echo's
// repeats at each division as the peak per 5 ms frame. The dry signal is taken out by a run with
// the return switched off, so only the return itself is drawn.

#include "tools/render/curves/Measurements.h"

namespace
{
// Peaks are divided by this amplitude, and energies by its square, so every curve reads relative
// to the impulse.
constexpr float impulseAmplitude = 0.5f;

// A parameter prefix, naming which space stage, with the value given to that stage's Type
// parameter.
struct Space
{
    const char* parameterPrefix;
    const char* type;
};

// Three types for each of the two space stages, giving columns such as "A Room" and "B Vast".
const Space spaces[] { { "spaceA", "Room" }, { "spaceA", "Hall" }, { "spaceA", "Cathedral" },
                       { "spaceB", "Close" }, { "spaceB", "Wide" }, { "spaceB", "Vast" } };
const juce::StringArray divisions { "Slap", "8th", "Quarter" };

// At 48 kHz this is 384000 samples in frames of 480, so there are 800 rows.
constexpr double decaySeconds = 8.0, decayFrameSeconds = 0.01;
// At 48 kHz this is 120000 samples in frames of 240, so there are 500 rows.
constexpr double echoSeconds = 2.5, echoFrameSeconds = 0.005, echoFeedbackPercent = 35.0;

// The return alone: what the run with it heard less what the same run without it heard.
std::optional<juce::AudioBuffer<float>> returnOnly (const PluginProbe& probe,
                                                    const std::vector<ParameterAssignment>& settings,
                                                    const std::vector<float>& signal, juce::String& error)
{
    // Both runs go through `onlyStage`, so the dry run has every stage off and differs from the
    // wet run only in the settings given.
    auto heard = probe.run (PluginProbe::onlyStage (settings), signal, error);
    const auto dry = probe.run (PluginProbe::onlyStage ({}), signal, error);
    if (! heard.has_value() || ! dry.has_value())
        return std::nullopt;

    // Adds the dry run at gain -1, so the dry run is subtracted from the wet one sample by sample.
    // Both buffers are as long as `signal`.
    for (int channel = 0; channel < 2; ++channel)
        heard->addFrom (channel, 0, *dry, channel, 0, dry->getNumSamples(), -1.0f);
    return heard;
}
} // namespace

std::optional<CurveTable> measureSpaceDecay (const PluginProbe& probe, juce::String& error)
{
    const auto rate = probe.getSampleRate();
    const auto length = juce::roundToInt (decaySeconds * rate);
    const auto frame = juce::roundToInt (decayFrameSeconds * rate);
    // Integer division: samples past the last whole frame are left out of the table.
    const auto frames = length / frame;

    CurveTable table;
    table.name = "space-decay";
    table.notes.add ("Each space alone at 100 % mix, no pre-delay (every other stage off): energy of its return per"
                     " 10 ms frame in dB, both channels averaged, relative to the energy of the impulse that excited"
                     " it");
    table.notes.add ("impulse of " + juce::String (impulseAmplitude) + " at " + juce::String (rate, 0)
                     + " Hz; -150 means silence");
    table.columns.add ("time_ms");
    for (int f = 0; f < frames; ++f)
        table.rows.push_back ({ f * decayFrameSeconds * 1000.0 });

    // With an amplitude of 0.5, this is 0.25.
    const auto impulseEnergy = static_cast<double> (impulseAmplitude) * impulseAmplitude;

    for (const auto& space : spaces)
    {
        const juce::String prefix (space.parameterPrefix);
        // The impulse is as long as the whole decay window, so the run's output covers every
        // frame.
        const auto wet = returnOnly (probe, { { prefix + "Enabled", "on" }, { prefix + "Type", space.type },
                                              { prefix + "Mix", "100" }, { prefix + "PreDelay", "0" } },
                                     impulse (impulseAmplitude, length), error);
        if (! wet.has_value())
            return std::nullopt;

        table.columns.add (juce::String (prefix == "spaceA" ? "A " : "B ") + space.type);
        for (int f = 0; f < frames; ++f)
        {
            auto energy = 0.0;
            for (int channel = 0; channel < 2; ++channel)
                for (int i = f * frame; i < (f + 1) * frame; ++i)
                    energy += 0.5 * static_cast<double> (wet->getSample (channel, i)) * wet->getSample (channel, i);

            // The 0.5 factor averages the two channels. A frame averaging 0.0025 gives 0.0025 /
            // 0.25 = 0.01, which is -20 dB. A silent frame gives the -150 floor.
            table.rows[static_cast<size_t> (f)].push_back (energyDb (energy / impulseEnergy));
        }
    }

    return table;
}

std::optional<CurveTable> measureEchoRepeats (const PluginProbe& probe, juce::String& error)
{
    const auto rate = probe.getSampleRate();
    const auto length = juce::roundToInt (echoSeconds * rate);
    const auto frame = juce::roundToInt (echoFrameSeconds * rate);
    const auto frames = length / frame;

    CurveTable table;
    table.name = "echo-repeats";
    table.notes.add ("The echo alone at 100 % mix and " + juce::String (echoFeedbackPercent, 0)
                     + " % feedback (every other stage off), at the manual tempo of 120 BPM: peak of its return"
                       " per 5 ms frame in dB relative to the impulse, for each division");
    table.notes.add ("impulse of " + juce::String (impulseAmplitude) + " at " + juce::String (rate, 0)
                     + " Hz, left channel; -150 means silence");
    table.columns.add ("time_ms");
    for (int f = 0; f < frames; ++f)
        table.rows.push_back ({ f * echoFrameSeconds * 1000.0 });

    for (const auto& division : divisions)
    {
        // Every division uses the same feedback, so the columns differ only in the spacing of the
        // repeats.
        const auto wet = returnOnly (probe,
                                     { { "echoEnabled", "on" }, { "echoDivision", division }, { "echoMix", "100" },
                                       { "echoFeedback", juce::String (echoFeedbackPercent) } },
                                     impulse (impulseAmplitude, length), error);
        if (! wet.has_value())
            return std::nullopt;

        table.columns.add (division);
        for (int f = 0; f < frames; ++f)
        {
            auto peak = 0.0f;
            for (int i = f * frame; i < (f + 1) * frame; ++i)
                peak = juce::jmax (peak, std::abs (wet->getSample (0, i)));

            // Left channel only. A repeat peaking at 0.175 gives 0.35, which is about -9.1 dB.
            table.rows[static_cast<size_t> (f)].push_back (levelDb (peak / impulseAmplitude));
        }
    }

    return table;
}
