#include "plugin/PluginProcessor.h"

#include "dsp/kernels/InputGuard.h"
#include "dsp/TailLength.h"
#include "editor/PluginEditor.h"
#include "plugin/parameters/ParameterLayout.h"
#include "plugin/parameters/ParamIDs.h"

// The main stereo pair, and in the plug-ins a stereo side-chain input for the compressor's
// external key, inactive until the host activates it (VST3 lists it as an auxiliary bus; LV2 as
// optional ports after every other). The app has no second input to offer.
juce::AudioProcessor::BusesProperties VelbrinLumbraProcessor::busesOfThisFormat()
{
    auto buses = BusesProperties()
                     .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                     .withOutput ("Output", juce::AudioChannelSet::stereo(), true);

    if (juce::PluginHostType::getPluginLoadedAs() != juce::AudioProcessor::wrapperType_Standalone)
        buses = buses.withInput ("Sidechain", juce::AudioChannelSet::stereo(), false);

    return buses;
}

VelbrinLumbraProcessor::VelbrinLumbraProcessor()
    : MessageThreadHold (HeldFromTheStart {}),
      AudioProcessor (busesOfThisFormat()),
      parameters (*this, nullptr, "PARAMETERS", createParameterLayout (syncView))
{
    syncView->attach (*parameters.getRawParameterValue (ParamIDs::spaceAPreDelaySync),
                      *parameters.getRawParameterValue (ParamIDs::spaceBPreDelaySync), manualBpm, hostSyncEnabled);

    // Read once, here, never on the audio thread: tests compare the strip with one that never idles.
    chain.allowIdling (juce::SystemStats::getEnvironmentVariable ("LUMBRA_NEVER_IDLE", {}).isEmpty());

    // Undoing or redoing an A/B switch switches again.
    editHistory.switchSlot = [this] (int slot) { abCompare.switchTo (*this, slot); };

    parameters.addParameterListener (ParamIDs::compOversample, this);
    reportLatency();
    startTimerHz (20);
    letGo(); // the timers (the parameters' own among them) may run from here on
}

// The parameters outlive this object's members: their text stops reading them first. The message
// thread stays held until the last part is gone.
VelbrinLumbraProcessor::~VelbrinLumbraProcessor()
{
    hold();
    stopTimer();
    syncView->detach();
    parameters.removeParameterListener (ParamIDs::compOversample, this);
}

// The latency of the setting asked for, which the chain reaches with that setting's first block.
// JUCE hands it to the host (VST3: a restart with the latency flag; LV2: the latency port). JUCE's
// latency path takes a lock and posts messages, so a thread that may be processing audio only marks
// it and the next timer tick reports it. Any other thread sets it at once: a host reads the latency
// when it activates the strip, often on a thread of its own that is not the plug-in's message
// thread, and must read the setting it just restored.
void VelbrinLumbraProcessor::reportLatency (LatencyReport when)
{
    const auto mayBeTheAudioThread = audioMayRun.load (std::memory_order_relaxed)
                                     && ! juce::MessageManager::existsAndIsCurrentThread();

    if (when == LatencyReport::unlessProcessing && mayBeTheAudioThread)
    {
        latencyMayHaveChanged.store (true, std::memory_order_relaxed);
        return;
    }

    // A restore on a host thread may meet the message thread's tick. (JUCE counts the listeners it
    // tells unlocked while a host thread may remove one; it fetches each under its lock with a
    // bounds check, so that race is harmless and its ThreadSanitizer report suppressed.)
    const std::scoped_lock lock (latencyReportMutex);
    latencyMayHaveChanged.store (false, std::memory_order_relaxed);
    setLatencySamples (chain.latencyOf (params.reading (ParamIDs::compOversample).asChoice()));
}

void VelbrinLumbraProcessor::parameterChanged (const juce::String&, float) { reportLatency(); }

void VelbrinLumbraProcessor::timerCallback()
{
    if (latencyMayHaveChanged.load (std::memory_order_relaxed))
        reportLatency();
}

void VelbrinLumbraProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // The play head is for processBlock only: the tempo as the tempo panel has it.
    chain.prepare (sampleRate, samplesPerBlock, juce::jmax (1, getTotalNumOutputChannels()), readSettings (syncView->tempo()));
    sideChainCopy.setSize (2, juce::jmax (1, samplesPerBlock));
    startAtSettings.store (true);
    // Never called beside processing (the hosts' contract): the host reads the latency next.
    reportLatency (LatencyReport::now);
    audioMayRun.store (true, std::memory_order_relaxed);
}

void VelbrinLumbraProcessor::releaseResources() { audioMayRun.store (false, std::memory_order_relaxed); }

void VelbrinLumbraProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, false);
}

// The host's own bypass switch counts as the strip's own.
void VelbrinLumbraProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, true);
}

void VelbrinLumbraProcessor::processAudio (juce::AudioBuffer<float>& buffer, bool hostBypassed)
{
    juce::ScopedNoDenormals noDenormals;
    const auto settings = readSettings (getEffectiveBpm(), hostBypassed);
    const auto jump = startAtSettings.load (std::memory_order_relaxed) && startAtSettings.exchange (false);

    // The chain sees the main pair only; the side-chain's channels follow it in the host's buffer.
    const auto numMain = juce::jmin (buffer.getNumChannels(), getMainBusNumOutputChannels());
    juce::AudioBuffer<float> main (buffer.getArrayOfWritePointers(), numMain, buffer.getNumSamples());
    auto side = sideChainOf (buffer);
    duplicateMonoInput (main);
    chain.process (main, settings, jump, { side.getArrayOfReadPointers(), side.getNumChannels() });

    // No channel but the output pair carries anything out.
    for (int channel = numMain; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

// The side-chain's channels in the host's buffer (none while its bus is inactive or absent), with
// any sample that is not a finite number silenced as the main input's are.
juce::AudioBuffer<float> VelbrinLumbraProcessor::sideChainOf (juce::AudioBuffer<float>& buffer)
{
    const auto* bus = getBus (true, 1);
    if (bus == nullptr || ! bus->isEnabled())
        return {};

    const auto first = getChannelIndexInProcessBlockBuffer (true, 1, 0);
    const auto count = juce::jmin (bus->getNumberOfChannels(), buffer.getNumChannels() - first);
    if (count <= 0)
        return {};

    const auto numSamples = buffer.getNumSamples();
    const auto numMain = juce::jmin (buffer.getNumChannels(), getMainBusNumOutputChannels());

    // Refers to the host's channels: allocates nothing.
    juce::AudioBuffer<float> side (buffer.getArrayOfWritePointers() + first, count, numSamples);
    silenceNonFiniteSamples (side, count, numSamples);

    // Behind a mono input the side-chain shares a channel with the output the chain writes in
    // place: the key is read from a copy (a block longer than prepared has no key).
    if (first < numMain)
    {
        if (numSamples > sideChainCopy.getNumSamples() || count > sideChainCopy.getNumChannels())
            return {};

        for (int channel = 0; channel < count; ++channel)
            sideChainCopy.copyFrom (channel, 0, side, channel, 0, numSamples);
        return { sideChainCopy.getArrayOfWritePointers(), count, numSamples };
    }

    return side;
}

// One read of every parameter per block, with the tempo in force (the host's or the tempo panel's)
// for the echo and the synced pre-delays.
ChainSettings VelbrinLumbraProcessor::readSettings (double bpm, bool hostBypassed)
{
    auto settings = params.read (bpm);
    settings.bypass = settings.bypass || hostBypassed;
    return settings;
}

// A mono input arrives in channel 0 of a stereo buffer: both sides carry it from here on.
void VelbrinLumbraProcessor::duplicateMonoInput (juce::AudioBuffer<float>& buffer) const
{
    if (getMainBusNumInputChannels() == 1 && buffer.getNumChannels() > 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());
}

const juce::String VelbrinLumbraProcessor::getName() const { return "VelbriLabs Lumbra"; }

// Worked out from the settings in force each time the host asks (hosts ask before a render or a
// freeze): the returns' pre-delays and decays, and the echo's repeats, infinite at full feedback.
double VelbrinLumbraProcessor::getTailLengthSeconds() const { return tailSeconds (params.current (syncView->tempo())); }
bool VelbrinLumbraProcessor::acceptsMidi() const { return false; }
bool VelbrinLumbraProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* VelbrinLumbraProcessor::createEditor() { return new VelbrinLumbraEditor (*this); }
bool VelbrinLumbraProcessor::hasEditor() const { return true; }

// One program only. The VST3 wrapper always publishes a program list, and the VST3 contract wants
// each program in it named, so the single program is called "Default".
int VelbrinLumbraProcessor::getNumPrograms() { return 1; }
int VelbrinLumbraProcessor::getCurrentProgram() { return 0; }
void VelbrinLumbraProcessor::setCurrentProgram (int) {}
const juce::String VelbrinLumbraProcessor::getProgramName (int) { return "Default"; }
void VelbrinLumbraProcessor::changeProgramName (int, const juce::String&) {}

// Stereo out only, fed by a stereo or a mono input; the side-chain off, mono or stereo.
bool VelbrinLumbraProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.getMainOutputChannelSet() != juce::AudioChannelSet::stereo())
        return false;

    const auto monoOrStereo = [] (const juce::AudioChannelSet& set)
    { return set == juce::AudioChannelSet::stereo() || set == juce::AudioChannelSet::mono(); };

    if (! monoOrStereo (layouts.getMainInputChannelSet()))
        return false;

    if (layouts.inputBuses.size() > 1)
        return layouts.inputBuses[1].isDisabled() || monoOrStereo (layouts.inputBuses[1]);

    return true;
}

// The host's entry point: one new processor per plug-in instance, owned by the wrapper.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VelbrinLumbraProcessor();
}
