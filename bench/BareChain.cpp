/*
 * Runs a fixed stereo chain built from JUCE objects: input trim, low and high shelf, compressor
 * with a separate makeup gain, two reverbs each behind its own pre-delay, an optional feedback
 * echo, a blend against the compressed signal and an output trim. prepare sets every object from
 * the settings once and must run before process, which then only moves audio. After compression
 * the block is copied into dryBuffer and sendBuffer. Both spaces and the echo read sendBuffer and
 * add their output onto the block, so they run side by side, and blend mixes the result back with
 * dryBuffer.
 */
#include "bench/BareChain.h"

#include "dsp/stages/DynamicsStage.h"
#include "dsp/stages/SpaceStage.h"
#include "dsp/stages/ToneStage.h"

void BareChain::prepare (const TypicalSettings& settings, double sampleRate, int maximumBlockSize, bool withEcho)
{
    // Two channels are fixed here and assumed by every loop in process, so the buffer handed to
    // process needs at least two.
    const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (maximumBlockSize), 2 };
    using Design = juce::dsp::IIR::ArrayCoefficients<float>;

    for (auto* gain : { &inputGain, &outputGain })
    {
        gain->prepare (spec);
        // Trim changes glide over 20 ms instead of stepping.
        gain->setRampDurationSeconds (0.02);
    }
    inputGain.setGainDecibels (settings.inputTrimDb);
    outputGain.setGainDecibels (settings.outputTrimDb);

    *lowShelf.state = Design::makeLowShelf (sampleRate, lowShelfCornerHz (settings.lowMode), 0.7071f,
                                            juce::Decibels::decibelsToGain (settings.lowGainDb));
    *highShelf.state = Design::makeHighShelf (sampleRate, highShelfCornerHz (settings.highMode), 0.7071f,
                                              juce::Decibels::decibelsToGain (settings.highGainDb));
    lowShelf.prepare (spec);
    highShelf.prepare (spec);

    // Percent to 0..1, which scales both threshold and makeup: at 40 % the threshold is -9.6 dB
    // and the makeup decibelsToGain (2.4), about 1.32.
    const auto amount = settings.compAmountPercent / 100.0f;
    const auto character = compressorCharacter (settings.compMode);
    compressor.setThreshold (-24.0f * amount);
    compressor.setRatio (character.ratio);
    compressor.setAttack (character.attackMs);
    compressor.setRelease (character.releaseMs);
    compressor.prepare (spec);
    // The makeup is not part of the compressor; process multiplies the block by it right after
    // compressing.
    makeupGain = juce::Decibels::decibelsToGain (6.0f * amount);

    spaceAReverb.setParameters (spaceSettings (SpaceKind::a, settings.spaceAType, settings.spaceAMixPercent / 100.0f));
    spaceBReverb.setParameters (spaceSettings (SpaceKind::b, settings.spaceBType, settings.spaceBMixPercent / 100.0f));
    for (auto* reverb : { &spaceAReverb, &spaceBReverb })
    {
        reverb->prepare (spec);
        // reset clears any tail left from an earlier prepare.
        reverb->reset();
    }

    for (auto* line : { &spaceAPreDelayLine, &spaceBPreDelayLine })
    {
        // Room for 0.6 s, 28800 samples at 48 kHz, so the pre-delay settings have to stay below
        // 600 ms.
        line->setMaximumDelayInSamples (static_cast<int> (sampleRate * 0.6));
        line->prepare (spec);
    }
    // Milliseconds to samples: 20 ms at 48 kHz gives 960.
    spaceAPreDelayLine.setDelay (static_cast<float> (sampleRate) * settings.spaceAPreDelayMs * 0.001f);
    spaceBPreDelayLine.setDelay (static_cast<float> (sampleRate) * settings.spaceBPreDelayMs * 0.001f);

    // The 8th note at 120 BPM: 250 ms.
    echoLine.setMaximumDelayInSamples (static_cast<int> (2.0 * sampleRate));
    echoLine.prepare (spec);
    // 0.25 s in samples, 12000 at 48 kHz, inside the two seconds reserved above.
    echoLine.setDelay (static_cast<float> (sampleRate) * 0.25f);
    // Echo on or off, its amounts and the blend stay as set here until the next prepare.
    echoEngaged = withEcho;
    echoMix = settings.echoMixPercent / 100.0f;
    echoFeedback = settings.echoFeedbackPercent / 100.0f;
    blendAmount = settings.blendPercent / 100.0f;

    // Sized to the largest block: process copies numSamples into these, so a block longer than
    // maximumBlockSize does not fit.
    for (auto* scratch : { &dryBuffer, &sendBuffer, &wetBuffer })
        scratch->setSize (2, maximumBlockSize);
}

void BareChain::process (juce::AudioBuffer<float>& buffer)
{
    juce::ScopedNoDenormals noDenormals;
    const auto numSamples = buffer.getNumSamples();
    juce::dsp::AudioBlock<float> block (buffer);
    // One in-place context over the caller's buffer, shared by every JUCE object that runs on the
    // whole block.
    const ReplacingContext context (block);

    inputGain.process (context);
    // Peak across both channels after the input trim, before any filtering.
    inputPeak = buffer.getMagnitude (0, numSamples);

    lowShelf.process (context);
    highShelf.process (context);
    compressor.process (context);
    block.multiplyBy (makeupGain);

    for (int channel = 0; channel < 2; ++channel)
    {
        // dryBuffer keeps the compressed signal for blend; sendBuffer feeds the spaces and the
        // echo.
        dryBuffer.copyFrom (channel, 0, buffer, channel, 0, numSamples);
        sendBuffer.copyFrom (channel, 0, buffer, channel, 0, numSamples);
    }

    // The block still holds the compressed signal and each space's wet output is added to it;
    // space B reads sendBuffer, not the block with space A added, so neither space hears the
    // other.
    runSpace (spaceAReverb, spaceAPreDelayLine, numSamples);
    for (int channel = 0; channel < 2; ++channel)
        buffer.addFrom (channel, 0, wetBuffer, channel, 0, numSamples);
    runSpace (spaceBReverb, spaceBPreDelayLine, numSamples);
    for (int channel = 0; channel < 2; ++channel)
        buffer.addFrom (channel, 0, wetBuffer, channel, 0, numSamples);

    if (echoEngaged)
        runEcho (buffer, numSamples);

    // Blend comes before the output trim, so the trim scales dry and processed alike.
    blend (buffer, numSamples);
    outputGain.process (context);
    // Peak after the output trim, the level leaving the chain.
    outputPeak = buffer.getMagnitude (0, numSamples);
}

void BareChain::runSpace (juce::dsp::Reverb& reverb, FractionalDelayLine& preDelayLine, int numSamples)
{
    // wetBuffer is overwritten on each call, so process adds it into the block before running the
    // next space.
    for (int channel = 0; channel < 2; ++channel)
        wetBuffer.copyFrom (channel, 0, sendBuffer, channel, 0, numSamples);

    // A view of only numSamples, not of the buffer's full prepared length.
    juce::dsp::AudioBlock<float> wetBlock (wetBuffer.getArrayOfWritePointers(), 2, static_cast<size_t> (numSamples));
    const ReplacingContext context (wetBlock);
    // Pre-delay before the reverb: the reverb hears the send already delayed.
    preDelayLine.process (context);
    reverb.process (context);
}

void BareChain::runEcho (juce::AudioBuffer<float>& buffer, int numSamples)
{
    for (int channel = 0; channel < 2; ++channel)
    {
        // The echo is fed from the send, so the reverbs' output is not echoed.
        const auto* send = sendBuffer.getReadPointer (channel);
        auto* out = buffer.getWritePointer (channel);

        for (int i = 0; i < numSamples; ++i)
        {
            // Read before write: the sample popped was pushed 250 ms earlier. With feedback 0.35
            // an impulse comes back at 1, then 0.35, then 0.1225 of its level, 250 ms apart, each
            // scaled by echoMix.
            const auto repeat = echoLine.popSample (channel);
            echoLine.pushSample (channel, send[i] + echoFeedback * repeat);
            // Only the repeats are added; the block already carries the direct sound.
            out[i] += echoMix * repeat;
        }
    }
}

void BareChain::blend (juce::AudioBuffer<float>& buffer, int numSamples)
{
    // A linear crossfade between the compressed snapshot and the processed block: at 70 % each
    // sample becomes 0.3 dry plus 0.7 processed, at 100 % the block passes unchanged.
    const auto dry = 1.0f - blendAmount;

    for (int channel = 0; channel < 2; ++channel)
    {
        auto* out = buffer.getWritePointer (channel);
        const auto* dryIn = dryBuffer.getReadPointer (channel);

        for (int i = 0; i < numSamples; ++i)
            out[i] = dry * dryIn[i] + blendAmount * out[i];
    }
}
