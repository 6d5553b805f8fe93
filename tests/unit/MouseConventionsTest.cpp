// The mouse conventions of the window's faders and knobs, each reaching the host as one gesture:
// Ctrl/Cmd-click and double-click reset, Shift-drag and Shift-wheel move a tenth as far, the wheel
// moves by the control's step, and the value box takes typed values with or without units.

#include "plugin/parameters/ParamIDs.h"
#include "tests/support/EditorProbe.h"
#include "tests/support/GestureRecorder.h"
#include "tests/support/PointerEvents.h"

#include <gtest/gtest.h>

namespace
{
using editorprobe::OpenEditor;

// One row per control under test: the component name used to look the slider up, its parameter,
// and the numbers each expectation is derived from.
struct Control
{
    const char* name;
    const juce::String& parameterId;
    float defaultValue, start; // natural units; start is where each case begins
    float step;                // one wheel notch
    // Span of the parameter in natural units; a drag's expected move is this times the dragged
    // fraction of the pixel travel.
    float rangeWidth;
    // Selects a 250-pixel travel for the drag expectation instead of the slider's height.
    bool knob;
};

// Each start differs from its default (echo feedback starts at 60 against 35), so a reset is
// visible in the parameter's value.
const Control controls[] = {
    { "inputSlider", ParamIDs::inputTrim, 0.0f, -6.0f, 0.5f, 48.0f, false },
    { "dynamicsSlider", ParamIDs::compAmount, 0.0f, 40.0f, 1.0f, 100.0f, false },
    { "spaceAPreDelayKnob", ParamIDs::spaceAPreDelay, 0.0f, 200.0f, 1.0f, 500.0f, true },
    { "echoFeedbackKnob", ParamIDs::echoFeedback, 35.0f, 60.0f, 1.0f, 100.0f, true },
};

// Compared with EXPECT_EQ, so a second perform or a second gesture makes the list differ.
juce::StringArray oneGesture (const juce::String& id) { return { "begin " + id, "perform " + id, "end " + id }; }

struct MouseConventions : public ::testing::Test
{
    OpenEditor open;

    // Moves the parameter through the host-facing path in its 0..1 form and pumps messages so the
    // slider shows the start value before any pointer event reaches it.
    VelbriSlider& startAt (const Control& control)
    {
        auto& parameter = open.parameter (control.parameterId);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (control.start));
        editorprobe::pumpMessages();
        return open.get<VelbriSlider> (control.name);
    }
};
} // namespace

TEST_F (MouseConventions, CtrlClickAndDoubleClickReturnToTheDefaultAsOneGesture)
{
    const juce::ModifierKeys command (juce::ModifierKeys::commandModifier);

    for (const auto& control : controls)
        for (const auto byDoubleClick : { false, true })
        {
            SCOPED_TRACE (juce::String (control.name) + (byDoubleClick ? " double-click" : " Ctrl/Cmd-click"));
            auto& slider = startAt (control);
            // Made after startAt, so the setup change is not among the recorded events.
            GestureRecorder host (open.processor);
            const auto centre = slider.getLocalBounds().getCentre().toFloat();

            // The two-click event goes straight to the handler through the MouseListener base.
            if (byDoubleClick)
                static_cast<juce::MouseListener&> (slider).mouseDoubleClick (
                    pointer::at (slider, centre, pointer::left, centre, 2));
            else
                pointer::click (slider, centre, command);

            // Exact equality: the reset lands on the default itself, not near it.
            EXPECT_EQ (open.raw (control.parameterId), control.defaultValue);
            EXPECT_EQ (host.events, oneGesture (control.parameterId));
        }
}

// A fader's travel is its height and a knob turns through its range over 250 pixels; with Shift a
// 20-pixel drag moves a tenth of what those give, from where the value was (no jump to the pointer).
TEST_F (MouseConventions, ShiftDragMovesATenthAsFarAsOneGesture)
{
    for (const auto& control : controls)
    {
        SCOPED_TRACE (control.name);
        auto& slider = startAt (control);
        GestureRecorder host (open.processor);
        // Starts 30 pixels below the centre; a slider that jumped to the pointer would end far
        // from the expected value.
        const auto from = slider.getLocalBounds().getCentre().toFloat().translated (0.0f, 30.0f);
        const auto pixelsForRange = control.knob ? 250.0f : (float) slider.getHeight();

        pointer::drag (slider, from, from.translated (0.0f, -20.0f), juce::ModifierKeys::shiftModifier);

        // Pre-delay knob: 200 + 0.1 × 500 × 20 / 250 = 204 ms; the 0.051 tolerance leaves room for
        // the parameters' 0.1 resolution.
        const auto expected = control.start + 0.1f * control.rangeWidth * 20.0f / pixelsForRange;
        EXPECT_NEAR (open.raw (control.parameterId), expected, 0.051f);
        EXPECT_EQ (host.count ("begin"), 1);
        EXPECT_EQ (host.count ("end"), 1);
        // Begin first and end last, with any number of performs between them.
        EXPECT_EQ (host.events.getReference (0), "begin " + control.parameterId);
        EXPECT_EQ (host.events.strings.getLast(), "end " + control.parameterId);
    }
}

TEST_F (MouseConventions, AKnobDraggedWithoutShiftMovesTenTimesAsFar)
{
    auto& knob = startAt (controls[2]);
    const auto from = knob.getLocalBounds().getCentre().toFloat();
    pointer::drag (knob, from, from.translated (0.0f, -25.0f));
    // 200 + 500 × 25 / 250 = 250 ms: the same drag without Shift moves ten times the Shift rate.
    EXPECT_NEAR (open.raw (ParamIDs::spaceAPreDelay), 200.0f + 500.0f * 25.0f / 250.0f, 0.051f);
}

TEST_F (MouseConventions, EachWheelNotchMovesOneStepOrATenthWithShift)
{
    const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier);

    for (const auto& control : controls)
        for (const auto& [notch, mods, fraction] : { std::tuple { 1, juce::ModifierKeys(), 1.0f },
                                                     std::tuple { -1, juce::ModifierKeys(), 1.0f },
                                                     std::tuple { 1, shift, 0.1f },
                                                     std::tuple { -1, shift, 0.1f } })
        {
            SCOPED_TRACE (juce::String (control.name) + " notch " + juce::String (notch)
                          + (mods.isShiftDown() ? " with Shift" : ""));
            auto& slider = startAt (control);
            GestureRecorder host (open.processor);

            pointer::wheel (slider, notch, mods);

            // 0.5 dB, 1 % or 1 ms; a tenth, but never finer than the parameters' 0.1 resolution.
            const auto moved = juce::jmax (0.1f, control.step * fraction);
            // Input fader with Shift: jmax (0.1, 0.05) = 0.1, so one notch moves -6 dB to -5.9 or
            // -6.1.
            EXPECT_NEAR (open.raw (control.parameterId), control.start + (float) notch * moved, 1.0e-4f);
            EXPECT_EQ (host.events, oneGesture (control.parameterId));
        }
}

TEST_F (MouseConventions, TheValueBoxTakesNumbersWithOrWithoutUnitsAndRefusesNonsense)
{
    struct Typed
    {
        const char* text;
        float expected; // natural units; the start value when refused
        bool accepted;
    };

    // "99" is past the top of the range and lands on 24. Each refused text leaves the start value
    // of -6 and records no gesture.
    const Typed cases[] = {
        { "-3", -3.0f, true },    { "-3 dB", -3.0f, true }, { "4.5dB", 4.5f, true }, { " +2.5 dB ", 2.5f, true },
        { "99", 24.0f, true },    { "abc", -6.0f, false },  { "", -6.0f, false },    { "dB", -6.0f, false },
        { "nan", -6.0f, false },  { "-inf", -6.0f, false }, { "--3", -6.0f, false },
    };

    for (const auto& typed : cases)
    {
        SCOPED_TRACE (juce::String ("typed \"") + typed.text + "\"");
        auto& fader = startAt (controls[0]);
        GestureRecorder host (open.processor);
        juce::Label* box = nullptr;
        for (auto* child : fader.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                box = label;
        ASSERT_NE (box, nullptr);

        // A synchronous notification makes the label's listener parse and commit the text before
        // the checks below.
        box->setText (typed.text, juce::sendNotificationSync);

        EXPECT_EQ (open.raw (ParamIDs::inputTrim), typed.expected);
        EXPECT_EQ (host.events, typed.accepted ? oneGesture (ParamIDs::inputTrim) : juce::StringArray());
        // Accepted or refused, the box ends up showing the parameter's own text for its current
        // value.
        EXPECT_EQ (box->getText(), open.parameter (ParamIDs::inputTrim).getCurrentValueAsText());
    }
}

TEST_F (MouseConventions, AKnobReadsTypedMillisecondsAndShowsItsValueWhileTurned)
{
    auto& knob = startAt (controls[2]);
    EXPECT_EQ (knob.getValueFromText ("250ms"), 250.0);
    EXPECT_EQ (knob.getValueFromText ("250 ms"), 250.0);
    // Unparsable text returns the value the knob already holds: the 200 ms it started at.
    EXPECT_NEAR (knob.getValueFromText ("a while"), 200.0, 1.0e-3); // refused: the value it holds

    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    // While the knob is held down, the popup that shows its value exists; the mouseUp after it
    // ends the press.
    static_cast<juce::MouseListener&> (knob).mouseDown (pointer::at (knob, centre, pointer::left, centre));
    EXPECT_NE (knob.getCurrentPopupDisplay(), nullptr);
    static_cast<juce::MouseListener&> (knob).mouseUp (pointer::at (knob, centre, {}, centre));
}
