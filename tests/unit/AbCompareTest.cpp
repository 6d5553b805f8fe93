// The A/B compare slots: B starts as a copy, each slot keeps its sound and preset name, a switch
// reaches the host as one gesture per parameter that differs and is one undo step, "copy" copies,
// and both slots travel in the saved state, which older states (without them) load as slot A.

#include "editor/HeaderActions.h"
#include "plugin/parameters/ParamIDs.h"
#include "tests/support/EditorProbe.h"
#include "tests/support/GestureRecorder.h"
#include "tests/support/PointerEvents.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
using editorprobe::OpenEditor;

// Normalised values of every parameter in the processor's order, compared exactly by the tests, so
// any change at all shows.
std::vector<float> allValues (VelbrinLumbraProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

// Counts the positions whose values differ; expects both vectors to be the same length, as two
// allValues readings of one processor are.
int changedCount (const std::vector<float>& a, const std::vector<float>& b)
{
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        count += a[i] != b[i] ? 1 : 0;
    return count;
}

juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Wraps the XML in JUCE's binary container, the same form getStateInformation produces, so a
// hand-edited document can be fed to setStateInformation.
juce::MemoryBlock blockOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

struct AbSlots : public ::testing::Test
{
    OpenEditor open;
    // These references are initialised after `open`, which is declared first, so the editor
    // already exists when its children are looked up.
    HeaderActions& actions = open.get<HeaderActions> ("headerActions");
    PresetBar& bar = open.get<PresetBar> ("presetBar");

    // Calls the button's click handler directly, taking the same path as a mouse click without
    // needing a window on screen.
    void switchTo (int slot) { (slot == 0 ? actions.slotAButton : actions.slotBButton).onClick(); }

    // A in "Vocal Slap", B in "Lead Vocal Plate" with the input raised by a wheel notch.
    void makeTwoSounds()
    {
        bar.loadByName ("Vocal Slap");
        switchTo (1);
        bar.loadByName ("Lead Vocal Plate");
        pointer::wheel (open.get<juce::Slider> ("inputSlider"), 1);
    }
};
} // namespace

TEST_F (AbSlots, BStartsAsACopyAndEachSlotKeepsItsSoundAndName)
{
    bar.loadByName ("Vocal Slap");
    const auto soundA = allValues (open.processor);

    {
        // The recorder lives only for this block, so it captures just the gestures the switch to B
        // sends.
        GestureRecorder host (open.processor);
        switchTo (1);
        EXPECT_TRUE (host.events.isEmpty()); // a copy: nothing changes
    }
    EXPECT_EQ (open.processor.abCompare.activeSlot(), 1);
    EXPECT_EQ (allValues (open.processor), soundA);
    EXPECT_EQ (open.processor.presetSession.getName(), "Vocal Slap");

    bar.loadByName ("Lead Vocal Plate");
    pointer::wheel (open.get<juce::Slider> ("inputSlider"), 1);
    const auto soundB = allValues (open.processor);

    {
        GestureRecorder host (open.processor);
        switchTo (0);
        // Every parameter that differs between the sounds must arrive as exactly one begin,
        // perform and end. If A and B differed in 5 values, each count would be 5.
        const auto differing = changedCount (soundA, soundB);
        EXPECT_EQ (host.count ("begin"), differing);
        EXPECT_EQ (host.count ("perform"), differing);
        EXPECT_EQ (host.count ("end"), differing);
    }
    EXPECT_EQ (allValues (open.processor), soundA);
    EXPECT_EQ (open.processor.presetSession.getName(), "Vocal Slap");
    // A was loaded from "Vocal Slap" and never touched, so returning to it must clear the edited
    // mark.
    EXPECT_FALSE (open.processor.presetSession.isEdited (open.processor.parameters));

    switchTo (1);
    EXPECT_EQ (allValues (open.processor), soundB);
    // B's input was moved by the wheel notch, so its name is shown with "(edited)" once the bar
    // refreshes.
    bar.refresh();
    EXPECT_EQ (bar.getShownName(), "Lead Vocal Plate (edited)");

    // The slot buttons' toggle states follow the processor on the window's timer, so a tick is
    // needed before reading them.
    open.tick();
    EXPECT_TRUE (actions.slotBButton.getToggleState());
    EXPECT_FALSE (actions.slotAButton.getToggleState());
}

TEST_F (AbSlots, CopyPutsTheActiveSoundIntoTheOtherSlot)
{
    makeTwoSounds();
    const auto soundB = allValues (open.processor);
    // With B active, this item copies B's sound and name into A, so the later switch to A changes
    // no value and sends no gesture.
    bar.handleMenuItem (PresetBar::copySlotItem); // "Copy B to A"

    GestureRecorder host (open.processor);
    switchTo (0);
    EXPECT_EQ (allValues (open.processor), soundB);
    EXPECT_TRUE (host.events.isEmpty());
    EXPECT_EQ (open.processor.presetSession.getName(), "Lead Vocal Plate");
}

TEST_F (AbSlots, ASwitchIsOneUndoStepThatSwitchesBack)
{
    makeTwoSounds();
    const auto soundB = allValues (open.processor);
    switchTo (0);
    const auto soundA = allValues (open.processor);

    // Cmd+Z undoes the switch to A as one step, restoring both the active slot and B's sound.
    // Cmd+Y below redoes it.
    open.editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0));
    EXPECT_EQ (open.processor.abCompare.activeSlot(), 1);
    EXPECT_EQ (allValues (open.processor), soundB);

    open.editor->keyPressed (juce::KeyPress ('y', juce::ModifierKeys::commandModifier, 0));
    EXPECT_EQ (open.processor.abCompare.activeSlot(), 0);
    EXPECT_EQ (allValues (open.processor), soundA);
}

TEST_F (AbSlots, BothSlotsTravelInTheSavedState)
{
    makeTwoSounds();
    const auto soundB = allValues (open.processor);
    switchTo (0);
    const auto soundA = allValues (open.processor);
    switchTo (1);

    // The state is saved with B active, so the restored processor must come back in B and still
    // hold A as its other slot.
    const auto saved = stateOf (open.processor);
    VelbrinLumbraProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());

    EXPECT_EQ (restored.abCompare.activeSlot(), 1);
    EXPECT_EQ (allValues (restored), soundB);
    restored.abCompare.switchTo (restored, 0);
    EXPECT_EQ (allValues (restored), soundA);
    EXPECT_EQ (restored.presetSession.getName(), "Vocal Slap");
    EXPECT_FALSE (restored.presetSession.isEdited (restored.parameters));
}

TEST_F (AbSlots, AStateWithoutSlotsLoadsAsSlotAWithBACopy)
{
    VelbrinLumbraProcessor older; // untouched: its state has no COMPARE element, as before slots existed
    const auto oldState = stateOf (older);
    ASSERT_FALSE (juce::AudioProcessor::getXmlFromBinary (oldState.getData(), (int) oldState.getSize())
                      ->getChildByName (AbCompare::elementTag));

    makeTwoSounds(); // in B, with A held
    // Loading a state without COMPARE discards the held slot, leaving slot A active with no other
    // slot.
    open.processor.setStateInformation (oldState.getData(), (int) oldState.getSize());

    EXPECT_EQ (open.processor.abCompare.activeSlot(), 0);
    EXPECT_FALSE (open.processor.abCompare.otherSlot().has_value());
    const auto restored = allValues (open.processor);
    // With no other slot held, switching to B makes it a copy of the current sound, so no value
    // changes.
    open.processor.abCompare.switchTo (open.processor, 1);
    EXPECT_EQ (allValues (open.processor), restored);
}

// Whatever the COMPARE element holds, the slot B it gives is a finite sound inside every range.
TEST_F (AbSlots, ADamagedSlotInTheStateIsLimitedNeverTrusted)
{
    struct Damage
    {
        const char* active;
        const char* value; // for the input trim
        float expectedInput;
        int expectedActive;
    };

    // Each case pairs a damaged active index and input-trim text with the expected result. An
    // index outside 0 and 1 ("7", "-1", "yes") falls back to 0. Values beyond the range are held
    // at its ends (1000 gives 24, -1e30 gives -24). Non-numbers, infinities and empty text give 0.
    // -3.33333 lands on -3.3.
    const Damage cases[] = {
        { "1", "-7.5", -7.5f, 1 }, { "7", "-7.5", -7.5f, 0 },     { "yes", "nan", 0.0f, 0 }, { "1", "inf", 0.0f, 1 },
        { "-1", "1e999", 0.0f, 0 }, { "1", "1000", 24.0f, 1 },    { "1", "-1e30", -24.0f, 1 }, { "1", "", 0.0f, 1 },
        { "1", "abc", 0.0f, 1 },   { "1", "-3.33333", -3.3f, 1 },
    };

    for (const auto& damage : cases)
    {
        SCOPED_TRACE (juce::String ("active=") + damage.active + " value=" + damage.value);
        VelbrinLumbraProcessor source;
        auto xml = juce::AudioProcessor::getXmlFromBinary (stateOf (source).getData(), (int) stateOf (source).getSize());
        auto* compare = xml->createNewChildElement (AbCompare::elementTag);
        compare->setAttribute ("active", damage.active);
        auto* slot = compare->createNewChildElement ("SLOT");
        slot->setAttribute ("name", "bad/name:*?");
        // The first input-trim entry is the one kept. The unknown id and bypass must leave no
        // trace in the slot's sound.
        for (const auto& [id, value] : { std::pair { ParamIDs::inputTrim, juce::String (damage.value) },
                                         std::pair { ParamIDs::inputTrim, juce::String ("9") }, // a repeat: ignored
                                         std::pair { juce::String ("noSuchParameter"), juce::String ("1") },
                                         std::pair { ParamIDs::bypass, juce::String ("1") } }) // not part of the sound
        {
            auto* saved = slot->createNewChildElement ("VALUE");
            saved->setAttribute ("id", id);
            saved->setAttribute ("value", value);
        }

        VelbrinLumbraProcessor processor;
        const auto block = blockOf (*xml);
        processor.setStateInformation (block.getData(), (int) block.getSize());

        EXPECT_EQ (processor.abCompare.activeSlot(), damage.expectedActive);
        const auto other = processor.abCompare.otherSlot();
        ASSERT_TRUE (other.has_value());
        // The slot's name passes through the same sanitiser as preset names, so the separators and
        // wildcard characters are handled as a saved preset's would be.
        EXPECT_EQ (other->sound.name, sanitisePresetName ("bad/name:*?"));

        // Every value that reached the slot is checked against its parameter's range, not only the
        // input trim.
        for (const auto& [id, value] : other->sound.values)
        {
            const auto& range = processor.parameters.getParameter (id)->getNormalisableRange();
            EXPECT_TRUE (std::isfinite (value) && value >= range.start && value <= range.end) << id;
            if (id == ParamIDs::inputTrim)
            {
                EXPECT_NEAR (value, damage.expectedInput, 1.0e-5f);
            }
        }

        // Switching to the damaged slot must not carry the bypass entry into the live parameters.
        processor.abCompare.switchTo (processor, 1 - damage.expectedActive);
        EXPECT_EQ (processor.parameters.getRawParameterValue (ParamIDs::bypass)->load(), 0.0f);
    }
}

// A switch glides like a preset load: from slot B's output trim of -24 dB back to A's 0 dB, a
// 1 kHz sine rises over the trims' 20 ms glide, 4 ms at a time, from the old level to the new.
TEST (AbSlotsAudio, ASwitchGlidesFromOneSlotsLevelToTheOthers)
{
    ProcessorHarness harness (48000.0, 64);
    harness.settle();
    auto& processor = *harness.processor;
    processor.abCompare.switchTo (processor, 1);
    harness.set (ParamIDs::outputTrim, -24.0f);
    // 9600 samples at 48 kHz are 200 ms of sine at B's -24 dB trim, long enough for that level to
    // settle before the switch.
    auto warmUp = signals::sine (1000.0, 48000.0, 9600, 0.5f);
    harness.process (warmUp);

    processor.abCompare.switchTo (processor, 0);
    // The parameter jumps to A's 0 dB at once; only the audio glides.
    EXPECT_EQ (harness.get (ParamIDs::outputTrim), 0.0f);
    auto after = signals::sine (1000.0, 48000.0, 4800, 0.5f);
    harness.process (after);

    // A 0.5 peak is about -6.02 dB, so B's level is about -30.02 dB and A's is -6.02 dB.
    const auto source = 20.0f * std::log10 (0.5f);
    EXPECT_NEAR (peakDb (after, 0, 0, 48), source - 24.0f, 3.0f); // the first millisecond: still near B
    // Five 192-sample windows are 4 ms each, covering the 20 ms glide. Starting from -200 makes
    // the first comparison always pass, and each later window must be louder than the one before.
    float previous = -200.0f;
    for (int window = 0; window < 5; ++window)
    {
        const auto level = peakDb (after, 0, window * 192, 192);
        EXPECT_GT (level, previous) << "window " << window;
        previous = level;
    }
    EXPECT_NEAR (peakDb (after, 0, 2400, 2400), source, 0.1f); // landed on A
}
