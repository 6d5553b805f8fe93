// The window shows what the strip holds after every way the strip can change behind a control:
// a restored state, a preset load, an undo, a redo and an A/B switch. Every fader, knob, switch,
// selector and the Oversample box, the tempo SYNC switch, the BPM readout and the lit slot.

#include "editor/HeaderActions.h"
#include "plugin/parameters/ParamIDs.h"
#include "tests/support/EditorProbe.h"
#include "tests/support/PointerEvents.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using editorprobe::OpenEditor;

// Each fader and knob with the parameter whose natural value it must show.
const std::pair<const char*, const juce::String&> sliders[] = {
    { "inputSlider", ParamIDs::inputTrim },         { "lowSlider", ParamIDs::lowGain },
    { "highSlider", ParamIDs::highGain },           { "dynamicsSlider", ParamIDs::compAmount },
    { "spaceASlider", ParamIDs::spaceAMix },        { "spaceBSlider", ParamIDs::spaceBMix },
    { "echoSlider", ParamIDs::echoMix },            { "blendSlider", ParamIDs::blend },
    { "outputSlider", ParamIDs::outputTrim },       { "spaceAPreDelayKnob", ParamIDs::spaceAPreDelay },
    { "spaceBPreDelayKnob", ParamIDs::spaceBPreDelay }, { "echoFeedbackKnob", ParamIDs::echoFeedback },
};

// Each switch with the parameter it shows; on means a raw value of 0.5 or more.
const std::pair<const char*, const juce::String&> switches[] = {
    { "bypassButton", ParamIDs::bypass },           { "lowEnableButton", ParamIDs::lowEnabled },
    { "highEnableButton", ParamIDs::highEnabled },  { "dynamicsEnableButton", ParamIDs::compEnabled },
    { "spaceAEnableButton", ParamIDs::spaceAEnabled }, { "spaceBEnableButton", ParamIDs::spaceBEnabled },
    { "echoEnableButton", ParamIDs::echoEnabled },  { "spaceAPreDelaySyncButton", ParamIDs::spaceAPreDelaySync },
    { "spaceBPreDelaySyncButton", ParamIDs::spaceBPreDelaySync },
};

// Each selector with the parameter it shows; the selected index must equal the raw value truncated
// to an int.
const std::pair<const char*, const juce::String&> selectors[] = {
    { "lowModeSelector", ParamIDs::lowMode },       { "highModeSelector", ParamIDs::highMode },
    { "dynamicsModeSelector", ParamIDs::compMode }, { "spaceATypeSelector", ParamIDs::spaceAType },
    { "spaceBTypeSelector", ParamIDs::spaceBType }, { "echoDivisionSelector", ParamIDs::echoDivision },
};

void expectTheWindowShowsTheStrip (OpenEditor& open)
{
    // Pumps messages and calls tick, so that refreshes posted asynchronously and refreshes done on
    // a poll have both run before any control is read.
    editorprobe::pumpMessages();
    open.tick();

    for (const auto& [name, id] : sliders)
        EXPECT_NEAR (open.get<juce::Slider> (name).getValue(), open.raw (id), 1.0e-4) << name;
    for (const auto& [name, id] : switches)
        EXPECT_EQ (open.get<juce::Button> (name).getToggleState(), open.raw (id) >= 0.5f) << name;
    for (const auto& [name, id] : selectors)
        EXPECT_EQ (open.get<VelbriLedStackSelector> (name).getSelectedIndex(), (int) open.raw (id)) << name;

    // The Oversample box's item index equals the oversample parameter's index value.
    EXPECT_EQ (open.get<juce::ComboBox> ("oversampleBox").getSelectedItemIndex(), (int) open.raw (ParamIDs::compOversample));
    EXPECT_EQ (open.get<juce::Button> ("syncButton").getToggleState(), open.processor.hostSyncEnabled.load());
    // The readout shows the manual tempo truncated to whole beats, e.g. 97.0 shows "97 BPM".
    EXPECT_EQ (open.get<juce::Label> ("bpmLabel").getText(),
               juce::String ((int) open.processor.manualBpm.load()) + " BPM");

    auto& actions = open.get<HeaderActions> ("headerActions");
    // Exactly one slot button lit, the one for the active slot.
    EXPECT_EQ (actions.slotBButton.getToggleState(), open.processor.abCompare.activeSlot() == 1);
    EXPECT_EQ (actions.slotAButton.getToggleState(), open.processor.abCompare.activeSlot() == 0);
}

// What the window shows, read from the strip: every parameter, the tempo settings and the slot.
std::vector<float> stripShown (OpenEditor& open)
{
    // Same order as the checks above; only used to compare snapshots before and after each change.
    std::vector<float> shown;
    for (const auto& [name, id] : sliders)
        shown.push_back (open.raw (id));
    for (const auto& [name, id] : switches)
        shown.push_back (open.raw (id));
    for (const auto& [name, id] : selectors)
        shown.push_back (open.raw (id));
    shown.push_back (open.raw (ParamIDs::compOversample));
    // Sync stored as 1 or 0 so that it fits the float vector.
    shown.push_back (open.processor.hostSyncEnabled.load() ? 1.0f : 0.0f);
    shown.push_back (open.processor.manualBpm.load());
    shown.push_back (static_cast<float> (open.processor.abCompare.activeSlot()));
    return shown;
}

// A sound far from the defaults, with the tempo settings changed too.
juce::MemoryBlock anotherProject()
{
    // A throwaway processor; seed 7 gives the same random sound on every run, and sync off at 97
    // BPM moves the tempo controls too.
    VelbrinLumbraProcessor other;
    juce::Random random (7);
    for (auto* parameter : other.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
    other.hostSyncEnabled = false;
    other.manualBpm = 97.0f;
    juce::MemoryBlock state;
    other.getStateInformation (state);
    return state;
}

struct Change
{
    const char* name;
    std::function<void (OpenEditor&)> make;
};

// Ctrl/Cmd plus the letter, with Shift for redo; the result is ignored because each change is
// checked through the strip instead.
void press (OpenEditor& open, char letter, bool shift = false)
{
    const auto mods = juce::ModifierKeys::commandModifier | (shift ? juce::ModifierKeys::shiftModifier : 0);
    open.editor->keyPressed (juce::KeyPress (letter, juce::ModifierKeys (mods), 0));
}

// Applied in order to one window, each starting where the last left off: the undo reverses the
// preset load, the redo repeats it, and the undone switch reverses the A/B switch.
const Change changes[] = {
    { "a restored state",
      [] (OpenEditor& open)
      {
          const auto state = anotherProject();
          open.processor.setStateInformation (state.getData(), (int) state.getSize());
      } },
    { "a preset load", [] (OpenEditor& open) { open.get<PresetBar> ("presetBar").loadByName ("Lead Vocal Plate"); } },
    { "an undo", [] (OpenEditor& open) { press (open, 'z'); } },
    { "a redo", [] (OpenEditor& open) { press (open, 'z', true); } },
    { "an A/B switch", [] (OpenEditor& open) { open.get<HeaderActions> ("headerActions").slotBButton.onClick(); } },
    { "an undone A/B switch", [] (OpenEditor& open) { press (open, 'z'); } },
    { "a state without slots", [] (OpenEditor& open)
      {
          // The state of a fresh processor at its defaults, loaded over the preset sound left by
          // the previous changes.
          VelbrinLumbraProcessor fresh;
          juce::MemoryBlock state;
          fresh.getStateInformation (state);
          open.processor.setStateInformation (state.getData(), (int) state.getSize());
      } },
};
} // namespace

TEST (WindowFollowsState, EveryControlShowsTheStripAfterEachKindOfChange)
{
    OpenEditor open;
    // The window must match the strip before any change, too.
    expectTheWindowShowsTheStrip (open);

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.name);
        // Snapshot taken immediately before the change so that the comparison covers this change
        // only.
        const auto before = stripShown (open);
        change.make (open);
        // Each change moves something the window shows, or following it would prove nothing.
        EXPECT_NE (stripShown (open), before);
        expectTheWindowShowsTheStrip (open);
    }
}

TEST (WindowFollowsState, AWindowOpenedAfterAChangeShowsIt)
{
    OpenEditor open;
    // Closed first, so no open control can follow the change as it happens; the reopened window
    // must build everything from the strip.
    open.close();
    const auto state = anotherProject();
    open.processor.setStateInformation (state.getData(), (int) state.getSize());
    // Slot B, so the reopened window must light the non-default slot.
    open.processor.abCompare.switchTo (open.processor, 1);
    open.open();
    expectTheWindowShowsTheStrip (open);
}
