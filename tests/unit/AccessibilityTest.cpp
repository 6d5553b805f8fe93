// What a screen reader is told about every control of the window: a handler with the right role,
// the parameter's name as its title, its value as the parameter's own text, and actions that edit
// as the mouse does (one gesture each). Handlers are made directly: JUCE hands them out through
// getAccessibilityHandler only to components in a window on the desktop.

#include "editor/HeaderActions.h"
#include "plugin/parameters/ParamIDs.h"
#include "tests/support/AccessibilityProbe.h"
#include "tests/support/EditorProbe.h"
#include "tests/support/GestureRecorder.h"

#include <gtest/gtest.h>

namespace
{
using editorprobe::OpenEditor;
using Role = juce::AccessibilityRole;

using accessprobe::handlerOf;

// One row of the table: the named child control, its parameter or none, the role its handler must
// report, and a fixed title for controls without a parameter.
struct Expected
{
    const char* control;
    const juce::String* parameterId; // null: not a parameter
    Role role;
    const char* title;               // for controls without a parameter
};

// Rows with a parameter take their title and value from that parameter. The last eight rows have
// no parameter and are checked only against their fixed title.
const Expected controls[] = {
    { "inputSlider", &ParamIDs::inputTrim, Role::slider, nullptr },
    { "lowSlider", &ParamIDs::lowGain, Role::slider, nullptr },
    { "highSlider", &ParamIDs::highGain, Role::slider, nullptr },
    { "dynamicsSlider", &ParamIDs::compAmount, Role::slider, nullptr },
    { "spaceASlider", &ParamIDs::spaceAMix, Role::slider, nullptr },
    { "spaceBSlider", &ParamIDs::spaceBMix, Role::slider, nullptr },
    { "echoSlider", &ParamIDs::echoMix, Role::slider, nullptr },
    { "blendSlider", &ParamIDs::blend, Role::slider, nullptr },
    { "outputSlider", &ParamIDs::outputTrim, Role::slider, nullptr },
    { "spaceAPreDelayKnob", &ParamIDs::spaceAPreDelay, Role::slider, nullptr },
    { "spaceBPreDelayKnob", &ParamIDs::spaceBPreDelay, Role::slider, nullptr },
    { "echoFeedbackKnob", &ParamIDs::echoFeedback, Role::slider, nullptr },
    { "bypassButton", &ParamIDs::bypass, Role::toggleButton, nullptr },
    { "lowEnableButton", &ParamIDs::lowEnabled, Role::toggleButton, nullptr },
    { "highEnableButton", &ParamIDs::highEnabled, Role::toggleButton, nullptr },
    { "dynamicsEnableButton", &ParamIDs::compEnabled, Role::toggleButton, nullptr },
    { "spaceAEnableButton", &ParamIDs::spaceAEnabled, Role::toggleButton, nullptr },
    { "spaceBEnableButton", &ParamIDs::spaceBEnabled, Role::toggleButton, nullptr },
    { "echoEnableButton", &ParamIDs::echoEnabled, Role::toggleButton, nullptr },
    { "spaceAPreDelaySyncButton", &ParamIDs::spaceAPreDelaySync, Role::toggleButton, nullptr },
    { "spaceBPreDelaySyncButton", &ParamIDs::spaceBPreDelaySync, Role::toggleButton, nullptr },
    { "lowModeSelector", &ParamIDs::lowMode, Role::group, nullptr },
    { "highModeSelector", &ParamIDs::highMode, Role::group, nullptr },
    { "dynamicsModeSelector", &ParamIDs::compMode, Role::group, nullptr },
    { "spaceATypeSelector", &ParamIDs::spaceAType, Role::group, nullptr },
    { "spaceBTypeSelector", &ParamIDs::spaceBType, Role::group, nullptr },
    { "echoDivisionSelector", &ParamIDs::echoDivision, Role::group, nullptr },
    { "oversampleBox", &ParamIDs::compOversample, Role::comboBox, nullptr },
    { "tapButton", nullptr, Role::button, "Tap tempo" },
    { "bpmLabel", nullptr, Role::editableText, "Manual tempo" },
    { "syncButton", nullptr, Role::toggleButton, "Host tempo sync" },
    { "presetBar", nullptr, Role::comboBox, "Preset" },
    { "inputMeter", nullptr, Role::progressBar, "Input level" },
    { "outputMeter", nullptr, Role::progressBar, "Output level" },
    { "vuArc", nullptr, Role::progressBar, "Output VU" },
    { "gainReductionMeter", nullptr, Role::progressBar, "Dynamics gain reduction" },
};

struct ScreenReader : public ::testing::Test
{
    OpenEditor open;

    // Every parameter away from its default, as a host would set them, so values are worth reading.
    void SetUp() override
    {
        // A fixed seed gives the same random values on every run, so a failure repeats.
        juce::Random random (24);
        for (auto* parameter : open.processor.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());
        // Host-driven changes reach the editor through the message queue, so they are delivered
        // before any control is read.
        editorprobe::pumpMessages();
        open.tick(); // the selectors relight on the window's timer
    }
};
} // namespace

TEST_F (ScreenReader, EveryControlHasARoleATitleAndTheParametersTextAsItsValue)
{
    for (const auto& expected : controls)
    {
        SCOPED_TRACE (expected.control);
        auto& control = editorprobe::child (*open.editor, expected.control);
        const auto handler = handlerOf (control);
        ASSERT_NE (handler, nullptr);
        EXPECT_EQ (handler->getRole(), expected.role);

        if (expected.parameterId == nullptr)
        {
            EXPECT_EQ (handler->getTitle(), expected.title);
            continue;
        }

        auto& parameter = open.parameter (*expected.parameterId);
        // The title is the parameter's name cut at 64 characters, and it must not be empty.
        EXPECT_EQ (handler->getTitle(), parameter.getName (64));
        EXPECT_TRUE (handler->getTitle().isNotEmpty());
        const auto text = parameter.getCurrentValueAsText();

        switch (expected.role)
        {
            case Role::slider:
                ASSERT_NE (handler->getValueInterface(), nullptr);
                // The parameter's text, its unit after a number ("-3.0 dB", "1/8").
                EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(),
                           juce::CharacterFunctions::isDigit (text.getLastCharacter()) ? text + " " + parameter.getLabel()
                                                                                        : text);
                EXPECT_FALSE (handler->getValueInterface()->isReadOnly());
                break;
            case Role::toggleButton:
                EXPECT_TRUE (handler->getCurrentState().isCheckable());
                // A toggle reads as checked exactly when its normalised value is at least 0.5.
                EXPECT_EQ (handler->getCurrentState().isChecked(), parameter.getValue() >= 0.5f);
                // Either a toggle or a press action is accepted, as long as the handler offers one
                // of them.
                EXPECT_NE (handler->getActions().contains (juce::AccessibilityActionType::toggle)
                               || handler->getActions().contains (juce::AccessibilityActionType::press),
                           false);
                break;
            case Role::group:
            {
                // The items are the rows; the checked one names the parameter's choice.
                juce::StringArray checked;
                // Every child of the selector is a row and must read as a titled radio button.
                for (auto* row : control.getChildren())
                {
                    const auto item = handlerOf (*row);
                    EXPECT_EQ (item->getRole(), Role::radioButton);
                    EXPECT_TRUE (item->getTitle().isNotEmpty());
                    if (item->getCurrentState().isChecked())
                        checked.add (item->getTitle());
                }
                // Exactly one row may be checked, and its title must equal the parameter's text.
                EXPECT_EQ (checked, juce::StringArray (text));
                break;
            }
            case Role::comboBox:
                // The oversampling box's text is found by using the raw choice index into the
                // three names, e.g. raw 2 reads "4x".
                EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(),
                           juce::StringArray ({ "1x", "2x", "4x" })[(int) open.raw (*expected.parameterId)]);
                break;
            // Any role in the table other than the four handled here fails the test.
            default: FAIL();
        }
    }
}

TEST_F (ScreenReader, EveryControlTabReachesHasAHandlerAndATitle)
{
    // Every component that keyboard focus can reach from the editor must have a handler, a
    // non-empty title and a role other than unspecified.
    auto traverser = open.editor->createKeyboardFocusTraverser();
    for (auto* control : traverser->getAllComponents (open.editor.get()))
    {
        const auto handler = handlerOf (*control);
        ASSERT_NE (handler, nullptr) << control->getName();
        EXPECT_TRUE (handler->getTitle().isNotEmpty()) << control->getName();
        EXPECT_NE (handler->getRole(), Role::unspecified) << control->getName();
    }
}

TEST_F (ScreenReader, SettingAValueOrPressingAnItemEditsAsOneGesture)
{
    {
        auto handler = handlerOf (open.get<juce::Slider> ("outputSlider"));
        GestureRecorder host (open.processor);
        // The text is parsed with its unit, and setValue below takes the value in dB, not
        // normalised.
        handler->getValueInterface()->setValueAsString ("-12 dB");
        EXPECT_EQ (open.raw (ParamIDs::outputTrim), -12.0f);
        handler->getValueInterface()->setValue (3.5);
        EXPECT_EQ (open.raw (ParamIDs::outputTrim), 3.5f);
        // Unparseable text changes nothing and opens no gesture, so only the two accepted edits
        // count as gestures.
        handler->getValueInterface()->setValueAsString ("loud"); // refused
        EXPECT_EQ (open.raw (ParamIDs::outputTrim), 3.5f);
        EXPECT_EQ (host.count ("begin"), 2);
        EXPECT_EQ (host.count ("end"), 2);
    }
    {
        auto& selector = open.get<VelbriLedStackSelector> ("echoDivisionSelector");
        // The next choice wraps around the three divisions: raw 2 gives target 0.
        const auto target = ((int) open.raw (ParamIDs::echoDivision) + 1) % 3;
        // The selector's child index is taken as the choice index, so pressing row `target` should
        // select that choice.
        auto row = handlerOf (*selector.getChildComponent (target));
        GestureRecorder host (open.processor);
        EXPECT_TRUE (row->getActions().invoke (juce::AccessibilityActionType::press));
        EXPECT_EQ (open.raw (ParamIDs::echoDivision), (float) target);
        EXPECT_EQ (host.count ("begin"), 1);
        EXPECT_TRUE (row->getCurrentState().isChecked());
    }
    {
        auto field = handlerOf (open.get<juce::Label> ("bpmLabel"));
        // The tempo field takes typed text as the manual tempo; this edit is checked by value, not
        // by gestures.
        field->getValueInterface()->setValueAsString ("97");
        EXPECT_EQ (open.processor.manualBpm.load(), 97.0f);
    }
}

TEST_F (ScreenReader, MetersReadTheirLevelAsTextOnlyWhenAsked)
{
    // The meter levels are written directly, and the tick lets the meters pick them up before they
    // are read.
    open.processor.inputLevelDb = -12.5f;
    open.processor.outputLevelDb = -100.0f;
    open.processor.gainReductionDb = 3.25f;
    open.tick();

    // -100 dB reads as "silent" for both the output meter and the VU arc, and 3.25 dB of reduction
    // is shown to one decimal, as "3.2".
    const std::pair<const char*, const char*> readings[] = {
        { "inputMeter", "-12.5 dB" },
        { "outputMeter", "silent" },
        { "vuArc", "silent" },
        { "gainReductionMeter", "3.2 dB reduction" },
    };
    for (const auto& [meter, text] : readings)
    {
        auto handler = handlerOf (editorprobe::child (*open.editor, meter));
        ASSERT_NE (handler->getValueInterface(), nullptr) << meter;
        EXPECT_TRUE (handler->getValueInterface()->isReadOnly()) << meter;
        EXPECT_EQ (handler->getValueInterface()->getCurrentValueAsString(), text) << meter;
    }
}

TEST_F (ScreenReader, TheHeaderButtonsAreNamedAndTheSlotsAreARadioPair)
{
    auto& actions = open.get<HeaderActions> ("headerActions");
    EXPECT_EQ (handlerOf (actions.undoButton)->getTitle(), "Undo");
    EXPECT_EQ (handlerOf (actions.redoButton)->getTitle(), "Redo");

    // The two slot buttons read as a radio pair, with A checked in a fresh session.
    auto slotA = handlerOf (actions.slotAButton);
    auto slotB = handlerOf (actions.slotBButton);
    EXPECT_EQ (slotA->getRole(), Role::radioButton);
    EXPECT_EQ (slotA->getTitle(), "Compare slot A");
    EXPECT_TRUE (slotA->getCurrentState().isChecked());
    EXPECT_FALSE (slotB->getCurrentState().isChecked());

    auto bar = handlerOf (open.get<PresetBar> ("presetBar"));
    // The bar's handler is fetched before the load, and after a tick the same handler reports the
    // loaded preset's name.
    open.get<PresetBar> ("presetBar").loadByName ("Vocal Slap");
    open.tick();
    EXPECT_EQ (bar->getValueInterface()->getCurrentValueAsString(), "Vocal Slap");
}
