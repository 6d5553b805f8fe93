// The curves the manual's pictures are drawn from (docs/curves, drawn by scripts/make-pictures.sh)
// are the sound of this build: measured again through the built module they match the committed
// files, so a change to the sound that leaves an old picture fails here; and the committed files
// agree with numbers worked out by hand.

#include "tests/support/CookbookShelf.h"
#include "tests/support/RenderTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

namespace
{
struct CurveFile
{
    juce::StringArray notes, columns;
    std::vector<std::vector<double>> rows;

    // The column with this header, or an empty list.
    std::vector<double> column (const juce::String& name) const
    {
        std::vector<double> values;
        const auto index = columns.indexOf (name);
        if (index >= 0)
            for (const auto& row : rows)
                values.push_back (row[static_cast<size_t> (index)]);
        return values;
    }
};

CurveFile readCurveFile (const juce::File& file)
{
    CurveFile curves;
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    lines.removeEmptyStrings();

    for (const auto& line : lines)
    {
        if (line.startsWith ("#"))
            curves.notes.add (line);
        else if (curves.columns.isEmpty())
            curves.columns.addTokens (line, ",", "");
        else
        {
            std::vector<double> row;
            for (const auto& cell : juce::StringArray::fromTokens (line, ",", ""))
                row.push_back (cell.getDoubleValue());
            curves.rows.push_back (row);
        }
    }
    return curves;
}

const juce::StringArray curveNames { "low-characters", "high-characters", "dynamics-static",
                                     "dynamics-drum-hit", "space-decay", "echo-repeats" };

struct ScopedFolder
{
    ~ScopedFolder() { folder.deleteRecursively(); }
    juce::File folder;
};

juce::File committed (const juce::String& name)
{
    return juce::File (lumbra::buildPaths::curvesDir).getChildFile (name + ".csv");
}

struct Character
{
    double ratio, attackMs, releaseMs;
};

const std::map<juce::String, Character> characters { { "Glue", { 2.0, 30.0, 250.0 } },
                                                     { "Snap", { 4.0, 5.0, 80.0 } },
                                                     { "Squash", { 8.0, 1.0, 400.0 } } };

// The output peak (dBFS) over the last 50 ms of each 250 ms step of a 1 kHz sine rising through
// these levels, through the compressor as documented, in double precision.
std::vector<double> modelStaircase (const Character& character, double amount, const std::vector<double>& levelsDb,
                                    double sampleRate)
{
    const auto constant = [&] (double ms)
    { return std::exp (-juce::MathConstants<double>::twoPi * 1000.0 / (ms * sampleRate)); };
    const auto attack = constant (character.attackMs), release = constant (character.releaseMs);
    const auto threshold = std::pow (10.0, -24.0 * amount / 20.0), makeup = std::pow (10.0, 6.0 * amount / 20.0);
    const auto stepLength = juce::roundToInt (0.25 * sampleRate), measured = juce::roundToInt (0.05 * sampleRate);

    std::vector<double> peaks;
    auto envelope = 0.0;
    for (const auto levelDb : levelsDb)
    {
        auto peak = 0.0;
        const auto amplitude = std::pow (10.0, levelDb / 20.0);
        for (int i = 0; i < stepLength; ++i)
        {
            const auto x = amplitude * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / sampleRate);
            const auto magnitude = std::abs (x);
            envelope = magnitude + (magnitude > envelope ? attack : release) * (envelope - magnitude);
            const auto gain = envelope > threshold ? std::pow (envelope / threshold, 1.0 / character.ratio - 1.0) : 1.0;
            if (i >= stepLength - measured)
                peak = std::max (peak, std::abs (makeup * gain * x));
        }
        peaks.push_back (20.0 * std::log10 (peak));
    }
    return peaks;
}

// The slope in dB per second of a straight line fitted to the frames from `fromDb` to `toDb` below
// the curve's peak (from the first frame below the one to the first below the other).
std::optional<double> decaySlope (const std::vector<double>& timeMs, const std::vector<double>& energyDb, double fromDb,
                                  double toDb)
{
    const auto peak = std::max_element (energyDb.begin(), energyDb.end());
    const auto firstBelow = [&] (double db)
    { return std::find_if (peak, energyDb.end(), [&] (double e) { return e < *peak - db; }) - energyDb.begin(); };
    const auto from = static_cast<size_t> (firstBelow (fromDb)), to = static_cast<size_t> (firstBelow (toDb));
    if (to >= energyDb.size() || to < from + 3)
        return std::nullopt;

    auto meanT = 0.0, meanE = 0.0;
    for (auto i = from; i < to; ++i)
        meanT += timeMs[i] / 1000.0, meanE += energyDb[i];
    meanT /= static_cast<double> (to - from);
    meanE /= static_cast<double> (to - from);

    auto covariance = 0.0, variance = 0.0;
    for (auto i = from; i < to; ++i)
    {
        covariance += (timeMs[i] / 1000.0 - meanT) * (energyDb[i] - meanE);
        variance += (timeMs[i] / 1000.0 - meanT) * (timeMs[i] / 1000.0 - meanT);
    }
    return covariance / variance;
}

// Everything down to -60 dB matches to 0.05 dB. Below, where a reverb's tail circles near its
// rounding floor, the vector paths round differently and clear the tail at different moments:
// down to -80 dB it matches to 0.5 dB, and further down only needs to stay there.
bool sameValue (double committedValue, double madeValue)
{
    if (committedValue < -80.0 && madeValue < -80.0)
        return true;

    return std::abs (madeValue - committedValue) <= (std::min (committedValue, madeValue) < -60.0 ? 0.5 : 0.05);
}
} // namespace

TEST (PictureCurves, MadeAgainFromTheBuildTheyMatchTheCommittedFiles)
{
    const ScopedFolder made { juce::File::createTempFile ("curves") };
    const auto run = runRenderTool ({ "curves", "--out", made.folder.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    for (const auto& name : curveNames)
    {
        SCOPED_TRACE (name.toStdString());
        ASSERT_TRUE (committed (name).existsAsFile())
            << "run scripts/make-pictures.sh to make " << committed (name).getFullPathName();
        const auto old = readCurveFile (committed (name));
        const auto fresh = readCurveFile (made.folder.getChildFile (name + ".csv"));

        // The same measurement, the same curves, the same points...
        ASSERT_EQ (fresh.notes.joinIntoString ("\n").toStdString(), old.notes.joinIntoString ("\n").toStdString());
        ASSERT_EQ (fresh.columns.joinIntoString (",").toStdString(), old.columns.joinIntoString (",").toStdString());
        ASSERT_EQ (fresh.rows.size(), old.rows.size());

        // ...and the same values: the first mismatches name the curve and the point.
        auto mismatches = 0;
        for (size_t r = 0; r < old.rows.size() && mismatches < 5; ++r)
        {
            ASSERT_EQ (fresh.rows[r].size(), old.rows[r].size()) << "row " << r;
            for (size_t c = 0; c < old.rows[r].size() && mismatches < 5; ++c)
            {
                const auto expected = old.rows[r][c], actual = fresh.rows[r][c];
                if (! sameValue (expected, actual))
                {
                    ++mismatches;
                    ADD_FAILURE() << old.columns[static_cast<int> (c)] << " at " << old.columns[0] << " = "
                                  << juce::String (old.rows[r][0], 3) << ": committed " << juce::String (expected, 3)
                                  << ", this build " << juce::String (actual, 3)
                                  << " (the sound changed: run scripts/make-pictures.sh and look at the pictures)";
                }
            }
        }
    }
}

TEST (PictureCurves, CommittedFilesAgreeWithNumbersWorkedOutByHand)
{
    constexpr double sampleRate = 48000.0;

    // Each shelf as the cookbook designs it, at its character's corner (Q 0.7071). The plug-in's
    // coefficients are single precision: the furthest off, "Deep" at -12 dB near 20 Hz, by 0.022 dB.
    const std::map<juce::String, std::pair<Band, double>> corners {
        { "Warm", { Band::low, 200.0 } },    { "Deep", { Band::low, 80.0 } },    { "Air-Cut", { Band::low, 400.0 } },
        { "Silk", { Band::high, 8000.0 } }, { "Sheen", { Band::high, 5000.0 } }, { "Crisp", { Band::high, 10000.0 } },
    };
    for (const auto* name : { "low-characters", "high-characters" })
    {
        const auto shelves = readCurveFile (committed (name));
        ASSERT_EQ (shelves.columns.size(), 13) << name;
        for (int c = 1; c < shelves.columns.size(); ++c)
        {
            const auto character = shelves.columns[c].upToFirstOccurrenceOf (" ", false, false);
            const auto gainDb = shelves.columns[c].fromFirstOccurrenceOf (" ", false, false).getDoubleValue();
            ASSERT_EQ (corners.count (character), 1u) << shelves.columns[c];
            const CookbookShelf shelf (corners.at (character).first, sampleRate, corners.at (character).second, gainDb);

            for (const auto& row : shelves.rows)
                ASSERT_NEAR (row[static_cast<size_t> (c)], shelf.magnitudeDb (row[0], sampleRate), 0.03)
                    << shelves.columns[c] << " at " << row[0] << " Hz";
        }
    }

    // Dynamics: the staircase of 1 kHz steps through a model of the compressor as documented: a
    // peak detector whose constants are exp(-2 pi 1000 / (ms * rate)) for the character's attack and
    // release, a hard knee at -24 dB times the amount with the character's ratio, 6 dB of makeup at
    // full amount. The detector droops between a sine's peaks, so a tone's output lies above the
    // textbook line (0.64 dB for Glue and Snap, 0.09 dB for Squash): the model has that too.
    const auto staticCurves = readCurveFile (committed ("dynamics-static"));
    ASSERT_EQ (staticCurves.columns.size(), 13);
    for (int c = 1; c < staticCurves.columns.size(); ++c)
    {
        const auto& name = staticCurves.columns[c];
        const auto character = characters.at (name.upToFirstOccurrenceOf (" ", false, false));
        const auto amount = name.fromFirstOccurrenceOf (" ", false, false).getDoubleValue() / 100.0;
        const auto model = modelStaircase (character, amount, staticCurves.column ("input_dbfs"), sampleRate);

        for (size_t step = 0; step < model.size(); ++step)
            ASSERT_NEAR (staticCurves.rows[step][static_cast<size_t> (c)], model[step], 0.02)
                << name << " at " << staticCurves.rows[step][0] << " dBFS";
    }

    // On the drum hit no character reduces more than a steady tone at the hit's highest peak would
    // (the static curve's reduction there), and each lets go within 50 ms of the hit's last peak
    // above the threshold (-18 dBFS at 75 %).
    const auto hit = readCurveFile (committed ("dynamics-drum-hit"));
    const auto input = hit.column ("input_dbfs");
    ASSERT_FALSE (input.empty());
    const auto hitPeak = *std::max_element (input.begin(), input.end());
    const auto threshold = -18.0;
    auto lastAbove = 0.0;
    for (size_t f = 0; f < input.size(); ++f)
        if (input[f] > threshold)
            lastAbove = hit.rows[f][0];

    for (const auto& [name, character] : characters)
    {
        const auto reduction = hit.column (name + " reduction_db");
        ASSERT_EQ (reduction.size(), input.size()) << name;
        const auto most = (hitPeak - threshold) * (1.0 - 1.0 / character.ratio);
        for (size_t f = 0; f < reduction.size(); ++f)
        {
            EXPECT_GE (reduction[f], -most - 0.01) << name << " at " << hit.rows[f][0] << " ms";
            if (hit.rows[f][0] > lastAbove + 50.0)
            {
                EXPECT_NEAR (reduction[f], 0.0, 0.01) << name << " at " << hit.rows[f][0] << " ms";
            }
        }
        EXPECT_LT (*std::min_element (reduction.begin(), reduction.end()), -3.0) << name << " never compressed the hit";
    }

    // Spaces: a reverb's late decay is set by its slowest comb, whose loop (1617 samples at 44.1 kHz,
    // 1760 at 48 kHz) keeps 0.28 x room size + 0.7 of the sound each time round at low frequencies;
    // damping takes the highs faster, so the energy from 30 to 60 dB below its peak falls a little
    // faster than that loop alone (1.14 times for every type here), never slower.
    const std::map<juce::String, double> roomSizes { { "A Room", 0.3 },  { "A Hall", 0.6 }, { "A Cathedral", 0.9 },
                                                     { "B Close", 0.2 }, { "B Wide", 0.5 }, { "B Vast", 0.95 } };
    const auto decay = readCurveFile (committed ("space-decay"));
    for (const auto& [space, roomSize] : roomSizes)
    {
        const auto energy = decay.column (space);
        ASSERT_FALSE (energy.empty()) << space;
        const auto slowestLoopDbPerSecond = 20.0 * std::log10 (0.28 * roomSize + 0.7) * sampleRate / 1760.0;
        const auto slope = decaySlope (decay.column ("time_ms"), energy, 30.0, 60.0);
        ASSERT_TRUE (slope.has_value()) << space << " does not fall 60 dB";
        EXPECT_GT (*slope / slowestLoopDbPerSecond, 1.05) << space;
        EXPECT_LT (*slope / slowestLoopDbPerSecond, 1.25) << space;
    }

    // Echo: repeat k comes k echo times after the impulse (Slap 120 ms; at 120 BPM an 8th 250 ms, a
    // quarter 500 ms), each 35 % (-9.12 dB) of the one before; nothing between them.
    const std::map<juce::String, double> echoMs { { "Slap", 120.0 }, { "8th", 250.0 }, { "Quarter", 500.0 } };
    const auto echo = readCurveFile (committed ("echo-repeats"));
    for (const auto& [division, ms] : echoMs)
    {
        const auto frames = echo.column (division);
        ASSERT_FALSE (frames.empty()) << division;
        for (size_t f = 0; f < frames.size(); ++f)
        {
            const auto startMs = echo.rows[f][0];
            const auto repeat = std::floor ((startMs + 4.999) / ms); // a repeat at a whole ms in this 5 ms frame
            const auto holdsRepeat = repeat >= 1.0 && repeat * ms >= startMs && repeat * ms < startMs + 5.0;
            if (holdsRepeat)
                EXPECT_NEAR (frames[f], juce::jmax (-150.0, (repeat - 1.0) * 20.0 * std::log10 (0.35)), 0.01)
                    << division << " repeat " << repeat;
            else
                EXPECT_LT (frames[f], -120.0) << division << " between repeats at " << startMs << " ms";
        }
    }
}
