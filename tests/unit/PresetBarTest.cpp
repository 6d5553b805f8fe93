// The header's preset bar: where it sits (clear of everything that was already there), what it
// draws, where a click lands, and what its arrows, menu, name field and messages do.

#include "editor/EditorLayout.h"
#include "editor/PresetBar.h"
#include "plugin/parameters/ParamIDs.h"
#include "plugin/presets/FactoryPresets.h"
#include "plugin/presets/PresetLoading.h"
#include "tests/support/EditorProbe.h"
#include "tests/support/GestureRecorder.h"
#include "tests/support/PaintProbe.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

// A bar on its own, over a temporary user folder, drawn with the editor's look and feel.
struct BarFixture
{
    // The constructor deletes the folder first, so nothing left over under that name can appear as
    // a user preset. The 300 x 26 bounds are the size the layout gives the bar, and the click and
    // paint cases below depend on them.
    BarFixture()
    {
        folder.deleteRecursively();
        bar.setLookAndFeel (&lookAndFeel);
        bar.setBounds (0, 0, 300, 26);
    }

    // The destructor detaches the look and feel from the bar and removes the temporary folder.
    ~BarFixture()
    {
        bar.setLookAndFeel (nullptr);
        folder.deleteRecursively();
    }

    // Counts the pixels inside area with a perceived brightness above 0.45. It serves as a rough
    // test of whether anything light was drawn there. area must lie within the image.
    int brightPixels (const juce::Image& image, Rect area) const
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += image.getPixelAt (x, y).getPerceivedBrightness() > 0.45f ? 1 : 0;
        return count;
    }

    // A random hexadecimal suffix gives each fixture its own folder, so separate runs do not share
    // presets.
    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("lumbra-bar-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    VelbriLookAndFeel lookAndFeel { AccentColours { juce::Colour (0xffa6f0ff), juce::Colour (0xff3d7bff), juce::Colour (0xff7fa8ff) } };
    // Members initialise in declaration order. folder must exist before library, and processor and
    // library before bar, which takes both by reference.
    VelbrinLumbraProcessor processor;
    UserPresetLibrary library { folder };
    PresetBar bar { processor, library };
};

// The default iterator walks the menu's top-level items only, collecting each item's text. With
// enabledOnly set, disabled items are skipped, so a greyed-out entry counts as absent.
juce::StringArray menuTexts (const juce::PopupMenu& menu, bool enabledOnly = false)
{
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator item (menu); item.next();)
        if (! enabledOnly || item.getItem().isEnabled)
            texts.add (item.getItem().text);
    return texts;
}
} // namespace

// Worked out from the header: the title area is 32, 26, 900, 38; the wordmark's box starts after
// the 38-pixel logo and an 8-pixel gap, is 200 wide and centred in the remaining 854 pixels, so it
// ends at x 605. The bar is 300 x 26, right-aligned in the title area and centred in its height.
TEST (PresetBarLayout, SitsBetweenTheWordmarkAndTheVuArcAtEverySize)
{
    // The title area's right edge is 32 + 900 = 932, and 932 - 300 = 632. The bar is centred in
    // the 38-pixel height: 26 + (38 - 26) / 2 = 32.
    const auto layout = computeEditorLayout ({ 0, 0, 1180, 560 });
    EXPECT_EQ (layout.presetBar, Rect (632, 32, 300, 26));
    // A gap of at least 16 pixels must separate the bar from the wordmark; here it is 632 - 605 =
    // 27.
    EXPECT_GE (layout.presetBar.getX(), 605 + 16);
    EXPECT_TRUE (layout.titleArea.contains (layout.presetBar));
    EXPECT_FALSE (layout.presetBar.intersects (layout.vuArc));
    EXPECT_FALSE (layout.presetBar.intersects (layout.bypassButton));

    const auto large = computeEditorLayout ({ 0, 0, 1400, 700 });
    // At a larger size the bar keeps its size and right alignment, and stays at y 32.
    EXPECT_EQ (large.presetBar, Rect (large.titleArea.getRight() - 300, 32, 300, 26));

    // At small sizes the bar may collapse to nothing but never reaches outside the title area. The
    // 10 x 10 case covers a degenerate window.
    for (const auto& size : { Rect (0, 0, 700, 300), Rect (0, 0, 300, 200), Rect (0, 0, 10, 10) })
    {
        const auto small = computeEditorLayout (size);
        EXPECT_TRUE (small.presetBar.isEmpty() || small.titleArea.contains (small.presetBar)) << size.toString();
    }
}

TEST (PresetBarLayout, TheBarIsTheLastChildAndTakesNothingFromTheOthers)
{
    editorprobe::OpenEditor open;
    const auto layout = computeEditorLayout (open.editor->getLocalBounds());
    auto& bar = open.get<PresetBar> ("presetBar"); // the last in the stacking order
    EXPECT_EQ (bar.getBounds(), layout.presetBar);

    // No other child may overlap the bar's bounds, so adding it covered none of them.
    for (const auto* name : editorprobe::stackingOrder)
    {
        if (juce::String (name) != "presetBar")
        {
            EXPECT_FALSE (editorprobe::child (*open.editor, name).getBounds().intersects (bar.getBounds())) << name;
        }
    }
}

// The bar is 300 wide with 26-pixel arrow cells: x 0 to 25 is previous, 26 to 273 the name, and
// 274 to 299 next. Right and bottom edges are exclusive, so x 300 or y 26 hits nothing.
TEST (PresetBar, ClicksLandOnTheArrowsAtTheEndsAndTheNameBetween)
{
    BarFixture fixture;
    using Part = PresetBar::Part;
    const std::pair<juce::Point<int>, Part> cases[] = {
        { { 0, 0 }, Part::previous },   { { 25, 25 }, Part::previous }, { { 26, 13 }, Part::name },
        { { 150, 13 }, Part::name },    { { 273, 13 }, Part::name },    { { 274, 13 }, Part::next },
        { { 299, 25 }, Part::next },    { { 300, 13 }, Part::none },    { { 150, 26 }, Part::none },
    };
    for (const auto& [point, part] : cases)
        EXPECT_EQ (fixture.bar.partAt (point), part) << point.toString();
}

TEST (PresetBar, PaintsArrowsAndTheNameAndAMarkOnlyOnceTheSoundIsEdited)
{
    BarFixture fixture;
    // getLook reflects the state as of the last refresh, so every change in this test is followed
    // by refresh().
    loadPreset (fixture.processor, factoryPresets()[0].setting);
    fixture.bar.refresh();
    EXPECT_EQ (fixture.bar.getLook().name, factoryPresets()[0].setting.name);
    EXPECT_FALSE (fixture.bar.getLook().edited);

    const auto clean = paintprobe::paint (fixture.bar);
    // The mark cell, x 258 to 267, sits between the name area and the next arrow, which starts at
    // 274.
    const Rect previousCell (0, 0, 26, 26), nextCell (274, 0, 26, 26), markCell (258, 4, 10, 18);
    // Reducing by 6 leaves a 14 x 14 centre. More than 4 bright pixels there means an arrow glyph
    // was drawn.
    EXPECT_GT (fixture.brightPixels (clean, previousCell.reduced (6)), 4);
    EXPECT_GT (fixture.brightPixels (clean, nextCell.reduced (6)), 4);
    // The name area spans x 32 to 251, between the arrow cells.
    EXPECT_GT (fixture.brightPixels (clean, { 32, 0, 220, 26 }), 40) << "the name is written";
    EXPECT_EQ (fixture.brightPixels (clean, markCell), 0);

    auto* low = fixture.processor.parameters.getParameter (ParamIDs::lowGain);
    // lowGain is set to 11 dB, which differs from the loaded preset's value.
    low->setValueNotifyingHost (low->convertTo0to1 (11.0f));
    fixture.bar.refresh();
    EXPECT_TRUE (fixture.bar.getLook().edited);
    const auto edited = paintprobe::paint (fixture.bar);
    EXPECT_GT (fixture.brightPixels (edited, markCell), 3);
    // Columns 0 to 255 are pixel-identical, which confines the visible change to the mark's
    // region.
    EXPECT_EQ (paintprobe::countDifferences (clean, edited, { 0, 0, 256, 26 }), 0) << "only the mark changes";

    // Back to the preset's value: the mark goes away.
    low->setValueNotifyingHost (low->convertTo0to1 (-3.0f));
    // The edited flag clears here, so it is recomputed from the current values rather than set
    // once by any change.
    fixture.bar.refresh();
    EXPECT_FALSE (fixture.bar.getLook().edited);
}

TEST (PresetBar, TheArrowsStepThroughFactoryThenUserPresetsAndWrapAround)
{
    BarFixture fixture;
    juce::String error;
    // The stepping order is now the factory bank followed by the single user preset "Zed".
    ASSERT_TRUE (fixture.library.save ({ "Zed", factoryPresets()[2].setting.values }, error));
    const auto& bank = factoryPresets();
    // Before any preset is loaded, the bar shows "Default".
    EXPECT_EQ (fixture.bar.getLook().name, "Default");

    // x 290 falls in the next cell and x 10 in the previous one. Stepping forward from no preset
    // loads the first factory preset.
    fixture.bar.mouseUp (releaseAt (fixture.bar, 290, 10)); // next, from no preset: the first
    EXPECT_EQ (fixture.processor.presetSession.getName(), bank.front().setting.name);
    EXPECT_EQ (fixture.bar.getLook().name, bank.front().setting.name);

    // Going back from the first entry wraps to the last entry of the combined list, which is the
    // user preset.
    fixture.bar.mouseUp (releaseAt (fixture.bar, 10, 10)); // previous from the first: the last, a user preset
    EXPECT_EQ (fixture.processor.presetSession.getName(), "Zed");
    fixture.bar.mouseUp (releaseAt (fixture.bar, 10, 10));
    EXPECT_EQ (fixture.processor.presetSession.getName(), bank.back().setting.name);
    // From the last factory preset, the first step reaches "Zed" and the second wraps to the first
    // factory preset.
    fixture.bar.step (2);
    EXPECT_EQ (fixture.processor.presetSession.getName(), bank.front().setting.name);
    // values[7] is compared with compAmount, so this relies on a preset's values listing
    // compAmount eighth, as in the parameter order.
    EXPECT_NEAR (fixture.processor.parameters.getRawParameterValue (ParamIDs::compAmount)->load(),
                 bank.front().setting.values[7].value, 1.0e-4f);
}

TEST (PresetBar, TheMenuListsEveryPresetWithSaveAsAndDeleteOnlyForAUserPreset)
{
    BarFixture fixture;
    juce::String error;
    ASSERT_TRUE (fixture.library.save ({ "Mine", factoryPresets()[1].setting.values }, error));

    const auto texts = menuTexts (fixture.bar.buildMenu());
    for (const auto& preset : factoryPresets())
    {
        EXPECT_TRUE (texts.contains (preset.setting.name)) << preset.setting.name;
        // Each factory category appears as its own menu text, heading that category's presets.
        EXPECT_TRUE (texts.contains (preset.category)) << "section " << preset.category;
    }
    EXPECT_TRUE (texts.contains ("Mine"));
    EXPECT_TRUE (texts.contains ("Save As..."));
    // Delete is not among the enabled items, because nothing is loaded yet.
    EXPECT_FALSE (menuTexts (fixture.bar.buildMenu(), true).contains ("Delete")) << "nothing to delete yet";

    // Menu item ids are offsets from fixed bases: firstFactoryItem + 4 loads factory preset 4.
    fixture.bar.handleMenuItem (PresetBar::firstFactoryItem + 4);
    EXPECT_EQ (fixture.processor.presetSession.getName(), factoryPresets()[4].setting.name);
    EXPECT_FALSE (menuTexts (fixture.bar.buildMenu(), true).contains ("Delete")) << "factory presets stay";

    // There is only one user preset, so firstUserItem loads "Mine". Delete then becomes enabled
    // for it.
    fixture.bar.handleMenuItem (PresetBar::firstUserItem);
    EXPECT_EQ (fixture.processor.presetSession.getName(), "Mine");
    EXPECT_TRUE (menuTexts (fixture.bar.buildMenu(), true).contains ("Delete"));
    // Deleting removes the current user preset's file, leaving the library empty.
    fixture.bar.handleMenuItem (PresetBar::deleteItem);
    EXPECT_FALSE (fixture.library.fileFor ("Mine").exists());
    EXPECT_TRUE (fixture.library.names().isEmpty());
}

TEST (PresetBar, SaveAsAsksForTheNameInTheBarAndStoresTheSoundAsAUserPreset)
{
    BarFixture fixture;
    auto* echo = fixture.processor.parameters.getParameter (ParamIDs::echoMix);
    echo->setValueNotifyingHost (echo->convertTo0to1 (42.0f));

    fixture.bar.handleMenuItem (PresetBar::saveAsItem);
    ASSERT_TRUE (fixture.bar.isNameFieldShown());
    // The name field opens with "My Preset" as its proposal.
    EXPECT_EQ (fixture.bar.getNameField().getText(), "My Preset");

    // The text is set without notification, and the commit is called directly, bypassing the
    // field's own listeners.
    fixture.bar.getNameField().setText ("Late/Night: Vox", juce::dontSendNotification);
    fixture.bar.commitSaveAs (fixture.bar.getNameField().getText());
    EXPECT_FALSE (fixture.bar.isNameFieldShown());
    // '/' and ':' are dropped from the name: "Late/Night: Vox" becomes "LateNight Vox". The
    // library test shows the same rule turning "a/b: Drums?" into "ab Drums".
    EXPECT_EQ (fixture.bar.getLook().name, "LateNight Vox");
    // Right after saving, the sound matches the preset it was saved as, so no edited mark shows.
    EXPECT_FALSE (fixture.bar.getLook().edited);

    VelbrinLumbraProcessor other;
    juce::String error;
    // A separate processor's parameters are used to read the file back, so the check depends only
    // on what was written to disk.
    const auto saved = fixture.library.load ("LateNight Vox", other.parameters, error);
    ASSERT_TRUE (saved.has_value()) << error;
    // Index 21 is echoMix's position in the parameter order, and its plain value of 42 % is stored
    // unnormalised.
    EXPECT_EQ (saved->values[21].id, ParamIDs::echoMix);
    EXPECT_FLOAT_EQ (saved->values[21].value, 42.0f);

    fixture.bar.beginSaveAs(); // escape leaves everything as it was
    fixture.bar.getNameField().setText ("Never", juce::dontSendNotification);
    fixture.bar.getNameField().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    editorprobe::pumpMessages(); // the field reports keys asynchronously
    EXPECT_FALSE (fixture.bar.isNameFieldShown());
    EXPECT_FALSE (fixture.library.fileFor ("Never").exists());
}

// A user preset saved under a factory preset's name (by an older version, or by hand) still shows,
// loads and deletes; a new one cannot take such a name.
TEST (PresetBar, AUserPresetNeverHidesBehindAFactoryOne)
{
    BarFixture fixture;
    const auto& bank = factoryPresets();
    const auto factoryName = bank[3].setting.name;
    // A user preset that shares a factory name is listed with " (user)" appended, so both entries
    // stay distinct.
    const auto listedName = factoryName + " (user)";
    juce::String error;
    // This saves through the library directly, bypassing the bar's refusal of factory names.
    ASSERT_TRUE (fixture.library.save ({ factoryName, bank[7].setting.values }, error)) << error;

    const auto names = fixture.bar.presetNames();
    // The factory name keeps its index 3. The user copy is listed once, at index bank.size(),
    // right after the bank.
    EXPECT_EQ (names.indexOf (factoryName), 3);
    EXPECT_EQ (names.indexOf (listedName), static_cast<int> (bank.size())) << "listed once, after the factory bank";
    EXPECT_TRUE (menuTexts (fixture.bar.buildMenu()).contains (listedName));

    fixture.bar.handleMenuItem (PresetBar::firstUserItem);
    EXPECT_EQ (fixture.processor.presetSession.getName(), listedName);
    // compAmount matches bank[7], whose values were saved under this name, not bank[3].
    EXPECT_NEAR (fixture.processor.parameters.getRawParameterValue (ParamIDs::compAmount)->load(),
                 bank[7].setting.values[7].value, 1.0e-4f)
        << "the user's sound, not the factory preset's";
    EXPECT_FALSE (fixture.bar.getLook().edited);

    // The user entry sits at index bank.size(), so stepping back from it reaches bank.size() - 1,
    // the last factory preset.
    fixture.bar.step (-1);
    EXPECT_EQ (fixture.processor.presetSession.getName(), bank.back().setting.name) << "steps from where it is listed";
    fixture.bar.step (1);
    ASSERT_EQ (fixture.processor.presetSession.getName(), listedName);

    EXPECT_TRUE (menuTexts (fixture.bar.buildMenu(), true).contains ("Delete"));
    fixture.bar.handleMenuItem (PresetBar::deleteItem);
    EXPECT_TRUE (fixture.library.names().isEmpty());

    // Saving under a factory name (in any letter case) is refused with a free name to try instead.
    fixture.bar.loadByName (factoryName);
    // The proposal for saving is the loaded name with " 2" appended.
    fixture.bar.beginSaveAs();
    EXPECT_EQ (fixture.bar.getNameField().getText(), factoryName + " 2");
    // The upper-cased name is still refused, which shows that names are compared without regard to
    // letter case.
    fixture.bar.commitSaveAs (factoryName.toUpperCase());
    EXPECT_TRUE (fixture.library.names().isEmpty());
    // The suggestion is built from the name as typed, so it keeps the upper case.
    EXPECT_EQ (fixture.bar.getLook().message, "A factory preset has that name: try \"" + factoryName.toUpperCase() + " 2\"");
    // A refused save leaves the loaded preset's name unchanged.
    EXPECT_EQ (fixture.processor.presetSession.getName(), factoryName);
}

TEST (PresetBar, ADamagedUserPresetIsRefusedWithAMessageAndChangesNothing)
{
    BarFixture fixture;
    ASSERT_TRUE (fixture.folder.createDirectory());
    // The file has a preset file's name but text content, so the reader must refuse it.
    fixture.library.fileFor ("Broken").replaceWithText ("VST3 but not really");

    // Whole-state snapshots before and after the load show that nothing at all was applied.
    juce::MemoryBlock before, after;
    fixture.processor.getStateInformation (before);
    fixture.bar.loadByName ("Broken");
    fixture.processor.getStateInformation (after);

    EXPECT_EQ (after, before);
    EXPECT_TRUE (fixture.bar.getLook().message.startsWith ("Cannot load")) << fixture.bar.getLook().message;
    const auto shown = paintprobe::paint (fixture.bar);
    int alertPixels = 0;
    // This scans the name area between the arrows, counting pixels within colour distance 60 of
    // Palette::alert.
    for (int y = 0; y < 26; ++y)
        for (int x = 26; x < 274; ++x)
            alertPixels += paintprobe::distance (shown.getPixelAt (x, y), Palette::alert) < 60 ? 1 : 0;
    EXPECT_GT (alertPixels, 20) << "the message is shown in the alert colour";
}

TEST (PresetBar, LoadingAPresetReachesTheHostAsOneGesturePerParameter)
{
    BarFixture fixture;
    GestureRecorder host (fixture.processor);
    fixture.bar.handleMenuItem (PresetBar::firstFactoryItem);

    const auto& ids = soundParameterIds();
    // Each sound parameter produces exactly three events, begin, perform and end, in the order of
    // soundParameterIds. No parameter's change is merged into another's gesture.
    ASSERT_EQ (host.events.size(), 3 * ids.size());
    for (int i = 0; i < ids.size(); ++i)
    {
        EXPECT_EQ (host.events[3 * i], "begin " + ids[i]);
        EXPECT_EQ (host.events[3 * i + 1], "perform " + ids[i]);
        EXPECT_EQ (host.events[3 * i + 2], "end " + ids[i]);
    }
    EXPECT_EQ (host.count ("perform"), ids.size());
}
