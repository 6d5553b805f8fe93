// The parameters' controls, made from the parameter table: one control of the entry's style per
// parameter, named for screen readers after the parameter, bound to it, and shown in the stacking
// order the window has always had (faders, knobs, selectors, switches, then the stage options).

#include "editor/PluginEditor.h"

#include "plugin/PluginProcessor.h"

namespace
{
constexpr float syncCaptionHeight = 16.0f;

// One wheel notch or arrow key: half a decibel, one percent or one millisecond.
double stepFor (const juce::RangedAudioParameter& parameter)
{
    return parameter.getLabel() == "dB" ? 0.5 : 1.0;
}

std::unique_ptr<juce::Component> controlOfStyle (const WindowControl& window)
{
    switch (window.style)
    {
        case ControlStyle::fader:
        case ControlStyle::knob: return std::make_unique<VelbriSlider>();
        case ControlStyle::stageSwitch: return std::make_unique<KeyClickButton<VelbriLedButton>>();
        case ControlStyle::selector: return std::make_unique<VelbriLedStackSelector>();
        case ControlStyle::syncSwitch: return std::make_unique<KeyClickButton<VelbriLedSwitch>> (window.caption);
        case ControlStyle::compactChoice: return std::make_unique<VelbriChoiceBox>();
        case ControlStyle::bypassSwitch: return std::make_unique<KeyClickButton<juce::ToggleButton>>();
    }

    return {};
}
} // namespace

void VelbrinLumbraEditor::makeParameterControls()
{
    for (const auto& spec : parameterTable())
    {
        auto& made = parameterControls.emplace_back (ParameterControl { spec, controlOfStyle (spec.window), {} });
        auto& control = *made.control;
        if (auto* tipped = dynamic_cast<juce::SettableTooltipClient*> (&control); tipped != nullptr && spec.window.tooltip.isNotEmpty())
            tipped->setTooltip (spec.window.tooltip);

        switch (spec.window.style)
        {
            case ControlStyle::fader:
                made.caption = std::make_unique<juce::Label>();
                setupFader (static_cast<VelbriSlider&> (control), *made.caption, spec.name);
                break;
            case ControlStyle::knob:
                made.caption = std::make_unique<juce::Label>();
                setupKnob (static_cast<VelbriSlider&> (control));
                styleSmallCaption (*made.caption, spec.window.caption);
                break;
            case ControlStyle::selector:
                setupSelector (static_cast<VelbriLedStackSelector&> (control), spec.choices, spec.id);
                break;
            case ControlStyle::syncSwitch:
                static_cast<VelbriLedSwitch&> (control).setCaptionFont (lookAndFeel.getDisplayFont (syncCaptionHeight));
                break;
            case ControlStyle::compactChoice: setupCompactChoice (static_cast<VelbriChoiceBox&> (control), spec); break;
            case ControlStyle::bypassSwitch: bypassButton = static_cast<juce::Button*> (&control); break;
            case ControlStyle::stageSwitch: break;
        }

        nameForScreenReaders (control, spec.id);
    }
}

// Faders come each with its caption; a knob's caption goes in with the other knobs' captions.
void VelbrinLumbraEditor::showControlsOf (ControlStyle style)
{
    for (auto& made : parameterControls)
    {
        if (made.spec.window.style != style)
            continue;

        face.addAndMakeVisible (*made.control);
        if (made.caption != nullptr && style == ControlStyle::fader)
            face.addAndMakeVisible (*made.caption);
    }
}

void VelbrinLumbraEditor::showCaptionsOf (ControlStyle style)
{
    for (auto& made : parameterControls)
        if (made.spec.window.style == style && made.caption != nullptr)
            face.addAndMakeVisible (*made.caption);
}

void VelbrinLumbraEditor::setupCompactChoice (VelbriChoiceBox& box, const ParameterSpec& spec)
{
    box.addSectionHeading (spec.name);
    box.addItemList (spec.window.shownChoices.isEmpty() ? spec.choices : spec.window.shownChoices, 1);
}

// Selectors have no attachment: a click sets the choice directly, and the timer relights them
// from the parameter, which also brings in changes made by the host. Each click is one complete
// gesture, so hosts record it in their automation and undo history.
void VelbrinLumbraEditor::setupSelector (VelbriLedStackSelector& selector, const juce::StringArray& choices,
                                         const juce::String& parameterId)
{
    selector.setItems (choices);
    selector.setSelectedIndex (choiceIndexOf (parameterId));

    selector.onChange = [this, parameterId, count = choices.size()] (int index)
    {
        if (auto* parameter = processorRef.parameters.getParameter (parameterId))
        {
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (static_cast<float> (index)
                                              / static_cast<float> (juce::jmax (1, count - 1)));
            parameter->endChangeGesture();
        }
    };
}

void VelbrinLumbraEditor::relightSelectors()
{
    for (auto& made : parameterControls)
        if (made.spec.window.style == ControlStyle::selector)
            static_cast<VelbriLedStackSelector&> (*made.control).setSelectedIndex (choiceIndexOf (made.spec.id));
}

// The index a choice parameter holds, truncated toward zero like the chain reads it.
int VelbrinLumbraEditor::choiceIndexOf (const juce::String& parameterId) const
{
    if (const auto* value = processorRef.parameters.getRawParameterValue (parameterId))
        return static_cast<int> (value->load());

    return -1;
}

void VelbrinLumbraEditor::createAttachments()
{
    auto& state = processorRef.parameters;

    for (auto& made : parameterControls)
    {
        const auto& id = made.spec.id;

        switch (made.spec.window.style)
        {
            case ControlStyle::fader:
            case ControlStyle::knob:
            {
                auto& parameter = *state.getParameter (id);
                auto& slider = static_cast<VelbriSlider&> (*made.control);
                slider.setStep (stepFor (parameter));
                sliderBindings.push_back (std::make_unique<SliderBinding> (parameter, slider));
                break;
            }
            case ControlStyle::stageSwitch:
            case ControlStyle::syncSwitch:
            case ControlStyle::bypassSwitch:
                buttonAttachments.push_back (
                    std::make_unique<ButtonAttachment> (state, id, static_cast<juce::Button&> (*made.control)));
                break;
            case ControlStyle::compactChoice:
                choiceAttachments.push_back (
                    std::make_unique<ComboBoxAttachment> (state, id, static_cast<juce::ComboBox&> (*made.control)));
                break;
            case ControlStyle::selector: break; // set by its clicks, relit by the timer
        }
    }
}

// Screen readers announce a control by its title: the parameter's own name, as hosts show it.
void VelbrinLumbraEditor::nameForScreenReaders (juce::Component& control, const juce::String& parameterId)
{
    if (const auto* parameter = processorRef.parameters.getParameter (parameterId))
        control.setTitle (parameter->getName (64));

    control.setName (parameterId);
}
