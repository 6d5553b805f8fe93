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
