// The chain as the signal flows, block by block, and its idling.

#include "dsp/Chain.h"

#include "dsp/kernels/Crossfade.h"
#include "dsp/kernels/InputGuard.h"
#include "dsp/LevelMeter.h"

void Chain::prepare (double sampleRate, int maximumBlockSize, int numChannels, const ChainSettings& settings)
{
    maximumBlock = juce::jmax (1, maximumBlockSize);
    preparedChannels = juce::jmax (1, numChannels);
    const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (maximumBlock),
                                        static_cast<juce::uint32> (preparedChannels) };

    inputTrim.prepare (sampleRate);
    outputTrim.prepare (sampleRate);

    tone.prepare (spec);
    dynamics.prepare (spec);
    spaceA.prepare (spec, settings.spaceA.type);
    spaceB.prepare (spec, settings.spaceB.type);
    echo.prepare (spec);
    bypassDelay.prepare (preparedChannels, dynamics.latencyOf (OversampledDynamics::numSettings - 1), sampleRate);
    bypassDelay.setTarget (dynamics.latencyOf (settings.dynamics.oversampling), true);
    prepareGlide (blendAmount, sampleRate, settings.blend);
    prepareGlide (chainAmount, sampleRate, settings.bypass ? 0.0f : 1.0f);
    idleWatch.prepare (sampleRate);
    idleZeros.cancel(); // the lines were sized afresh, as zeros
    landingSteps = 0;
    readings.idling.store (false);
    sounded = false;

    for (auto* scratch : { &dryBuffer, &sendBuffer, &wetBuffer, &bypassBuffer })
        scratch->setSize (preparedChannels, maximumBlock);
    pieceChannels.assign (static_cast<size_t> (preparedChannels), nullptr);
    pieceKeyChannels.assign (static_cast<size_t> (preparedChannels), nullptr);
}

int Chain::latencyOf (int oversampling) const noexcept { return dynamics.latencyOf (oversampling); }

void Chain::process (juce::AudioBuffer<float>& buffer, const ChainSettings& settings, bool startAtSettings,
                     const KeyInput& external) noexcept
{
    if (pieceChannels.empty()) // never prepared: nothing to run the block through
    {
        buffer.clear();
        return;
    }

    const auto numChannels = juce::jmin (buffer.getNumChannels(), preparedChannels);
    const auto numSamples = buffer.getNumSamples();

    // Settings restored while the strip sounds are glided to like any other change: starting at
    // them at once would step.
    startAtSettings = startAtSettings && ! sounded;

    // Channels beyond those the stages were prepared for carry nothing.
    for (int channel = numChannels; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    measureKey (external, settings, numSamples);

    if (numSamples <= maximumBlock)
    {
        key = external;
        processPiece (buffer, settings, startAtSettings);
        noteWhetherSounded();
        return;
    }

    // A longer block than the host prepared for: pieces of the prepared size, each a block of its
    // own (the settings are the same; only the first starts at them). The meters read the whole block.
    auto inputDb = -100.0f, outputDb = -100.0f, reductionDb = 0.0f;

    for (int start = 0; start < numSamples; start += maximumBlock)
    {
        for (int channel = 0; channel < numChannels; ++channel)
            pieceChannels[static_cast<size_t> (channel)] = buffer.getWritePointer (channel, start);

        juce::AudioBuffer<float> piece (pieceChannels.data(), numChannels, juce::jmin (maximumBlock, numSamples - start));
        key = {};
        if (external.isConnected())
        {
            const auto keyChannels = juce::jmin (external.numChannels, preparedChannels);
            for (int channel = 0; channel < keyChannels; ++channel)
                pieceKeyChannels[static_cast<size_t> (channel)] = external.channels[channel] + start;
            key = { pieceKeyChannels.data(), keyChannels };
        }

        processPiece (piece, settings, startAtSettings && start == 0);

        inputDb = juce::jmax (inputDb, readings.inputLevelDb.load (std::memory_order_relaxed));
        outputDb = juce::jmax (outputDb, readings.outputLevelDb.load (std::memory_order_relaxed));
        reductionDb = juce::jmax (reductionDb, readings.gainReductionDb.load (std::memory_order_relaxed));
    }

    publishLevels (inputDb, outputDb, reductionDb);
    noteWhetherSounded();
}

// The key's level for the window, which tells a silent or missing key.
void Chain::measureKey (const KeyInput& external, const ChainSettings& settings, int numSamples) noexcept
{
    auto peak = 0.0f;

    if (settings.dynamics.externalKey && external.isConnected())
        for (int channel = 0; channel < external.numChannels; ++channel)
            peak = juce::jmax (peak, channelPeak (external.channels[channel], numSamples));

    readings.keyLevelDb.store (peakToLevelDb (peak), std::memory_order_relaxed);
}

void Chain::noteWhetherSounded() noexcept
{
    sounded = readings.outputLevelDb.load (std::memory_order_relaxed) > silentLevelDb;
}

void Chain::processPiece (juce::AudioBuffer<float>& buffer, const ChainSettings& settings, bool jump) noexcept
{
    const auto numChannels = juce::jmin (buffer.getNumChannels(), preparedChannels);
    const auto numSamples = buffer.getNumSamples();

    if (idleWatch.isIdle() && staysIdle (buffer, settings, jump, numChannels))
        return;

    setStageTargets (settings, jump);

    // After a restore or a new preparation the trims start at their settings too; only the very
    // first blocks after construction fade in from silence.
    if (jump && startedUp)
    {
        inputTrim.jumpTo (settings.inputGain);
        outputTrim.jumpTo (settings.outputGain);
    }

    // Fully in bypass nothing runs: every tail, envelope and glide waits where it is.
    if (restsAtZero (chainAmount))
    {
        passBypassed (buffer, numChannels);
        return;
    }

    if (numSamples == 0 || numChannels == 0)
    {
        publishLevels (-100.0f, -100.0f, 0.0f);
        return;
    }

    silenceNonFiniteSamples (buffer, numChannels, numSamples);

    // Into or out of bypass, the chain runs and crosses over with the untouched input.
    // The bypass path is the input as late as the chain's output.
    const auto crossingBypass = chainAmount.isSmoothing();
    if (crossingBypass)
    {
        copyBlock (buffer, bypassBuffer, numChannels, numSamples);
        bypassDelay.process (bypassBuffer, numChannels, numSamples);
    }
    else
    {
        bypassDelay.feed (buffer, numChannels, numSamples);
    }

    processStages (buffer, settings, numChannels, numSamples);

    if (crossingBypass)
        crossfadeInPlace (bypassBuffer, buffer, chainAmount, numChannels, numSamples);

    readings.outputLevelDb.store (peakLevelDb (buffer, numSamples), std::memory_order_relaxed);
    idleIfSilent (settings);
}

// The chain, top to bottom as the signal flows.
void Chain::processStages (juce::AudioBuffer<float>& buffer, const ChainSettings& settings, int numChannels,
                           int numSamples) noexcept
{
    juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), static_cast<size_t> (numChannels),
                                        static_cast<size_t> (numSamples));

    inputTrim.process (settings.inputGain, block);
    const auto inputPeak = peakMagnitude (buffer, numChannels, numSamples);
    readings.inputLevelDb.store (peakToLevelDb (inputPeak), std::memory_order_relaxed);
    idleWatch.noteInput (inputPeak, numSamples);

    // Only after silent input do the stages measure whether they have fallen quiet.
    const auto measuring = idleWatch.isMeasuring();

    // The wet scratch buffer is free until the spaces: tone and dynamics keep their crossover copy there.
    tone.process (buffer, wetBuffer, numChannels, numSamples);
    tone.noteOutput (measuring ? peakMagnitude (buffer, numChannels, numSamples) : 1.0f, numSamples);
    readings.gainReductionDb.store (dynamics.process (buffer, key, wetBuffer, numChannels, numSamples), std::memory_order_relaxed);

    takeSnapshot (buffer, numChannels, numSamples);

    ReturnBuses buses { sendBuffer, wetBuffer, buffer, numChannels, numSamples };
    buses.sendPeak = measuring ? peakMagnitude (sendBuffer, numChannels, numSamples) : 1.0f;
    spaceA.process (buses);
    spaceB.process (buses);
    echo.process (buses);

    applyBlend (buffer, numChannels, numSamples);
    outputTrim.process (settings.outputGain, block);
    startedUp = true;
}

// Every stage heads for this block's settings, also in bypass, so that leaving bypass glides from
// what was last heard. The very settings of the last block change nothing and are not handed
// again: a glide already heads for them, and a stage resting silent takes them as they are when
// something changes, before it runs again. Only a compressor character or oversampling setting
// waiting for a crossover to end is asked again every block.
void Chain::setStageTargets (const ChainSettings& settings, bool jump) noexcept
{
    if (! jump && sameSettings (settings, handedSettings) && ! dynamics.awaitsChange())
        return;

    handedSettings = settings;
    tone.setTargets (settings.tone, jump);
    dynamics.setTargets (settings.dynamics, jump);
    bypassDelay.setTarget (dynamics.currentLatency(), jump);
    spaceA.setTargets (settings.spaceA, jump);
    spaceB.setTargets (settings.spaceB, jump);
    echo.setTargets (settings.echo, jump);
    glideTo (blendAmount, settings.blend, jump);
    glideTo (chainAmount, settings.bypass ? 0.0f : 1.0f, jump);
}

// The post-dynamics signal: the feed of every ambience return, and the blend's dry path unless
// the blend rests at full, where nothing reads it.
void Chain::takeSnapshot (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    const auto blendReadsDry = ! blendRestsAtFull();

    for (int channel = 0; channel < numChannels; ++channel)
    {
        sendBuffer.copyFrom (channel, 0, buffer, channel, 0, numSamples);

        if (blendReadsDry)
            dryBuffer.copyFrom (channel, 0, buffer, channel, 0, numSamples);
    }
}

// At a blend of one, where it usually sits, the output is already dry plus the returns.
bool Chain::blendRestsAtFull() const noexcept
{
    return ! blendAmount.isSmoothing() && blendAmount.getTargetValue() == 1.0f;
}

// out = (1 - b) dry + b out: since out is dry plus the returns, blend sets the returns' level only.
void Chain::applyBlend (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    if (blendRestsAtFull())
        return;

    if (! blendAmount.isSmoothing())
    {
        const auto wet = blendAmount.getTargetValue();
        const auto dry = 1.0f - wet;

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto* out = buffer.getWritePointer (channel);
            const auto* dryIn = dryBuffer.getReadPointer (channel);

            for (int i = 0; i < numSamples; ++i)
                out[i] = dry * dryIn[i] + wet * out[i];
        }
        return;
    }

    forEachGlideRun (blendAmount, numSamples, [&] (const float* wet, int start, int count)
    {
        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto* out = buffer.getWritePointer (channel) + start;
            const auto* dryIn = dryBuffer.getReadPointer (channel) + start;

            for (int i = 0; i < count; ++i)
                out[i] = (1.0f - wet[i]) * dryIn[i] + wet[i] * out[i];
        }
    });
}

// While idle nothing runs and the output is silence (or the input, in bypass). Every block still
// takes the settings, and every glide and crossfade lands at once, as it would have during the
// silence; a stage that was waiting with sound in its memory and is asked to run wakes the chain,
// as does input at or above -120 dBFS. Returns false when this block wakes the chain: it then
// runs in full from its first sample.
bool Chain::staysIdle (juce::AudioBuffer<float>& buffer, const ChainSettings& settings, bool jump,
                       int numChannels) noexcept
{
    const auto numSamples = buffer.getNumSamples();

    // The quiet memories are handed over, and the glides land (at the settings idle was entered
    // with), over the blocks after idle entry, not in the entry block itself, which has run the
    // whole chain already: the memories first, a stage or two per block, then the tone and dynamics
    // stages' glides, then the returns and the trims. A landing block zeroes nothing.
    const auto landsNow = landingSteps > 0;
    if (landingSteps > landingStepsAfterHandover)
        handOverQuietMemories (landingSteps - landingStepsAfterHandover);
    else if (landingSteps == 2)
        landFront (enteredIdleAt);
    else if (landingSteps == 1)
        landReturns (enteredIdleAt);
    landingSteps = landsNow ? landingSteps - 1 : 0;

    if (! (peakMagnitude (buffer, numChannels, numSamples) * settings.inputGain < wakeLevel))
    {
        finishLanding();
        wake();
        return false;
    }

    if (idleWatch.takeSettings (settings) || jump)
    {
        finishLanding();
        setStageTargets (settings, jump);

        if (anyStageHoldsSound())
        {
            wake();
            return false;
        }

        landAtSettings (settings);
    }

    if (! landsNow)
        zeroSomeIdleMemories (numChannels, numSamples);

    if (restsAtZero (chainAmount))
    {
        passBypassed (buffer, numChannels);
        return true;
    }

    buffer.clear();
    publishLevels (-100.0f, -100.0f, 0.0f);
    return true;
}

// A slice of the quiet lines in each idle block (also in bypass: nothing else runs then either).
void Chain::zeroSomeIdleMemories (int numChannels, int numSamples) noexcept
{
    if (idleZeros.isPending())
        idleZeros.clearSomeFor (numChannels, numSamples, idleZerosPerSample);
}

// After a block that ran the chain: once the input has been silent long enough and no running
// stage holds anything above -140 dBFS, every quiet memory becomes exact zeros and the chain idles.
// The entry block only marks the strip idle: the memories are handed over in the next block
// (handOverQuietMemories), as nothing runs in between, and the long lines are zeroed a slice per
// idle block after the landing (zeroSomeIdleMemories).
void Chain::idleIfSilent (const ChainSettings& settings) noexcept
{
    if (! idleWatch.mayIdle() || anyStageHoldsSound())
        return;

    landingSteps = landingStepsAfterHandover + handoverSteps;
    enteredIdleAt = settings;
    idleWatch.enter (settings);
    readings.idling.store (true);
}

// One of the handover's steps, counted down from handoverSteps: the filters' and envelopes' few
// samples are zeroed at once; the long lines of the spaces and the echo are handed to idleZeros:
// they hold nothing above -140 dBFS, so a wake before the last slice plays at most that, as a
// strip that never idles would. Each step touches its own stages only and nothing runs between
// them, so the stages end as handing everything over in the entry block would leave them.
void Chain::handOverQuietMemories (int step) noexcept
{
    switch (step)
    {
        case 4:
            tone.clear();
            dynamics.clear();
            idleZeros.cancel();
            break;
        case 3: spaceA.clear (idleZeros); break;
        case 2: spaceB.clear (idleZeros); break;
        case 1: echo.clear (idleZeros); break;
        default: break;
    }
}

void Chain::wake() noexcept
{
    idleZeros.cancel(); // the stages write over what is left, all of it below -140 dBFS
    idleWatch.wake();
    readings.idling.store (false);
}

bool Chain::anyStageHoldsSound() const noexcept
{
    return tone.holdsSound() || dynamics.holdsSound() || spaceA.holdsSound() || spaceB.holdsSound()
           || echo.holdsSound();
}

// Every glide and crossfade at its end, the trims included.
void Chain::landAtSettings (const ChainSettings& settings) noexcept
{
    setStageTargets (settings, true);
    inputTrim.jumpTo (settings.inputGain);
    outputTrim.jumpTo (settings.outputGain);
}

// The first half of landAtSettings: the stages before the returns.
void Chain::landFront (const ChainSettings& settings) noexcept
{
    tone.setTargets (settings.tone, true);
    dynamics.setTargets (settings.dynamics, true);
    bypassDelay.setTarget (dynamics.currentLatency(), true);
}

// The rest: landing the front again would change nothing, so this completes landAtSettings.
void Chain::landReturns (const ChainSettings& settings) noexcept
{
    handedSettings = settings;
    spaceA.setTargets (settings.spaceA, true);
    spaceB.setTargets (settings.spaceB, true);
    echo.setTargets (settings.echo, true);
    glideTo (blendAmount, settings.blend, true);
    glideTo (chainAmount, settings.bypass ? 0.0f : 1.0f, true);
    inputTrim.jumpTo (settings.inputGain);
    outputTrim.jumpTo (settings.outputGain);
}

// Before anything runs or takes new settings, a landing under way ends at once.
void Chain::finishLanding() noexcept
{
    for (; landingSteps > landingStepsAfterHandover; --landingSteps)
        handOverQuietMemories (landingSteps - landingStepsAfterHandover);
    if (landingSteps > 0)
        landAtSettings (enteredIdleAt);
    landingSteps = 0;
}

// The untouched input, delayed by the latency, and its level on both meters.
void Chain::passBypassed (juce::AudioBuffer<float>& buffer, int numChannels) noexcept
{
    dynamics.pause();
    bypassDelay.process (buffer, numChannels, buffer.getNumSamples());
    const auto level = peakLevelDb (buffer, buffer.getNumSamples());
    publishLevels (level, level, 0.0f);
}

void Chain::publishLevels (float inputDb, float outputDb, float reductionDb) noexcept
{
    readings.inputLevelDb.store (inputDb, std::memory_order_relaxed);
    readings.outputLevelDb.store (outputDb, std::memory_order_relaxed);
    readings.gainReductionDb.store (reductionDb, std::memory_order_relaxed);
}
