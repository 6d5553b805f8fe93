#pragma once

#include "dsp/Chain.h"
#include "plugin/history/AbCompare.h"
#include "plugin/history/EditHistory.h"
#include "plugin/MessageThreadHold.h"
#include "plugin/parameters/ParameterHandles.h"
#include "plugin/parameters/SyncView.h"
#include "plugin/presets/PresetSession.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <mutex>

// Built and torn down with the plug-in's message thread held (MessageThreadHold, the first base, so
// it is let go only after every other part is gone): hosts make and free instances on threads of
// their own, while that thread runs the timers that read this one.
class VelbrinLumbraProcessor : private MessageThreadHold,
                               public juce::AudioProcessor,
                               private juce::AudioProcessorValueTreeState::Listener,
                               private juce::Timer
{
public:
    VelbrinLumbraProcessor();
    ~VelbrinLumbraProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using AudioProcessor::processBlock;

    // The host's own bypass switch runs the strip's bypass: crossfaded and delayed by the latency.
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Tempo operations used by the tempo panel and the echo.
    void setManualBpm (float bpm);
    void registerTap();
    double getEffectiveBpm();

    // The sync switches and the tempo as the pre-delays' text reads them; made before the parameters.
    std::shared_ptr<SyncView> syncView = std::make_shared<SyncView>();

    juce::AudioProcessorValueTreeState parameters;

    std::atomic<float> manualBpm { 120.0f };
    std::atomic<bool> hostSyncEnabled { true };

    // The window's zoom kept with the project, in percent (0 until one is chosen or restored). The
    // editor opens at it and follows a restore that changes it.
    std::atomic<int> windowZoom { 0 };

    // The one place registerTap reads the time: ms of JUCE's high-resolution counter, which runs
    // from system start. Tests replace it to tap at exact times.
    std::function<double()> tapClockMs { [] { return juce::Time::getMillisecondCounterHiRes(); } };

    // The strip as sound; the processor hands it the parameters, the tempo and the host's bypass.
    Chain chain;

    // What the chain measured, for the editor's meters (see ChainReadings).
    std::atomic<float>& inputLevelDb = chain.readings.inputLevelDb;
    std::atomic<float>& outputLevelDb = chain.readings.outputLevelDb;
    std::atomic<float>& gainReductionDb = chain.readings.gainReductionDb;
    std::atomic<bool>& idling = chain.readings.idling;
    std::atomic<float>& keyLevelDb = chain.readings.keyLevelDb;

    // The preset the sound was loaded from, saved with the project (message thread).
    PresetSession presetSession;

    // The window's own edits, for its undo and redo; kept while the window is closed, never saved.
    EditHistory editHistory { *this, presetSession };

    // The A/B compare slots; the other slot is kept in the saved state.
    AbCompare abCompare;

    // Tests zero the idle lines at once.
    int& idleZerosPerSample = chain.idleZerosPerSample;
    bool isZeroingIdleMemories() const noexcept { return chain.isZeroingIdleMemories(); }

private:
    static BusesProperties busesOfThisFormat();

    double lastTapMs = 0.0;

    // Set after preparing and after a restore: the next block starts at the settings as they are,
    // with no glide from the values before.
    std::atomic<bool> startAtSettings { true };

    // Not part of the host contract: the audio thread's view of the parameters.
    ParameterHandles params { parameters };

    void restorePreset (const juce::XmlElement& document);
    double hostBpm();

    // The latency of the "Oversample" setting, told to the host at once where the setting changes
    // on the message thread, on any thread while no audio may run, and on a restore; within a
    // timer tick where it changes on a thread that may be processing audio (which only marks it),
    // as JUCE's latency path takes a lock and posts messages.
    enum class LatencyReport { unlessProcessing, now };
    void reportLatency (LatencyReport when = LatencyReport::unlessProcessing);
    std::atomic<bool> latencyMayHaveChanged { false };
    std::atomic<bool> audioMayRun { false }; // from prepareToPlay to releaseResources
    // Never taken on a thread that may be processing audio. Recursive: a host may answer the latency
    // change at once by preparing the strip again, which reports it again.
    std::recursive_mutex latencyReportMutex;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback() override;

    ChainSettings readSettings (double bpm, bool hostBypassed = false);
    void duplicateMonoInput (juce::AudioBuffer<float>& buffer) const;
    juce::AudioBuffer<float> sideChainOf (juce::AudioBuffer<float>& buffer);
    juce::AudioBuffer<float> sideChainCopy; // the key behind a mono input, sized when preparing
    void processAudio (juce::AudioBuffer<float>& buffer, bool hostBypassed);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelbrinLumbraProcessor)
};
