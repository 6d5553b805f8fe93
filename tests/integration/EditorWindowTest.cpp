// The editor opened from the built module in a real window, as a DAW opens it, on a virtual X
// screen (Xvfb): what the screen shows must be the whole editor, drawn as the editor draws itself.

#include "tests/support/BuildPaths.h"
#include "editor/EditorLayout.h"
#include "editor/PluginEditor.h"
#include "plugin/parameters/ParamIDs.h"
#include "plugin/PluginProcessor.h"
#include "plugin/presets/PresetSetting.h"
#include "tests/support/PaintProbe.h"
#include "tests/support/Sharpness.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <optional>
#include <set>

#include <unistd.h>

namespace
{
struct Snapshot
{
    int exitCode = -1;
    juce::String output;
    juce::Image image;
};

// Runs `lumbra-render snapshot` on a private X server. The server number starts from one derived
// from the process id, so parallel test runs do not race for the same display.
Snapshot takeSnapshot (const juce::StringArray& options, const juce::String& screen = "1600x1024")
{
    juce::TemporaryFile png (".png");
    juce::StringArray command { "xvfb-run", "-a", "-n", juce::String (200 + ::getpid() % 700),
                                "-s", "-screen 0 " + screen + "x24", lumbra::buildPaths::renderTool, "snapshot", "--out",
                                png.getFile().getFullPathName(), "--plugin", lumbra::buildPaths::vst3Bundle };
    command.addArray (options);

    Snapshot result;
    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        result.output = "cannot start xvfb-run (package xvfb, see scripts/install-deps.sh)";
        return result;
    }

    result.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    result.exitCode = static_cast<int> (process.getExitCode());
    result.image = juce::ImageFileFormat::loadFrom (png.getFile());
    return result;
}

// The same editor painted in this process, offscreen, after one refresh tick.
juce::Image paintInProcess (int width, int height, int zoom = 100)
{
    VelbrinLumbraProcessor processor;
    processor.windowZoom = zoom;
    std::unique_ptr<VelbrinLumbraEditor> editor (dynamic_cast<VelbrinLumbraEditor*> (processor.createEditorIfNeeded()));
    editor->setSize (width, height);
    editor->timerCallback();
    return paintprobe::paint (*editor);
}

int distinctColours (const juce::Image& image)
{
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += 5)
        for (int x = 0; x < image.getWidth(); x += 5)
            colours.insert (image.getPixelAt (x, y).getARGB());
    return static_cast<int> (colours.size());
}

// Pixels of `area` that differ from the offscreen paint, leaving out the bypass switch, whose
// indicator pulses with the clock.
int differencesOutsideBypass (const juce::Image& screen, const juce::Image& painted,
                              std::optional<juce::Rectangle<int>> area = std::nullopt, int scale = 1)
{
    const auto bypass = computeEditorLayout (screen.getBounds() / scale).bypassButton * scale;
    const auto region = area.value_or (screen.getBounds());
    int count = 0;
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (! bypass.contains (x, y) && paintprobe::distance (screen.getPixelAt (x, y), painted.getPixelAt (x, y)) > 8)
                ++count;
    return count;
}

juce::String argumentOf (juce::Point<int> point)
{
    return juce::String (point.x) + "," + juce::String (point.y);
}

// The "edit: ..." lines of the tool's output, without the prefix.
juce::StringArray editsIn (const juce::String& output)
{
    juce::StringArray edits;
    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.startsWith ("edit: "))
            edits.add (line.fromFirstOccurrenceOf ("edit: ", false, false));
    return edits;
}
} // namespace

TEST (EditorWindow, OpensFromTheModuleAt1180x560AndShowsTheEditorAsItPaintsItself)
{
    const auto snapshot = takeSnapshot ({});
    ASSERT_EQ (snapshot.exitCode, 0) << snapshot.output;
    ASSERT_TRUE (snapshot.image.isValid()) << snapshot.output;
    EXPECT_EQ (snapshot.image.getWidth(), 1180);
    EXPECT_EQ (snapshot.image.getHeight(), 634);
    EXPECT_GT (distinctColours (snapshot.image), 200);

    const auto painted = paintInProcess (1180, 634);
    EXPECT_EQ (differencesOutsideBypass (snapshot.image, painted), 0);
}

TEST (EditorWindow, FollowsTheSizeTheHostAsksFor)
{
    const auto snapshot = takeSnapshot ({ "--width", "1400", "--height", "700" });
    ASSERT_EQ (snapshot.exitCode, 0) << snapshot.output;
    ASSERT_TRUE (snapshot.image.isValid());
    ASSERT_EQ (snapshot.image.getBounds(), juce::Rectangle<int> (0, 0, 1400, 700));

    EXPECT_EQ (differencesOutsideBypass (snapshot.image, paintInProcess (1400, 700)), 0);
}

// The zoom and the host's scale factor through the module, on a 2560 x 1440 screen: the window asks
// for the whole face at its size and shows it drawn for that size, as the editor paints itself at
// 200 %, as sharp as at 100 % (the energy of the picture's highest spatial frequencies against the
// 100 % snapshot stretched to the size).
TEST (EditorWindow, AtTwiceTheSizeByZoomOrByTheHostsScaleTheWindowIsWholeAndSharp)
{
    const auto atHundred = takeSnapshot ({}, "2560x1440");
    ASSERT_EQ (atHundred.exitCode, 0) << atHundred.output;
    const auto stretchedEnergy = sharpness::edgeEnergy (sharpness::stretched (atHundred.image, 2), { 2360, 1268 });
    const auto paintedAtTwoHundred = paintInProcess (2360, 1268, 200);

    const std::vector<juce::StringArray> cases { { "--zoom", "200" }, { "--scale", "2" } };
    for (const auto& options : cases)
    {
        const auto snapshot = takeSnapshot (options, "2560x1440");
        ASSERT_EQ (snapshot.exitCode, 0) << snapshot.output;
        ASSERT_EQ (snapshot.image.getBounds(), juce::Rectangle<int> (2360, 1268)) << options.joinIntoString (" ");

        EXPECT_LT (differencesOutsideBypass (snapshot.image, paintedAtTwoHundred, std::nullopt, 2), 2360 * 1268 / 1000)
            << options.joinIntoString (" ");

        const auto energy = sharpness::edgeEnergy (snapshot.image, snapshot.image.getBounds());
        EXPECT_GT (energy, 1.5 * stretchedEnergy) << options.joinIntoString (" ") << ": " << energy << " vs " << stretchedEnergy;
        std::cout << options.joinIntoString (" ") << ": edge energy " << energy << ", the 100 % snapshot stretched "
                  << stretchedEnergy << std::endl;
    }
}

// On a screen too small for the zoom the window opens at the largest step that fits it, frame
// included: 200 % asks for 2360 x 1268, a 1600 x 1000 screen takes 125 %, 1475 x 792, the face of
// 1180 x 634 drawn larger, as the editor paints itself at 125 % (nothing laid out for less room).
TEST (EditorWindow, AZoomTooLargeForTheScreenOpensAtTheLargestStepThatFits)
{
    const auto snapshot = takeSnapshot ({ "--zoom", "200" }, "1600x1000");
    ASSERT_EQ (snapshot.exitCode, 0) << snapshot.output;
    ASSERT_EQ (snapshot.image.getBounds(), juce::Rectangle<int> (1475, 792));

    // The bypass switch pulses with the clock: left out, it is the header's right end at 125 %.
    const auto painted = paintInProcess (1475, 792, 125);
    const auto bypass = computeEditorLayout ({ 1180, 634 }).bypassButton.toFloat() * 1.25f;
    const juce::Rectangle<int> window (1475, 792);
    const auto differing = differencesOutsideBypass (snapshot.image, painted, window.withRight (static_cast<int> (bypass.getX()) - 2))
                           + differencesOutsideBypass (snapshot.image, painted, window.withLeft (static_cast<int> (bypass.getX()) - 2)
                                                                                    .withTop (static_cast<int> (bypass.getBottom()) + 2));
    EXPECT_LT (differing, 1475 * 792 / 1000);
}

TEST (EditorWindow, ShowsTheTooltipOfTheControlThePointerRestsOn)
{
    const auto bpmLabel = computeEditorLayout ({ 0, 0, 1180, 634 }).tempo.bpmLabel;
    const auto snapshot = takeSnapshot ({ "--hover", juce::String (bpmLabel.getCentreX()) + "," + juce::String (bpmLabel.getCentreY()) });
    ASSERT_EQ (snapshot.exitCode, 0) << snapshot.output;
    ASSERT_TRUE (snapshot.image.isValid());

    // The tip is a plate of two lines near the pointer; nowhere else does the window change.
    const auto painted = paintInProcess (1180, 634);
    const auto nearPointer = bpmLabel.withSizeKeepingCentre (700, 140);
    const auto changedNear = differencesOutsideBypass (snapshot.image, painted, nearPointer);
    EXPECT_GT (changedNear, 3000);
    EXPECT_EQ (differencesOutsideBypass (snapshot.image, painted), changedNear);
}

// The compressor's reading crosses from the module's audio thread to its editor: after a full-scale
// tone through "Squash" at full amount (threshold -24 dB, ratio 8), the bar beside the Dynamics
// fader shows about 24 x (1 - 1/8) = 21 dB of its 24, in the alert colour.
TEST (EditorWindow, ShowsTheCompressorsGainReductionBesideTheDynamicsFader)
{
    const auto snapshot = takeSnapshot ({ "--tone", "0", "--set", "compAmount=100", "--set", "compMode=Squash" });
    ASSERT_EQ (snapshot.exitCode, 0) << snapshot.output;
    ASSERT_TRUE (snapshot.image.isValid());

    const auto bar = computeEditorLayout ({ 0, 0, 1180, 634 }).gainReductionMeter;
    const auto alertAt = [&] (float proportion)
    {
        const auto y = bar.getY() + juce::roundToInt (proportion * (float) bar.getHeight());
        return paintprobe::distance (snapshot.image.getPixelAt (bar.getCentreX(), y), Palette::alert) <= 8;
    };
    EXPECT_TRUE (alertAt (0.02f));
    EXPECT_TRUE (alertAt (0.8f));
    EXPECT_FALSE (alertAt (0.95f));

    // Nothing compresses without the tone: the bar stays dark.
    const auto quiet = takeSnapshot ({ "--set", "compAmount=100", "--set", "compMode=Squash" });
    ASSERT_EQ (quiet.exitCode, 0) << quiet.output;
    EXPECT_GT (paintprobe::distance (quiet.image.getPixelAt (bar.getCentreX(), bar.getY() + 4), Palette::alert), 64);
}

namespace
{
// One edit in the module's own window: what the user does, the parameters whose begin, perform and
// end reach the host (the host counts VST3 beginEdit, performEdit and endEdit), in order, and what
// else the screen must show afterwards.
struct GestureCase
{
    const char* what;
    juce::StringArray actions;
    juce::StringArray parameters;
    std::function<void (const Snapshot&)> check {};
};

std::vector<GestureCase> gestureCases()
{
    const auto layout = computeEditorLayout ({ 0, 0, 1180, 634 });
    const auto airCutRow = layout.low.selector.getPosition() + juce::Point<int> (60, 40);
    const auto crispRow = layout.high.selector.getPosition() + juce::Point<int> (60, 40);
    const auto nextArrow = juce::Point<int> (layout.presetBar.getRight() - 12, layout.presetBar.getCentreY());
    // Cells left of the preset bar: A, B, then undo and redo, 22 pixels each.
    const auto cell = [&] (int x) { return argumentOf ({ layout.headerActions.getX() + x, layout.headerActions.getCentreY() }); };
    // The Oversample box opens its menu below itself: the menu's border and its heading take 34
    // pixels, then each choice a row as tall as the box's text (16); the third row is 4x.
    const auto box = layout.oversample;
    const auto fourX = juce::Point<int> (box.getCentreX(), box.getBottom() + 34 + 2 * 16 + 8);

    // The preset bar's next arrow (from no preset: the first of the factory bank) is one gesture per
    // sound parameter, one after the other, and nothing for bypass.
    VelbrinLumbraProcessor reference;
    juce::StringArray lowThenEverySound { "Low Character" };
    for (const auto& id : soundParameterIds())
        lowThenEverySound.add (reference.parameters.getParameter (id)->getName (64));

    return {
        { "a click on a new row of the Low selector, then the preset bar's next arrow",
          { "--click", argumentOf (airCutRow), "--click", argumentOf (nextArrow) }, lowThenEverySound },
        { "a click on each pre-delay's SYNC switch",
          { "--click", argumentOf (layout.spaceAPreDelaySync.getCentre()), "--click", argumentOf (layout.spaceBPreDelaySync.getCentre()) },
          { "Space A Pre-Delay Sync", "Space B Pre-Delay Sync" } },
        { "4x picked from the Oversample menu",
          { "--click", argumentOf (box.getCentre()), "--click", argumentOf (fourX) }, { "Oversample" },
          [box] (const Snapshot& snapshot)
          {
              VelbrinLumbraProcessor processor;
              processor.parameters.getParameter (ParamIDs::compOversample)->setValueNotifyingHost (1.0f);
              std::unique_ptr<VelbrinLumbraEditor> editor (dynamic_cast<VelbrinLumbraEditor*> (processor.createEditorIfNeeded()));
              editor->timerCallback();
              EXPECT_EQ (differencesOutsideBypass (snapshot.image, paintprobe::paint (*editor), box), 0)
                  << "the window shows 4x as the editor paints it";
          } },
        // Undo and redo each send the selector's gesture again; the A/B slots switch with one gesture
        // per parameter that differs (none for the first switch, where B is a copy).
        { "undo, redo, to B, a selector click, back to A",
          { "--click", argumentOf (airCutRow), "--click", cell (65), "--click", cell (89), "--click", cell (35),
            "--click", argumentOf (crispRow), "--click", cell (11) },
          { "Low Character", "Low Character", "Low Character", "High Character", "High Character" } },
        // After a click on the Low fader, Tab moves the focus to the High switch (Space flips it),
        // Shift-Tab back to the fader (Up moves it), and Ctrl+Z undoes that move.
        { "Tab, Space, Shift-Tab, Up and Ctrl+Z",
          { "--click", argumentOf (layout.low.fader.getCentre()), "--key", "tab", "--key", "space", "--key", "shift+tab",
            "--key", "up", "--key", "ctrl+z" },
          { "Low", "High Enabled", "Low", "Low" } },
    };
}
} // namespace

TEST (EditorWindow, EachEditInTheModulesWindowReachesTheHostAsBeginPerformEnd)
{
    for (const auto& edit : gestureCases())
    {
        SCOPED_TRACE (edit.what);
        const auto snapshot = takeSnapshot (edit.actions);
        ASSERT_EQ (snapshot.exitCode, 0) << snapshot.output;

        juce::StringArray expected;
        for (const auto& name : edit.parameters)
            expected.addArray ({ "begin " + name, "perform " + name, "end " + name });
        EXPECT_EQ (editsIn (snapshot.output), expected) << snapshot.output;

        if (edit.check)
            edit.check (snapshot);
    }
}
