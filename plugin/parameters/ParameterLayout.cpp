/*
 * Turns each parameter table entry into a JUCE parameter, in the table's order, for the value tree
 * state's layout. makeParameter picks the type by kind: a list, a switch, a logarithmic frequency,
 * a pre-delay whose text follows the sync view, or a linear float. Every parameter takes version
 * hint 1 in its ParameterID.
 */
#include "plugin/parameters/ParameterLayout.h"

#include "plugin/parameters/ParameterTable.h"
#include "plugin/parameters/PreDelayText.h"

namespace
{
std::unique_ptr<juce::RangedAudioParameter> makeContinuous (const ParameterSpec& spec)
{
    // An interval of spec.step with skew 1 gives a linear range whose values snap to the step:
    // Input moves in 0.1 dB steps from -24 to 24.
    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { spec.id, 1 }, spec.name,
        juce::NormalisableRange<float> { spec.minimum, spec.maximum, spec.step, 1.0f }, spec.defaultValue,
        juce::AudioParameterFloatAttributes().withLabel (spec.unit));
}

// Equal ratios take equal travel (and equal stretches of the host's automation lane), as an
// engineer hears a frequency; values land on whole steps.
std::unique_ptr<juce::RangedAudioParameter> makeFrequency (const ParameterSpec& spec)
{
    const auto low = spec.minimum, high = spec.maximum, step = spec.step;
    // Needs a minimum above zero for the log and pow. For Low Cut, 20 to 500 Hz: halfway is 20
    // times the square root of 25, which is 100 Hz, and 80 Hz sits at log 4 over log 25, about
    // 0.43.
    juce::NormalisableRange<float> range {
        low, high,
        [] (float start, float end, float proportion) { return start * std::pow (end / start, proportion); },
        [] (float start, float end, float value) { return std::log (value / start) / std::log (end / start); },
        [step] (float start, float end, float value)
        { return juce::jlimit (start, end, step * std::round (value / step)); }
    };

    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { spec.id, 1 }, spec.name, range, spec.defaultValue,
        juce::AudioParameterFloatAttributes()
            .withLabel (spec.unit)
            .withStringFromValueFunction ([] (float value, int) { return juce::String (juce::roundToInt (value)); }));
}

// A space's pre-delay: milliseconds, or with its sync on a note value of the tempo in force, both
// in its text and in what typed text means.
std::unique_ptr<juce::RangedAudioParameter> makePreDelay (const ParameterSpec& spec, std::shared_ptr<const SyncView> view)
{
    const auto space = spec.space;
    const auto synced = [view, space] { return view != nullptr && view->isSynced (space); };

    // view->tempo() is reached only once synced() has found view non-null.
    auto toText = [view, synced] (float value, int maximumLength)
    {
        return synced() ? preDelayNoteText (value, view->tempo(), maximumLength)
                        : preDelayMillisecondsText (value, maximumLength);
    };

    auto fromText = [synced] (const juce::String& text)
    {
        if (synced())
            if (const auto setting = preDelaySettingForNoteText (text))
                return *setting;

        // When unsynced, or when the text is not a note value, the text is read as a number of
        // milliseconds.
        return text.getFloatValue();
    };

    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { spec.id, 1 }, spec.name,
        juce::NormalisableRange<float> { spec.minimum, spec.maximum, spec.step, 1.0f }, spec.defaultValue,
        juce::AudioParameterFloatAttributes()
            .withLabel (spec.unit)
            .withStringFromValueFunction (std::move (toText))
            .withValueFromStringFunction (std::move (fromText)));
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParameterSpec& spec, std::shared_ptr<const SyncView> view)
{
    switch (spec.kind)
    {
        case ParameterKind::choice:
            // The default index is defaultValue truncated; every choice entry in the table
            // defaults to 0.
            return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { spec.id, 1 }, spec.name, spec.choices,
                                                                 static_cast<int> (spec.defaultValue));
        case ParameterKind::toggle:
            // On above 0.5, the same threshold that ParameterReading::isOn uses.
            return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { spec.id, 1 }, spec.name, spec.defaultValue > 0.5f);
        case ParameterKind::preDelay:
            return makePreDelay (spec, std::move (view));
        case ParameterKind::frequency:
            return makeFrequency (spec);
        case ParameterKind::continuous:
            // Continuous breaks out of the switch, so the return after the switch builds it.
            break;
    }

    return makeContinuous (spec);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout (std::shared_ptr<const SyncView> syncView)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& spec : parameterTable())
        layout.add (makeParameter (spec, syncView));

    return layout;
}
