/*
 * Turns a CurveTable into CSV text, with its notes written as "#" lines before the header, and
 * converts linear gains and energy ratios to dB, never going below a floor.
 */
#include "tools/render/curves/CurveTable.h"

#include <cmath>

juce::String CurveTable::toCsv() const
{
    juce::String text;
    for (const auto& note : notes)
        text << "# " << note << "\n";

    text << columns.joinIntoString (",") << "\n";

    for (const auto& row : rows)
    {
        juce::StringArray cells;
        for (const auto value : row)
        {
            const auto cell = juce::String (value, decimals);
            // With 3 decimals, -0.0004 prints as "-0.000". Since that has no nonzero digit, the
            // sign is trimmed, giving "0.000".
            cells.add (cell.containsAnyOf ("123456789") ? cell : cell.trimCharactersAtStart ("-")); // no "-0.000"
        }
        text << cells.joinIntoString (",") << "\n";
    }
    return text;
}

double levelDb (double gain, double floorDb)
{
    // A gain of 0.5 gives about -6.02. Zero or a negative gain gives the floor instead of calling
    // log10.
    return gain > 0.0 ? juce::jmax (floorDb, 20.0 * std::log10 (gain)) : floorDb;
}

double energyDb (double energyRatio, double floorDb)
{
    return energyRatio > 0.0 ? juce::jmax (floorDb, 10.0 * std::log10 (energyRatio)) : floorDb;
}
