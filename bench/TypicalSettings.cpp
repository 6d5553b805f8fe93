/*
 * Puts a processor and a bare chain in the same typical state by two routes. applyTo goes through
 * the processor's parameters, handing each one its natural value (dB, ms, percent or a choice
 * index). chainSettings builds the matching ChainSettings directly, turning dB into gains and
 * percents into fractions. A value added to one route needs adding to the other, or the chain and
 * the processor are measured at different settings.
 */
#include "bench/TypicalSettings.h"

#include "dsp/kernels/DspTypes.h"
#include "plugin/parameters/ParamIDs.h"

void TypicalSettings::applyTo (VelbrinLumbraProcessor& processor) const
{
    auto set = [&processor] (const juce::String& id, float naturalValue)
    {
        auto* parameter = processor.parameters.getParameter (id);
        // convertTo0to1 maps the natural value through the parameter's own range, since
        // setValueNotifyingHost takes a normalised value.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (naturalValue));
    };

    set (ParamIDs::inputTrim, inputTrimDb);
    set (ParamIDs::lowGain, lowGainDb);
    set (ParamIDs::lowMode, static_cast<float> (lowMode));
    set (ParamIDs::highGain, highGainDb);
    set (ParamIDs::highMode, static_cast<float> (highMode));
    set (ParamIDs::compAmount, compAmountPercent);
    set (ParamIDs::compMode, static_cast<float> (compMode));
    set (ParamIDs::spaceAMix, spaceAMixPercent);
    set (ParamIDs::spaceAType, static_cast<float> (spaceAType));
    set (ParamIDs::spaceAPreDelay, spaceAPreDelayMs);
    set (ParamIDs::spaceBMix, spaceBMixPercent);
    set (ParamIDs::spaceBType, static_cast<float> (spaceBType));
    set (ParamIDs::spaceBPreDelay, spaceBPreDelayMs);
    set (ParamIDs::echoMix, echoMixPercent);
    set (ParamIDs::echoDivision, static_cast<float> (echoDivision));
    set (ParamIDs::echoFeedback, echoFeedbackPercent);
    set (ParamIDs::blend, blendPercent);
    set (ParamIDs::outputTrim, outputTrimDb);

    // Every stage's switch goes on and bypass off, so the typical state runs the whole chain
    // whatever the defaults are.
    for (const auto* id : { &ParamIDs::lowEnabled, &ParamIDs::highEnabled, &ParamIDs::compEnabled,
                            &ParamIDs::spaceAEnabled, &ParamIDs::spaceBEnabled, &ParamIDs::echoEnabled })
        set (*id, 1.0f);
    set (ParamIDs::bypass, 0.0f);
}

ChainSettings TypicalSettings::chainSettings() const
{
    ChainSettings settings;
    settings.inputGain = decibelsToGain (inputTrimDb);
    settings.tone.low = { true, lowShelfCornerHz (lowMode), lowGainDb };
    settings.tone.high = { true, highShelfCornerHz (highMode), highGainDb };
    // Percents become fractions here, as the parameters' percent ranges do not reach the chain,
    // e.g. 40 % gives 0.4.
    settings.dynamics = { true, compMode, compAmountPercent / 100.0f, 0 };
    settings.spaceA = { true, spaceAType, spaceAMixPercent / 100.0f, spaceAPreDelayMs, false, 120.0 };
    settings.spaceB = { true, spaceBType, spaceBMixPercent / 100.0f, spaceBPreDelayMs, false, 120.0 };
    settings.echo = { true, echoDivision, echoMixPercent / 100.0f, echoFeedbackPercent / 100.0f, 120.0 };
    settings.blend = blendPercent / 100.0f;
    settings.outputGain = decibelsToGain (outputTrimDb);
    return settings;
}
