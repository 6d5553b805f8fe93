#include "plugin/presets/UserPresetNames.h"

#include <gtest/gtest.h>

// "Drum Room" and "Snare Hall" are factory presets.
TEST (UserPresetNames, AUserPresetWithAFactoryNameIsListedApartAndFoundAgain)
{
    const std::pair<const char*, const char*> listed[] = {
        { "Mine", "Mine" },
        { "Drum Room", "Drum Room (user)" },
        { "drum room", "drum room (user)" },
        { "Drum Room 2", "Drum Room 2" },
        { "Mine (user)", "Mine (user)" },
    };

    for (const auto& [saved, shown] : listed)
    {
        EXPECT_EQ (listedUserPresetName (saved), shown) << saved;
        EXPECT_EQ (savedUserPresetName (shown), saved) << shown;
    }
}

// A name typed by hand (the command line) finds the user preset the preset bar lists under it.
TEST (UserPresetNames, ATypedNameFindsTheUserPresetListedUnderIt)
{
    const juce::StringArray saved { "Drum Room", "Late Night", "Mine (user)" };
    const std::pair<const char*, const char*> found[] = {
        { "Drum Room (user)", "Drum Room" },
        { " drum room (USER) ", "Drum Room" },
        { "late night", "Late Night" },
        { "Late/ Night", "Late Night" }, // as it would be saved
        { "Mine (user)", "Mine (user)" },
        { "Drum Room", "" }, // the factory preset's name, not the user's
        { "Late Night (user)", "" },
        { "Mine", "" },
    };

    for (const auto& [typed, name] : found)
        EXPECT_EQ (findUserPresetName (typed, saved), name) << typed;
}

TEST (UserPresetNames, SavingOffersAFreeNameInPlaceOfAFactoryOne)
{
    struct Case
    {
        const char* wanted;
        juce::StringArray taken;
        const char* offered;
    };
    const Case cases[] = {
        { "Mine", {}, "Mine" },
        { "Mine", { "Mine" }, "Mine" }, // replacing one's own preset is allowed
        { "Drum Room", {}, "Drum Room 2" },
        { "SNARE HALL", { "SNARE HALL 2", "snare hall 3" }, "SNARE HALL 4" },
        { "Drum/Room", {}, "DrumRoom" }, // the saved name, as the library writes it
        { " Drum Room ", {}, "Drum Room 2" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (freeUserPresetName (c.wanted, c.taken), c.offered) << c.wanted;

    EXPECT_TRUE (isFactoryPresetName ("drum room"));
    EXPECT_TRUE (isFactoryPresetName (" Drum Room"));
    EXPECT_FALSE (isFactoryPresetName ("Drum Room 2"));
}
