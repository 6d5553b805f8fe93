// A project reopens: the host makes the strip, restores its saved state on a thread of its own
// (not the plug-in's message thread), prepares it and reads its latency to line the track up, all
// before any block plays or any message runs. With Oversample on, the strip's output comes that
// late: the host must read the restored setting's latency, not the one it had before.

#include "tests/support/FormatHosts.h"
#include "tests/support/LoudestSample.h"

#include <ostream>
#include <stdexcept>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct ReopenedProject
{
    const char* format;
    float oversample; // the setting's index: 1 is 2x, 2 is 4x
    int latency;      // the resamplers' delay at 48 kHz, in samples
};

void PrintTo (const ReopenedProject& project, std::ostream* out)
{
    *out << project.format << ", Oversample " << (project.oversample > 1.5f ? "4x" : "2x");
}

juce::AudioProcessorParameter& oversampleOf (juce::AudioPluginInstance& instance)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (64) == "Oversample")
            return *parameter;
    throw std::runtime_error ("no Oversample parameter");
}

void processSilence (juce::AudioPluginInstance& instance, int numBlocks)
{
    juce::AudioBuffer<float> silence (2, blockSize);
    juce::MidiBuffer midi;
    for (int block = 0; block < numBlocks; ++block)
    {
        silence.clear();
        instance.processBlock (silence, midi);
    }
}

// Where the loudest sample of an impulse comes out, against where it went in: the dry path, with
// the strip at its defaults, is far louder than its ambience.
int impulseDelay (juce::AudioPluginInstance& instance)
{
    constexpr int impulseAt = 4 * blockSize + 100;
    juce::AudioBuffer<float> audio (2, impulseAt + 4096);
    audio.clear();
    audio.setSample (0, impulseAt, 0.5f);
    audio.setSample (1, impulseAt, 0.5f);
    processInBlocks (instance, audio, blockSize);
    return loudestSample (audio, 0) - impulseAt;
}

class LatencyAtActivation : public ::testing::TestWithParam<ReopenedProject>
{
protected:
    juce::File bundle() const { return juce::String (GetParam().format) == "lv2" ? builtLv2Bundle() : builtVst3Bundle(); }

    // The project as the host saved it: a strip set to the case's Oversample, which it took with
    // a block.
    juce::MemoryBlock savedProject()
    {
        auto strip = loadPrepared (bundle(), sampleRate, blockSize);
        juce::MemoryBlock saved;
        if (strip == nullptr)
            return saved;
        oversampleOf (*strip).setValueNotifyingHost (GetParam().oversample / 2.0f);
        processSilence (*strip, 1);
        strip->getStateInformation (saved);
        return saved;
    }
};
} // namespace

TEST_P (LatencyAtActivation, TheRestoredSettingsLatencyIsReadBeforeTheFirstBlock)
{
    const auto saved = savedProject();
    ASSERT_GT (saved.getSize(), 0u);

    juce::String error;
    const auto plugin = findPlugin (bundle(), error);
    ASSERT_TRUE (plugin.has_value()) << error;
    auto reopened = plugin->instantiate (sampleRate, blockSize, error);
    ASSERT_NE (reopened, nullptr) << error;
    setTrackLayout (*reopened, false);

    // All on this thread, with no message loop run in between. An LV2 plug-in tells its latency
    // on its latency port, which hosts read after a run (Ardour runs it once for that): one block.
    reopened->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    reopened->prepareToPlay (sampleRate, blockSize);
    if (juce::String (GetParam().format) == "lv2")
        processSilence (*reopened, 1);

    const auto reported = reopened->getLatencySamples();
    EXPECT_EQ (reported, GetParam().latency);
    EXPECT_EQ (impulseDelay (*reopened), reported);
}

INSTANTIATE_TEST_SUITE_P (BothFormats, LatencyAtActivation,
                          ::testing::Values (ReopenedProject { "vst3", 1.0f, 87 }, ReopenedProject { "vst3", 2.0f, 103 },
                                             ReopenedProject { "lv2", 1.0f, 87 }, ReopenedProject { "lv2", 2.0f, 103 }),
                          [] (const auto& info)
                          { return std::string (info.param.format) + (info.param.oversample > 1.5f ? "_4x" : "_2x"); });
