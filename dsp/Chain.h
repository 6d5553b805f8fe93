#pragma once

#include "dsp/ChainSettings.h"
#include "dsp/IdleWatch.h"
#include "dsp/kernels/SpreadClear.h"
#include "dsp/LatencyDelay.h"
#include "dsp/stages/OversampledDynamics.h"
#include "dsp/stages/TrimStage.h"

#include <atomic>
#include <vector>

// What the last block measured, for the window's meters. Each is read on its own, so the audio
// thread stores them with no ordering (a plain store).
struct ChainReadings
{
    // Peak of the last block in dBFS, floor -100.
    std::atomic<float> inputLevelDb { -100.0f };
    std::atomic<float> outputLevelDb { -100.0f };

    // The compressor's largest gain reduction in the last block, in dB (0 or more, makeup left
    // out); 0 while the dynamics stage is off or the strip is bypassed.
    std::atomic<float> gainReductionDb { 0.0f };

    // The external key's peak in the last block in dBFS, floor -100, while the compressor is set
    // to listen to it; -100 while no key is connected or the key is internal.
    std::atomic<float> keyLevelDb { -100.0f };

    // Whether the chain idles: its input and every tail have died away, and no stage runs.
    std::atomic<bool> idling { false };
};

// The whole strip as sound: the stages top to bottom, the blend, the bypass with its delay and
// crossfade, and the idle watch with its hand-over. It takes plain settings once per block and
// knows nothing of parameters, hosts or windows. A block longer than the prepared size runs as
// pieces no longer than it, so every buffer is sized once, in prepare().
class Chain
{
public:
    // Sizes everything for blocks of up to maximumBlockSize (no allocation afterwards); the next
    // block starts at `settings`.
    void prepare (double sampleRate, int maximumBlockSize, int numChannels, const ChainSettings& settings);

    // One block of any length, in place. With startAtSettings every glide and crossfade starts at
    // the settings (after preparing or a restore) instead of gliding there, unless the last block
    // was heard (above -100 dBFS): then they glide, so a restore while playing never steps.
    // Channels beyond those prepared come out silent. `key` is the external key (as long as the
    // block), if one is connected.
    void process (juce::AudioBuffer<float>& buffer, const ChainSettings& settings, bool startAtSettings,
                  const KeyInput& key = {}) noexcept;

    // The delay an oversampling setting adds, in whole samples at every rate.
    int latencyOf (int oversampling) const noexcept;

    // A chain that never idles (tests compare against one) still runs every stage as before.
    void allowIdling (bool allowed) noexcept { idleWatch.allow (allowed); }

    // The quiet lines are zeroed after idle entry a slice per idle block, this many samples per
    // sample and channel, so no block pays for all of them (tests set it high to zero at once).
    int idleZerosPerSample = SpreadClear::defaultPerSampleAndChannel;
    bool isZeroingIdleMemories() const noexcept { return landingSteps > landingStepsAfterHandover || idleZeros.isPending(); }

    ChainReadings readings;

private:
    TrimStage inputTrim, outputTrim;
    ToneStage tone;
    OversampledDynamics dynamics;
    SpaceStage spaceA { SpaceKind::a }, spaceB { SpaceKind::b };
    EchoStage echo;
    Glide blendAmount, chainAmount; // chainAmount: 1 while the chain is heard, 0 in bypass
    juce::AudioBuffer<float> dryBuffer, sendBuffer, wetBuffer, bypassBuffer;
    LatencyDelay bypassDelay; // the untouched input, held back as long as the chain's latency
    std::vector<float*> pieceChannels; // a long block's channels from where its next piece starts
    std::vector<const float*> pieceKeyChannels; // and the key's
    KeyInput key; // this piece's external key
    int maximumBlock = 1, preparedChannels = 2;
    bool startedUp = false; // the trims' fade in from silence after construction has begun
    bool sounded = false;   // the last block's output was above the meters' floor
    static constexpr float silentLevelDb = -100.0f;

    // Idles the chain while the input and every tail are silent.
    IdleWatch idleWatch;
    SpreadClear idleZeros; // the quiet lines still to be zeroed while the strip idles
    int landingSteps = 0; // idle entered: the memories are handed over and the glides land over this many of the next blocks
    static constexpr int handoverSteps = 4, landingStepsAfterHandover = 2;
    ChainSettings enteredIdleAt;
    ChainSettings handedSettings; // what the stages were last handed

    void processPiece (juce::AudioBuffer<float>& buffer, const ChainSettings& settings, bool jump) noexcept;
    void measureKey (const KeyInput& external, const ChainSettings& settings, int numSamples) noexcept;
    void setStageTargets (const ChainSettings& settings, bool jump) noexcept;
    void publishLevels (float inputDb, float outputDb, float reductionDb) noexcept;
    void noteWhetherSounded() noexcept;
    void passBypassed (juce::AudioBuffer<float>& buffer, int numChannels) noexcept;
    void processStages (juce::AudioBuffer<float>& buffer, const ChainSettings& settings, int numChannels, int numSamples) noexcept;
    void takeSnapshot (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;
    bool blendRestsAtFull() const noexcept;
    void applyBlend (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;
    bool staysIdle (juce::AudioBuffer<float>& buffer, const ChainSettings& settings, bool jump, int numChannels) noexcept;
    void idleIfSilent (const ChainSettings& settings) noexcept;
    void wake() noexcept;
    void zeroSomeIdleMemories (int numChannels, int numSamples) noexcept;
    bool anyStageHoldsSound() const noexcept;
    void landAtSettings (const ChainSettings& settings) noexcept;
    void landFront (const ChainSettings& settings) noexcept;
    void landReturns (const ChainSettings& settings) noexcept;
    void finishLanding() noexcept;
    void handOverQuietMemories (int step) noexcept;
};
