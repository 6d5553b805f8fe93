// The window's zoom: the whole face drawn larger at the layout of 100 %, as sharp as at 100 %,
// chosen from the keyboard and the menus, and kept for the user and with the project.

#include "editor/EditorLayout.h"
#include "editor/WindowFit.h"
#include "editor/ZoomPreference.h"
#include "plugin/state/WindowZoom.h"
#include "tests/support/EditorProbe.h"
#include "tests/support/PaintProbe.h"
#include "tests/support/Sharpness.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>

namespace
{
// Each test starts with no zoom kept for the user (the test run's own settings folder).
class EditorZoom : public testing::Test
{
protected:
    void SetUp() override { zoompreference::settingsFile().deleteFile(); }
    void TearDown() override { zoompreference::settingsFile().deleteFile(); }
};

// Every control's bounds in the window's coordinates, by its name.
std::map<juce::String, juce::Rectangle<int>> controlBoundsIn (VelbrinLumbraEditor& editor)
{
    std::map<juce::String, juce::Rectangle<int>> bounds;
    for (const auto* name : editorprobe::stackingOrder)
    {
        auto& control = editorprobe::child (editor, name);
        bounds[name] = editor.getLocalArea (&control, control.getLocalBounds());
    }
    return bounds;
}

juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// A saved state with the root attribute set to `zoom` (or removed, for an empty text).
juce::MemoryBlock withZoomAttribute (juce::AudioProcessor& processor, const juce::String& zoom)
{
    const auto block = stateOf (processor);
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    if (zoom.isEmpty())
        xml->removeAttribute (windowzoom::stateAttribute);
    else
        xml->setAttribute (windowzoom::stateAttribute, zoom);

    juce::MemoryBlock changed;
    juce::AudioProcessor::copyXmlToBinary (*xml, changed);
    return changed;
}

juce::KeyPress commandKey (int code)
{
    return juce::KeyPress (code, juce::ModifierKeys::commandModifier, 0);
}
} // namespace

TEST (WindowZoomSteps, ASavedZoomIsItsNearestStepOrNothing)
{
    const std::vector<std::pair<juce::String, std::optional<int>>> cases {
        { "100", 100 }, { "125", 125 }, { "200", 200 }, { " 150 ", 150 }, { "160", 150 }, { "163", 175 },
        { "112.5", 100 }, { "99", std::nullopt }, { "201", std::nullopt }, { "0", std::nullopt },
        { "-150", std::nullopt }, { "", std::nullopt }, { "abc", std::nullopt }, { "nan", std::nullopt },
        { "inf", std::nullopt }, { "1e9", std::nullopt }, { "150%", std::nullopt },
    };

    for (const auto& [saved, expected] : cases)
        EXPECT_EQ (windowzoom::fromSaved (saved), expected) << "\"" << saved << "\"";
}

// What a screen leaves for the window (its work area less 16 x 80 for the frame, divided by the
// host's scale), and the zoom and face the window then takes: the largest step at or below the
// wanted one whose window fits, the face as it was; when not even 100 % fits, a smaller face, never
// below the smallest.
TEST (WindowFitting, TheLargestStepThatFitsOrASmallerFaceNeverBelowTheSmallest)
{
    struct Case
    {
        const char* what;
        int wanted;
        juce::Point<int> face;
        std::optional<juce::Point<int>> room;
        int zoom;
        juce::Point<int> window;
    };
    const Case cases[] = {
        { "200 % on 1600 x 1000", 200, { 1180, 634 }, juce::Point<int> { 1584, 920 }, 125, { 1475, 792 } },
        { "175 % on 1600 x 1000", 175, { 1180, 634 }, juce::Point<int> { 1584, 920 }, 125, { 1475, 792 } },
        { "200 % on 2560 x 1440", 200, { 1180, 634 }, juce::Point<int> { 2544, 1360 }, 200, { 2360, 1268 } },
        { "200 % on 1920 x 1080", 200, { 1180, 634 }, juce::Point<int> { 1904, 1000 }, 150, { 1770, 951 } },
        { "125 % on 1600 x 1000", 125, { 1180, 634 }, juce::Point<int> { 1584, 920 }, 125, { 1475, 792 } },
        { "a larger face at 200 % on 2560 x 1440", 200, { 1400, 700 }, juce::Point<int> { 2544, 1360 }, 175, { 2450, 1225 } },
        { "100 % at host scale 1.5 on 1600 x 1000", 100, { 1180, 634 }, juce::Point<int> { 1056, 613 }, 100, { 1056, 613 } },
        { "200 % at host scale 1.5 on 1600 x 1000", 200, { 1180, 634 }, juce::Point<int> { 1056, 613 }, 100, { 1056, 613 } },
        { "a screen smaller than the smallest face", 150, { 1180, 634 }, juce::Point<int> { 784, 352 }, 100, { 960, 474 } },
        { "no screen known", 200, { 1180, 634 }, std::nullopt, 200, { 2360, 1268 } },
        { "a face below the smallest", 100, { 300, 200 }, std::nullopt, 100, { 960, 474 } },
    };

    for (const auto& [what, wanted, face, room, zoom, window] : cases)
    {
        const auto fit = fitWindow (wanted, face, room);
        EXPECT_EQ (fit.zoom, zoom) << what;
        EXPECT_EQ (fit.window(), window) << what;
    }
}

TEST_F (EditorZoom, AtEveryZoomEveryControlIsItsBoundsAtHundredTimesTheZoom)
{
    editorprobe::OpenEditor open;
    const auto atHundred = controlBoundsIn (*open.editor);

    for (const auto zoom : windowzoom::steps)
    {
        open.editor->chooseZoom (zoom);
        ASSERT_EQ (open.editor->getZoom(), zoom);
        EXPECT_EQ (open.editor->getBounds(), juce::Rectangle<int> (1180 * zoom / 100, 634 * zoom / 100)) << zoom;

        for (const auto& [name, bounds] : controlBoundsIn (*open.editor))
        {
            const auto expected = atHundred.at (name).toFloat() * (static_cast<float> (zoom) / 100.0f);
            EXPECT_NEAR (bounds.getX(), expected.getX(), 1.0f) << name << " at " << zoom;
            EXPECT_NEAR (bounds.getY(), expected.getY(), 1.0f) << name << " at " << zoom;
            EXPECT_NEAR (bounds.getRight(), expected.getRight(), 1.0f) << name << " at " << zoom;
            EXPECT_NEAR (bounds.getBottom(), expected.getBottom(), 1.0f) << name << " at " << zoom;
        }
    }
}

TEST_F (EditorZoom, DraggingTheCornerRelaysOutAtTheZoomInForce)
{
    editorprobe::OpenEditor open;
    open.editor->chooseZoom (150);
    open.editor->setSize (2100, 1050); // a 1400 x 700 face

    EXPECT_EQ (open.editor->getFace().getBounds(), juce::Rectangle<int> (1400, 700));
    const auto layout = computeEditorLayout ({ 1400, 700 });
    EXPECT_EQ (open.editor->getFace().getLocalArea (&open.get<juce::Slider> ("echoSlider"), open.get<juce::Slider> ("echoSlider").getLocalBounds()),
               layout.echo.fader);
}

TEST_F (EditorZoom, TheWholeFaceIsDrawnTwiceAsLargeAndAsSharpAtTwoHundred)
{
    editorprobe::OpenEditor open;
    open.tick();
    const auto atHundred = paintprobe::paint (*open.editor);

    open.editor->chooseZoom (200);
    open.tick();
    const auto atTwoHundred = paintprobe::paint (*open.editor);
    ASSERT_EQ (atTwoHundred.getBounds(), juce::Rectangle<int> (2360, 1268));

    // Brought back to 100 %, it is the picture at 100 % (text, knobs, LEDs and artwork included):
    // only edges may differ, by their anti-aliasing. The bypass LED pulses with the clock.
    const auto bypass = computeEditorLayout ({ 1180, 634 }).bypassButton;
    const auto backDown = sharpness::reduced (atTwoHundred, 2);
    int differing = 0;
    for (int y = 0; y < 634; ++y)
        for (int x = 0; x < 1180; ++x)
            if (! bypass.contains (x, y) && paintprobe::distance (backDown.getPixelAt (x, y), atHundred.getPixelAt (x, y)) > 48)
                ++differing;
    EXPECT_LT (differing, 1180 * 634 / 100);

    // As sharp as drawn for the size, not the 100 % picture stretched.
    const auto sharpEnergy = sharpness::edgeEnergy (atTwoHundred, atTwoHundred.getBounds());
    const auto stretchedEnergy = sharpness::edgeEnergy (sharpness::stretched (atHundred, 2), atTwoHundred.getBounds());
    EXPECT_GT (sharpEnergy, 1.5 * stretchedEnergy) << sharpEnergy << " vs " << stretchedEnergy;
    std::cout << "edge energy at 200 %: " << sharpEnergy << ", the 100 % picture stretched: " << stretchedEnergy
              << "; pixels off the 100 % picture once brought back: " << differing << std::endl;
    EXPECT_EQ (open.editor->getBackgroundCache().getScale(), 2.0f);
}

TEST_F (EditorZoom, KeysStepThroughTheZoomsAndStopAtTheEnds)
{
    editorprobe::OpenEditor open;
    const std::vector<std::pair<int, int>> presses { // key, zoom after it
        { '=', 125 }, { '+', 150 }, { juce::KeyPress::numberPadAdd, 175 }, { '=', 200 }, { '=', 200 },
        { '-', 175 }, { juce::KeyPress::numberPadSubtract, 150 }, { '0', 100 }, { '-', 100 },
    };

    for (const auto& [code, zoom] : presses)
    {
        EXPECT_TRUE (open.editor->keyPressed (commandKey (code)));
        EXPECT_EQ (open.editor->getZoom(), zoom) << "after key " << code;
    }

    // Without Ctrl/Cmd the keys stay the host's.
    EXPECT_FALSE (open.editor->keyPressed (juce::KeyPress ('=')));
    EXPECT_EQ (open.editor->getZoom(), 100);
}

TEST_F (EditorZoom, ThePresetMenuOffersEveryZoomWithTheOneInForceTicked)
{
    editorprobe::OpenEditor open;
    open.editor->chooseZoom (125);
    auto menu = open.get<PresetBar> ("presetBar").buildMenu();

    const juce::PopupMenu::Item* zoomItem = nullptr;
    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
        if (items.getItem().text == "Zoom")
            zoomItem = &items.getItem();
    ASSERT_NE (zoomItem, nullptr);
    ASSERT_NE (zoomItem->subMenu, nullptr);

    juce::StringArray texts, ticked;
    std::function<void()> pickOneSeventyFive;
    for (juce::PopupMenu::MenuItemIterator items (*zoomItem->subMenu); items.next();)
    {
        texts.add (items.getItem().text);
        if (items.getItem().isTicked)
            ticked.add (items.getItem().text);
        if (items.getItem().text == "175 %")
            pickOneSeventyFive = items.getItem().action;
    }
    EXPECT_EQ (texts, juce::StringArray ({ "100 %", "125 %", "150 %", "175 %", "200 %" }));
    EXPECT_EQ (ticked, juce::StringArray ({ "125 %" }));

    ASSERT_TRUE (pickOneSeventyFive);
    pickOneSeventyFive();
    EXPECT_EQ (open.editor->getZoom(), 175);
}

TEST_F (EditorZoom, AChosenZoomOpensTheNextWindowAndChangesNoSoundAndNoUndoStep)
{
    editorprobe::OpenEditor first;
    first.parameter ("compAmount").setValueNotifyingHost (0.3f);
    const auto historyBefore = first.processor.editHistory.canUndo();
    const auto parametersBefore = first.processor.parameters.copyState().createXml()->toString();

    first.editor->chooseZoom (150);

    EXPECT_TRUE (zoompreference::settingsFile().existsAsFile());
    EXPECT_EQ (zoompreference::load(), 150);
    EXPECT_EQ (first.processor.editHistory.canUndo(), historyBefore);
    EXPECT_EQ (first.processor.parameters.copyState().createXml()->toString(), parametersBefore);

    editorprobe::OpenEditor next; // another instance, with a project of its own that has no zoom
    EXPECT_EQ (next.editor->getZoom(), 150);
    EXPECT_EQ (next.editor->getBounds(), juce::Rectangle<int> (1770, 951));
    EXPECT_EQ (next.editor->getFace().getBounds(), juce::Rectangle<int> (1180, 634));
}

TEST_F (EditorZoom, AProjectReopensAtItsZoomAndARestoreAtAnotherZoomAppliesIt)
{
    juce::MemoryBlock saved;
    {
        editorprobe::OpenEditor session;
        session.editor->chooseZoom (175);
        saved = stateOf (session.processor);
    }
    zoompreference::save (100); // chosen since, in another project

    editorprobe::OpenEditor reopened;
    reopened.close();
    reopened.processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    reopened.open();
    EXPECT_EQ (reopened.editor->getZoom(), 175);

    // Restored while the window is open (the host's undo, another version of the project).
    const auto atOneTwentyFive = withZoomAttribute (reopened.processor, "125");
    reopened.processor.setStateInformation (atOneTwentyFive.getData(), static_cast<int> (atOneTwentyFive.getSize()));
    reopened.tick();
    EXPECT_EQ (reopened.editor->getZoom(), 125);
    EXPECT_EQ (reopened.editor->getBounds(), juce::Rectangle<int> (1475, 792));

    // A project saved before the zoom existed, or with one that cannot be read, keeps the zoom.
    for (const auto* zoom : { "", "400", "wide" })
    {
        const auto other = withZoomAttribute (reopened.processor, zoom);
        reopened.processor.setStateInformation (other.getData(), static_cast<int> (other.getSize()));
        reopened.tick();
        EXPECT_EQ (reopened.editor->getZoom(), 125) << zoom;
    }
    EXPECT_EQ (zoompreference::load(), 100); // a restore is not the user's choice
}

TEST_F (EditorZoom, TheFocusRingAndTheTooltipsGrowWithTheFace)
{
    editorprobe::OpenEditor open;
    auto& ring = editorprobe::focusRingOf<VelbriFocusRing> (*open.editor);
    auto& fader = open.get<juce::Slider> ("lowSlider");

    ring.follow (&fader);
    const auto ringAtHundred = open.editor->getLocalArea (&ring, ring.getLocalBounds());
    open.editor->chooseZoom (200);
    ring.follow (&fader);
    EXPECT_EQ (open.editor->getLocalArea (&ring, ring.getLocalBounds()), ringAtHundred * 2);

    juce::TooltipWindow* tooltips = nullptr;
    for (auto* child : open.editor->getFace().getChildren())
        if (auto* window = dynamic_cast<juce::TooltipWindow*> (child))
            tooltips = window;
    ASSERT_NE (tooltips, nullptr);
    EXPECT_EQ (juce::Component::getApproximateScaleFactorForComponent (tooltips), 2.0f);
}
