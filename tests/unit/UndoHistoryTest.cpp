// Undo and redo of the window's own edits: one step per gesture (a drag, a reset, a selector click,
// a switch click, a preset load), values restored bit for bit, each parameter reaching the host as
// one gesture, the history kept while the window closes but never saved, automation never in it.

#include "editor/HeaderActions.h"
#include "plugin/parameters/ParamIDs.h"
#include "tests/support/EditorProbe.h"
#include "tests/support/GestureRecorder.h"
#include "tests/support/PointerEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
using editorprobe::OpenEditor;

// Ctrl/Cmd+Z with no text character; each test sends it straight to the window's keyPressed and
// expects it to undo.
const juce::KeyPress undoKey ('z', juce::ModifierKeys::commandModifier, 0);
// Adding Shift to the same letter makes it redo.
const juce::KeyPress redoKey ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0);
// A second redo chord; the edit test tries it once per edit, after the header's undo button.
const juce::KeyPress redoKeyY ('y', juce::ModifierKeys::commandModifier, 0);

// Reads each parameter in natural units (dB, %, index) in getParameters order, so two snapshots of
// one processor compare position by position and must match to the bit.
std::vector<float> allValues (VelbrinLumbraProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (dynamic_cast<juce::RangedAudioParameter*> (parameter)->convertFrom0to1 (parameter->getValue()));
    return values;
}

// Counts the positions where the two snapshots differ, walking a's length; both always come from
// the same processor, so the lengths agree. For example, {-2.3, 71.3, 1} against {-2.3, 71.3, 0}
// gives 1.
int changedCount (const std::vector<float>& a, const std::vector<float>& b)
{
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        count += a[i] != b[i] ? 1 : 0;
    return count;
}

// Each changed parameter arrives as begin, perform, end of its own, and nothing else arrives.
void expectOneGesturePerParameter (const GestureRecorder& host, int parameters)
{
    // Exactly three events for each changed parameter, so two changed parameters must give six; on
    // failure the whole event list is printed.
    ASSERT_EQ (host.events.size(), 3 * parameters) << host.events.joinIntoString (", ");
    for (int i = 0; i < host.events.size(); i += 3)
    {
        // The identifier is everything after the first space of the opening event, e.g. "begin
        // lowGain" gives "lowGain"; the next two events must name the same one, so two parameters'
        // gestures interleaved or left open fail here.
        const auto id = host.events[i].fromFirstOccurrenceOf (" ", false, false);
        EXPECT_EQ (host.events[i], "begin " + id);
        EXPECT_EQ (host.events[i + 1], "perform " + id);
        EXPECT_EQ (host.events[i + 2], "end " + id);
    }
}

// One kind of edit made in the window: a name for the scoped trace and the action that performs it
// on the open editor.
struct Edit
{
    const char* name;
    std::function<void (OpenEditor&)> make;
};

// Each entry reaches the history by a different path; every one must add exactly one step.
const Edit edits[] = {
    { "a fader drag",
      [] (OpenEditor& open)
      {
          // Presses at mid-height and releases at 30% of the height in one drag, moving the low
          // fader away from the -2.3 dB that SetUp gave it.
          auto& fader = open.get<juce::Slider> ("lowSlider");
          const auto x = (float) fader.getWidth() / 2.0f;
          pointer::drag (fader, { x, (float) fader.getHeight() * 0.5f }, { x, (float) fader.getHeight() * 0.3f });
      } },
    { "a knob reset",
      [] (OpenEditor& open)
      {
          auto& knob = open.get<juce::Slider> ("echoFeedbackKnob");
          // A command-click on the knob's centre, expected to reset echo feedback away from the
          // 71.3 set in SetUp.
          pointer::click (knob, knob.getLocalBounds().getCentre().toFloat(), juce::ModifierKeys::commandModifier);
      } },
    { "a selector click",
      [] (OpenEditor& open)
      {
          auto& selector = open.get<VelbriLedStackSelector> ("spaceATypeSelector");
          // Only a release is sent, 20 px in and 2 px above the bottom edge, so the selector must
          // act on mouseUp alone.
          selector.mouseUp (releaseAt (selector, 20, selector.getHeight() - 2));
      } },
    { "a switch click",
      [] (OpenEditor& open)
      {
          // SetUp switched echo on, so this click turns it off; pumping lets anything posted by
          // the click run before values are read.
          open.get<juce::Button> ("echoEnableButton").triggerClick();
          editorprobe::pumpMessages();
      } },
    { "a preset load", [] (OpenEditor& open) { open.get<PresetBar> ("presetBar").loadByName ("Lead Vocal Plate"); } },
};

// A fresh processor and window for each test, so each history starts empty.
struct UndoHistory : public ::testing::Test
{
    OpenEditor open;

    // Away from the defaults, set as the host would (so not itself a step).
    void SetUp() override
    {
        // Set through setValueNotifyingHost with no gesture around it, the way host automation
        // arrives; these must not become steps.
        for (const auto& [id, value] : { std::pair { ParamIDs::lowGain, -2.3f }, std::pair { ParamIDs::echoFeedback, 71.3f },
                                         std::pair { ParamIDs::echoEnabled, 1.0f } })
            open.parameter (id).setValueNotifyingHost (open.parameter (id).convertTo0to1 (value));
        editorprobe::pumpMessages();
    }

    // Calls the editor's keyPressed directly, without keyboard focus; the result is whether the
    // window took the key.
    bool press (const juce::KeyPress& key) { return open.editor->keyPressed (key); }
};
} // namespace

TEST_F (UndoHistory, EachEditIsOneStepUndoneAndRedoneBitExactlyAsHostGestures)
{
    for (const auto& edit : edits)
    {
        SCOPED_TRACE (edit.name);
        const auto before = allValues (open.processor);
        // Counted relative to the current size, because the steps from earlier loop passes stay in
        // the history.
        const auto stepsBefore = open.processor.editHistory.size();

        edit.make (open);
        const auto after = allValues (open.processor);
        const auto changed = changedCount (before, after);
        // An edit that changed nothing would make the undo and redo checks prove nothing.
        ASSERT_GT (changed, 0);
        // One step even for a preset load that changes many parameters at once.
        EXPECT_EQ (open.processor.editHistory.size(), stepsBefore + 1);

        {
            // Scoped to this block, so the recorder hears only the undo and is gone before the
            // redo.
            GestureRecorder host (open.processor);
            EXPECT_TRUE (press (undoKey));
            EXPECT_EQ (allValues (open.processor), before);
            // The undo must report to the host exactly the parameters the edit changed, each as
            // its own gesture.
            expectOneGesturePerParameter (host, changed);
        }
        {
            GestureRecorder host (open.processor);
            EXPECT_TRUE (press (redoKey));
            EXPECT_EQ (allValues (open.processor), after);
            expectOneGesturePerParameter (host, changed);
        }

        // The header buttons do the same as the keys; Ctrl/Cmd+Y redoes too.
        auto& actions = open.get<HeaderActions> ("headerActions");
        // Invoked directly, without a mouse. After Ctrl/Cmd+Y the strip is back at `after`, which
        // is where the next edit in the loop starts.
        actions.undoButton.onClick();
        EXPECT_EQ (allValues (open.processor), before);
        EXPECT_TRUE (press (redoKeyY));
        EXPECT_EQ (allValues (open.processor), after);
    }
}

TEST_F (UndoHistory, UndoingAPresetLoadPutsBackThePresetNameToo)
{
    auto& bar = open.get<PresetBar> ("presetBar");
    // Two loads, so that undo has a preset name to return to as well as none.
    bar.loadByName ("Vocal Slap");
    bar.loadByName ("Lead Vocal Plate");

    press (undoKey);
    EXPECT_EQ (open.processor.presetSession.getName(), "Vocal Slap");
    press (undoKey);
    // Undoing the first load goes back to the state before any preset, which has no name.
    EXPECT_EQ (open.processor.presetSession.getName(), "");
    press (redoKey);
    EXPECT_EQ (open.processor.presetSession.getName(), "Vocal Slap");
}

TEST_F (UndoHistory, AHundredAndFiftyWheelNotchesAreAllUndone)
{
    auto& fader = open.get<juce::Slider> ("outputSlider");
    // Read in natural units, as the comparison at the end needs.
    const auto start = open.raw (ParamIDs::outputTrim);

    // Two notches down for every one up (up when notch % 3 == 2), so 150 notches end 50 net
    // notches down, unless the fader's range stops the value first.
    for (int notch = 0; notch < 150; ++notch)
        pointer::wheel (fader, notch % 3 == 2 ? 1 : -1);

    ASSERT_NE (open.raw (ParamIDs::outputTrim), start);

    // Each notch must be its own step; the assertion stops at the first undo that fails and prints
    // its index.
    for (int step = 0; step < 150; ++step)
        ASSERT_TRUE (press (undoKey)) << step;

    EXPECT_EQ (open.raw (ParamIDs::outputTrim), start);
    // 150 successful undos followed by none left means exactly 150 steps were recorded.
    EXPECT_FALSE (open.processor.editHistory.canUndo());
}

TEST_F (UndoHistory, HostAutomationIsNeverRecordedAndARestoredStateStartsAfresh)
{
    // One notch up on input trim, from its default of 0 dB.
    pointer::wheel (open.get<juce::Slider> ("inputSlider"), 1);
    ASSERT_EQ (open.processor.editHistory.size(), 1u);

    auto& parameter = open.parameter (ParamIDs::blend);
    // Automation from another thread, as a host's own thread would send it; joined before anything
    // is checked.
    std::thread host ([&] { parameter.setValueNotifyingHost (0.25f); });
    host.join();
    parameter.setValueNotifyingHost (0.5f); // the message thread, still without a gesture
    editorprobe::pumpMessages();
    EXPECT_EQ (open.processor.editHistory.size(), 1u);

    // The one step undoes the wheel notch only; the automated blend stays.
    EXPECT_TRUE (press (undoKey));
    // The notch had moved input trim from 0 dB; blend keeps the 0.5 set last, 50 in natural units.
    EXPECT_EQ (open.raw (ParamIDs::inputTrim), 0.0f);
    EXPECT_EQ (open.raw (ParamIDs::blend), 50.0f);
    // The notch is redone so that the saved state carries input trim at 0.5 dB.
    EXPECT_TRUE (press (redoKey));

    // A restored state is a new start: the steps before it no longer describe the sound.
    juce::MemoryBlock state;
    // Saves and reloads the processor's own state, just as a host reopening the project would.
    open.processor.getStateInformation (state);
    open.processor.setStateInformation (state.getData(), (int) state.getSize());
    editorprobe::pumpMessages();
    EXPECT_FALSE (open.processor.editHistory.canUndo());
    EXPECT_FALSE (open.processor.editHistory.canRedo());
    // The restore kept the sound, including the redone notch, and dropped only the steps.
    EXPECT_EQ (open.raw (ParamIDs::inputTrim), 0.5f);
}

TEST_F (UndoHistory, TheHistoryOutlivesTheWindowButNotTheProject)
{
    open.get<PresetBar> ("presetBar").loadByName ("Vocal Slap");
    const auto loaded = allValues (open.processor);
    // Closing and reopening the window keeps the same processor, which holds the history.
    open.close();
    open.open();
    press (undoKey);
    EXPECT_NE (allValues (open.processor), loaded);
    press (redoKey);
    EXPECT_EQ (allValues (open.processor), loaded);

    juce::MemoryBlock state;
    open.processor.getStateInformation (state);
    // A second processor loaded from the saved state gets the values but no steps, so the state
    // carries no history.
    VelbrinLumbraProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (allValues (restored), loaded);
    EXPECT_FALSE (restored.editHistory.canUndo());
    EXPECT_FALSE (restored.editHistory.canRedo());
}

TEST_F (UndoHistory, ANewEditAfterAnUndoDropsTheRedo)
{
    auto& fader = open.get<juce::Slider> ("inputSlider");
    // One notch up, undone, then one notch down: the new edit must discard the waiting redo.
    pointer::wheel (fader, 1);
    press (undoKey);
    EXPECT_TRUE (open.processor.editHistory.canRedo());
    pointer::wheel (fader, -1);
    EXPECT_FALSE (open.processor.editHistory.canRedo());
    // One notch is 0.5 dB, so the single notch down from 0 dB ends at -0.5.
    EXPECT_EQ (open.raw (ParamIDs::inputTrim), -0.5f);
}

// A focused control leaves Ctrl/Cmd+Z to the window; the window takes no other key.
TEST_F (UndoHistory, TheUndoKeysPassFromAFocusedControlToTheWindowAndNothingElseIsTaken)
{
    auto& fader = open.get<VelbriSlider> ("inputSlider");
    // A focused fader or selector must return false for Ctrl/Cmd+Z so the key passes on to the
    // window.
    EXPECT_FALSE (fader.keyPressed (undoKey));
    EXPECT_FALSE (open.get<VelbriLedStackSelector> ("lowModeSelector").keyPressed (undoKey));

    // A plain z, Ctrl/Cmd+A, space, the up arrow and Alt+Z must all be left to the host.
    for (const auto& key : { juce::KeyPress ('z', {}, 'z'), juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0),
                             juce::KeyPress (juce::KeyPress::spaceKey), juce::KeyPress (juce::KeyPress::upKey),
                             juce::KeyPress ('z', juce::ModifierKeys::altModifier, 0) })
        EXPECT_FALSE (press (key)) << key.getTextDescription();

    // The window never takes keyboard focus itself, so it sees only keys that a control lets
    // through.
    EXPECT_FALSE (open.editor->getWantsKeyboardFocus());
}
