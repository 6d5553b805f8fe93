// lumbra-render curves: the strip's curves measured through the built plug-in, as CSV files the
// manual's pictures are drawn from (scripts/make-pictures.sh), or one printed.

#include "tools/render/Commands.h"
#include "tools/render/curves/Measurements.h"

#include <iostream>

// Built once, on the first call. The vector's order is the order the measurements run and print
// in.
const std::vector<NamedMeasurement>& allMeasurements()
{
    static const std::vector<NamedMeasurement> measurements {
        { "low-characters", measureLowCharacters },       { "high-characters", measureHighCharacters },
        { "dynamics-static", measureDynamicsStatic },     { "dynamics-drum-hit", measureDynamicsDrumHit },
        { "space-decay", measureSpaceDecay },             { "echo-repeats", measureEchoRepeats },
    };
    return measurements;
}

// With no curve given, every measurement runs. Otherwise only an exact name match runs, and an
// unknown name lists the valid ones.
int runCurves (const RenderArguments& args)
{
    std::vector<NamedMeasurement> chosen;
    juce::StringArray names;
    for (const auto& measurement : allMeasurements())
    {
        names.add (measurement.name);
        if (args.curve.isEmpty() || args.curve == measurement.name)
            chosen.push_back (measurement);
    }

    if (chosen.empty())
        return fail ("unknown curve '" + args.curve + "' (" + names.joinIntoString (", ") + ")");

    juce::String error;
    // A default-constructed `File` means no plug-in was given, so the default bundle is used.
    const auto bundle = args.plugin != juce::File() ? args.plugin : defaultBundle();
    auto found = findPlugin (bundle, error);
    if (! found.has_value())
        return fail (error);

    // One probe is shared by every measurement. Each `run` builds a fresh instance from it.
    const PluginProbe probe (std::move (*found), args.sampleRate.value_or (48000.0), args.blockSize);

    if (args.output != juce::File() && ! args.output.createDirectory())
        return fail ("cannot make the folder " + args.output.getFullPathName());

    for (const auto& measurement : chosen)
    {
        const auto table = measurement.measure (probe, error);
        if (! table.has_value())
            return fail (juce::String (measurement.name) + ": " + error);

        // Without an output folder, each chosen table's CSV goes to standard output, one after
        // another.
        if (args.output == juce::File())
        {
            std::cout << table->toCsv();
            continue;
        }

        const auto file = args.output.getChildFile (table->name + ".csv");
        if (! file.replaceWithText (table->toCsv()))
            return fail ("cannot write " + file.getFullPathName());

        // The first column is the horizontal axis, so the number of curves is one less than the
        // number of columns.
        std::cout << "wrote " << file.getFullPathName() << " (" << table->rows.size() << " rows, "
                  << table->columns.size() - 1 << " curves)" << std::endl;
    }
    return 0;
}
