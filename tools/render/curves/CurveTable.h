#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// One measured curve file: comment lines saying how it was measured, a header naming the columns
// (the first is the horizontal axis), then one row of numbers per point.
struct CurveTable
{
    juce::String name; // the file's name without ".csv", as the picture drawn from it
    juce::StringArray notes;
    juce::StringArray columns;
    std::vector<std::vector<double>> rows;
    int decimals = 3;

    juce::String toCsv() const;
};

// A linear gain, and a ratio of energies, in dB, never below `floorDb`: silence reads as the floor
// instead of minus infinity.
double levelDb (double gain, double floorDb = -150.0);
double energyDb (double energyRatio, double floorDb = -150.0);
