#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>

// JUCE's message manager and typeface machinery must exist before any processor or editor.
// Every run keeps its settings (the window's zoom) in a folder of its own, so a developer's
// choices never reach a test and no test changes them.
int main (int argc, char** argv)
{
    const auto settings = juce::File::createTempFile ("lumbra-test-settings");
    settings.createDirectory();
    setenv ("XDG_CONFIG_HOME", settings.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    settings.deleteRecursively();
    return result;
}
