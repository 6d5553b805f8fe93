// Every control of the window moves its parameter and follows the parameter back when the host
// changes it.

#include "plugin/parameters/ParamIDs.h"
#include "tests/support/EditorProbe.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using editorprobe::OpenEditor;

// One row per fader or knob: the control's component name, the parameter it drives, and two
// different values in natural units, one set through the control and one sent as the host would.
// Because the two values differ, each direction is checked with a value the other direction did
// not leave behind.
struct SliderBinding
{
    const char* control;
    // A reference to the ID string in ParamIDs, not a copy of it.
    const juce::String& parameterId;
    float fromEditor; // natural units, a multiple of the parameters' 0.1 step
    float fromHost;
};

// Every row runs in turn on one open editor, so a row starts from whatever the earlier rows left;
// it only ever reads its own parameter.
const SliderBinding sliderBindings[] = {
    { "inputSlider", ParamIDs::inputTrim, -7.5f, 12.3f },
    { "lowSlider", ParamIDs::lowGain, 4.2f, -9.9f },
    { "highSlider", ParamIDs::highGain, -3.3f, 11.0f },
    { "dynamicsSlider", ParamIDs::compAmount, 62.5f, 5.1f },
    { "spaceASlider", ParamIDs::spaceAMix, 18.0f, 99.9f },
    { "spaceBSlider", ParamIDs::spaceBMix, 27.3f, 50.0f },
    { "echoSlider", ParamIDs::echoMix, 44.4f, 0.1f },
    { "blendSlider", ParamIDs::blend, 71.0f, 12.0f },
    { "outputSlider", ParamIDs::outputTrim, -20.5f, -59.9f },
    { "spaceAPreDelayKnob", ParamIDs::spaceAPreDelay, 125.0f, 480.2f },
    { "spaceBPreDelayKnob", ParamIDs::spaceBPreDelay, 333.3f, 7.7f },
    { "echoFeedbackKnob", ParamIDs::echoFeedback, 80.0f, 2.5f },
};

// On/off controls and the parameters they switch. The tests treat a parameter as on when its raw
// value is above 0.5.
const std::pair<const char*, const juce::String&> buttonBindings[] = {
    { "bypassButton", ParamIDs::bypass },
    { "lowEnableButton", ParamIDs::lowEnabled },
    { "highEnableButton", ParamIDs::highEnabled },
    { "dynamicsEnableButton", ParamIDs::compEnabled },
    { "spaceAEnableButton", ParamIDs::spaceAEnabled },
    { "spaceBEnableButton", ParamIDs::spaceBEnabled },
    { "echoEnableButton", ParamIDs::echoEnabled },
    { "spaceAPreDelaySyncButton", ParamIDs::spaceAPreDelaySync },
    { "spaceBPreDelaySyncButton", ParamIDs::spaceBPreDelaySync },
};

// Three-way selectors. Their parameters run 0 to 2 in natural units, and 0, 0.5 and 1 normalised,
// as the selector tests below check.
const std::pair<const char*, const juce::String&> selectorBindings[] = {
    { "lowModeSelector", ParamIDs::lowMode },
    { "highModeSelector", ParamIDs::highMode },
    { "dynamicsModeSelector", ParamIDs::compMode },
    { "spaceATypeSelector", ParamIDs::spaceAType },
    { "spaceBTypeSelector", ParamIDs::spaceBType },
    { "echoDivisionSelector", ParamIDs::echoDivision },
};

// Automation arrives on the audio thread in a real host, so host changes come from another thread
// and reach the controls through the message loop.
void setFromHostThread (juce::RangedAudioParameter& parameter, float naturalValue)
{
    // setValueNotifyingHost takes a normalised value, so the natural value is converted first. The
    // lambda captures by reference, and the join before returning keeps both arguments alive for
    // as long as the thread runs.
    std::thread host ([&] { parameter.setValueNotifyingHost (parameter.convertTo0to1 (naturalValue)); });
    host.join();
}
} // namespace

TEST (EditorBindings, FadersAndKnobsMoveTheirParameterAndFollowTheHost)
{
    OpenEditor open;

    for (const auto& binding : sliderBindings)
    {
        SCOPED_TRACE (binding.control);
        auto& slider = open.get<juce::Slider> (binding.control);

        // sendNotificationSync runs the slider's listeners before setValue returns, so the
        // parameter can be read straight after without pumping messages.
        slider.setValue (binding.fromEditor, juce::sendNotificationSync);
        EXPECT_NEAR (open.raw (binding.parameterId), binding.fromEditor, 1.0e-4f);

        setFromHostThread (open.parameter (binding.parameterId), binding.fromHost);
        // The host change travels through the message loop, so it is pumped before the slider is
        // read. Unpumped, the slider would still show fromEditor.
        editorprobe::pumpMessages();
        EXPECT_NEAR (slider.getValue(), binding.fromHost, 1.0e-4);
        EXPECT_NEAR (open.raw (binding.parameterId), binding.fromHost, 1.0e-4f);
    }
}

TEST (EditorBindings, ClickingTheBypassToggleAndTheLedButtonsFlipsTheirSwitches)
{
    OpenEditor open;

    for (const auto& [control, parameterId] : buttonBindings)
    {
        SCOPED_TRACE (control);
        auto& button = open.get<juce::Button> (control);
        // The start state is read from the parameter, and the assert checks that the button
        // already agrees with it. The flip below is then measured from a matched start.
        const auto before = open.raw (parameterId) > 0.5f;
        ASSERT_EQ (button.getToggleState(), before);

        // JUCE's triggerClick posts the click rather than performing it at once, so messages are
        // pumped before the parameter and the toggle are read.
        button.triggerClick();
        editorprobe::pumpMessages();
        EXPECT_EQ (open.raw (parameterId) > 0.5f, ! before);
        EXPECT_EQ (button.getToggleState(), ! before);

        // Sends the original state back from the host thread, as natural 1 or 0, so the toggle
        // must return to before.
        setFromHostThread (open.parameter (parameterId), before ? 1.0f : 0.0f);
        editorprobe::pumpMessages();
        EXPECT_EQ (button.getToggleState(), before);
    }
}

TEST (EditorBindings, ASelectorClickSetsTheChoiceToZeroHalfOrOne)
{
    OpenEditor open;
    // Rows are 16 pixels high in the 48-pixel selector; the press and release land mid-row.
    const std::array<std::pair<int, float>, 4> clicks { { { 40, 1.0f }, { 8, 0.0f }, { 24, 0.5f }, { 24, 0.5f } } };

    for (const auto& [control, parameterId] : selectorBindings)
    {
        SCOPED_TRACE (control);
        auto& selector = open.get<VelbriLedStackSelector> (control);

        // The row is y / 16: 40 gives row 2 (normalised 1, raw 2), 8 gives row 0, and 24 gives row
        // 1 (0.5). The repeated 24 checks that clicking the row already lit keeps it.
        for (const auto& [y, normalised] : clicks)
        {
            // Only a release is sent, at x 60, and it alone must set the choice.
            selector.mouseUp (releaseAt (selector, 60, y));
            EXPECT_EQ (open.parameter (parameterId).getValue(), normalised) << y;
            // Raw values are in natural units, the index 0 to 2, so they are twice the normalised
            // value.
            EXPECT_EQ (open.raw (parameterId), normalised * 2.0f) << y;
            EXPECT_EQ (selector.getSelectedIndex(), y / 16);
        }
    }
}

TEST (EditorBindings, AHostChoiceChangeRelightsItsSelectorOnTheNextTick)
{
    OpenEditor open;
    // With the timer stopped, tick() is the only thing that can relight a selector. The check
    // after pumping then shows that the message loop alone does not relight it.
    open.editor->stopTimer(); // the test ticks it by hand

    for (const auto& [control, parameterId] : selectorBindings)
    {
        SCOPED_TRACE (control);
        auto& selector = open.get<VelbriLedStackSelector> (control);
        ASSERT_EQ (selector.getSelectedIndex(), 0);

        // Natural 2 is the last choice. Each row has just asserted that the selector starts at 0,
        // so any relighting shows as a move to 2.
        setFromHostThread (open.parameter (parameterId), 2.0f);
        editorprobe::pumpMessages();
        EXPECT_EQ (selector.getSelectedIndex(), 0); // selectors have no attachment: only the timer relights them

        open.tick();
        EXPECT_EQ (selector.getSelectedIndex(), 2);

        // This time the change is set on the test thread with normalised 0.5, the middle choice.
        // The next tick must relight index 1 without any pumping.
        open.parameter (parameterId).setValueNotifyingHost (0.5f);
        open.tick();
        EXPECT_EQ (selector.getSelectedIndex(), 1);
    }
}

TEST (EditorBindings, AWindowOpenedOverAChangedSessionShowsItAtOnce)
{
    editorprobe::OpenEditor open;
    // The changes below are made while no window exists. The window is then built over them, so
    // what it shows must come from construction, not from a tick or a host message.
    open.close();

    // Normalised 1.0 is index 2 and 0.5 is index 1. lowMode and lowEnabled are left alone, and are
    // checked below to show they keep index 0 and on.
    open.parameter (ParamIDs::spaceBType).setValueNotifyingHost (1.0f);
    open.parameter (ParamIDs::echoDivision).setValueNotifyingHost (0.5f);
    open.parameter (ParamIDs::lowGain).setValueNotifyingHost (open.parameter (ParamIDs::lowGain).convertTo0to1 (-6.0f));
    open.parameter (ParamIDs::highEnabled).setValueNotifyingHost (0.0f);
    open.open();

    EXPECT_EQ (open.get<VelbriLedStackSelector> ("spaceBTypeSelector").getSelectedIndex(), 2);
    EXPECT_EQ (open.get<VelbriLedStackSelector> ("echoDivisionSelector").getSelectedIndex(), 1);
    EXPECT_EQ (open.get<VelbriLedStackSelector> ("lowModeSelector").getSelectedIndex(), 0);
    EXPECT_NEAR (open.get<juce::Slider> ("lowSlider").getValue(), -6.0, 1.0e-4);
    EXPECT_FALSE (open.get<juce::Button> ("highEnableButton").getToggleState());
    EXPECT_TRUE (open.get<juce::Button> ("lowEnableButton").getToggleState());
}
