// The LV2 bundle, the VST3 module and the strip in process are the same plug-in: the same
// parameters, and the same audio for the same settings, each bundle loaded through JUCE's own
// hosting of its format. The stages' worked-out sound is checked in process; this shows the built
// module and bundle render exactly that.

#include "plugin/parameters/ParamIDs.h"
#include "plugin/PluginProcessor.h"
#include "tests/support/CookbookShelf.h"
#include "tests/support/FixedPlayHead.h"
#include "tests/support/FormatHosts.h"
#include "tests/support/ImpulseRepeats.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/SignalAnalysis.h"

#include <iostream>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

class FormatParity : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vst3 = loadPrepared (builtVst3Bundle(), sampleRate, blockSize);
        lv2 = loadPrepared (builtLv2Bundle(), sampleRate, blockSize);
        ASSERT_NE (vst3, nullptr);
        ASSERT_NE (lv2, nullptr);
    }

    const juce::RangedAudioParameter& own (const juce::String& id)
    {
        return *reference.parameters.getParameter (id);
    }

    VelbrinLumbraProcessor reference;
    std::unique_ptr<juce::AudioPluginInstance> vst3, lv2;
};

float textAsNumber (const juce::AudioProcessorParameter& parameter, float normalised)
{
    return parameter.getText (normalised, 256).getFloatValue();
}
} // namespace

TEST_F (FormatParity, ParameterListsMatch)
{
    const auto& vst3Parameters = vst3->getParameters();
    const auto& lv2Parameters = lv2->getParameters();
    ASSERT_GE (lv2Parameters.size(), 28);
    ASSERT_GE (vst3Parameters.size(), 28);

    for (int index = 0; index < 28; ++index)
    {
        const auto& v = *vst3Parameters[index];
        const auto& l = *lv2Parameters[index];
        SCOPED_TRACE (v.getName (256).toStdString());

        EXPECT_EQ (l.getName (256), v.getName (256));
        EXPECT_EQ (l.isDiscrete(), v.isDiscrete());
        EXPECT_EQ (l.isBoolean(), reference.getParameters()[index]->isBoolean()); // VST3 has no switch flag
        EXPECT_NEAR (l.getDefaultValue(), v.getDefaultValue(), 1.0e-6f);
        EXPECT_NEAR (l.getValue(), v.getValue(), 1.0e-6f);

        if (v.isDiscrete())
        {
            ASSERT_EQ (l.getNumSteps(), v.getNumSteps());
            for (int step = 0; step < v.getNumSteps(); ++step)
            {
                const auto normalised = static_cast<float> (step) / static_cast<float> (v.getNumSteps() - 1);
                EXPECT_EQ (l.getText (normalised, 256), v.getText (normalised, 256));
            }
        }
        else
        {
            // Ranges and the mapping between: the same natural value at both ends and in between.
            for (const auto normalised : { 0.0f, 0.25f, 0.5f, 1.0f })
                EXPECT_NEAR (textAsNumber (l, normalised), textAsNumber (v, normalised), 0.051f) << normalised;
        }
    }
}

namespace
{
// A setting changed at a sample of the render (applied before the block that starts there).
struct Change
{
    int at;
    juce::String id;
    float value;
};

juce::AudioBuffer<float> testSignal()
{
    auto audio = signals::noise (static_cast<int> (sampleRate * 1.5), 7, 0.3f);
    for (int i = 0; i < audio.getNumSamples(); i += 12000)
        for (int channel = 0; channel < 2; ++channel)
            audio.setSample (channel, i, 0.9f);
    return audio;
}

// Silence for the start-up fade, then a full-scale impulse and what follows it.
constexpr int impulseAt = 4 * blockSize;

juce::AudioBuffer<float> impulseAfterFade()
{
    juce::AudioBuffer<float> audio (2, static_cast<int> (sampleRate));
    audio.clear();
    audio.setSample (0, impulseAt, 1.0f);
    audio.setSample (1, impulseAt, 1.0f);
    return audio;
}

// A 1 kHz square wave at -6 dBFS: a level the compressor's peak detector settles on exactly.
juce::AudioBuffer<float> squareAtMinus6()
{
    juce::AudioBuffer<float> audio (2, static_cast<int> (sampleRate));
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (channel, i, (i / 24) % 2 == 0 ? 0.5012f : -0.5012f);
    return audio;
}

struct NullCase
{
    const char* name;
    std::vector<std::pair<juce::String, float>> settings;
    std::optional<double> hostBpm {};
    bool mono = false;
    juce::AudioBuffer<float> (*signal)() = testSignal;
    std::vector<Change> changes {};
    // The sound worked out for the case, checked on the module's render.
    std::function<void (const juce::AudioBuffer<float>&)> check {};
};

// "Deep" (80 Hz) cut 12 dB and "Sheen" (5 kHz) boost 12 dB in series: their dB responses add.
void deepAndSheenAdd (const juce::AudioBuffer<float>& response)
{
    const CookbookShelf deep (Band::low, sampleRate, 80.0, -12.0);
    const CookbookShelf sheen (Band::high, sampleRate, 5000.0, 12.0);
    for (const auto frequency : { 20.0, 80.0, 1000.0, 5000.0, 20000.0 })
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_NEAR (responseDb (response, channel, frequency, sampleRate),
                         deep.magnitudeDb (frequency, sampleRate) + sheen.magnitudeDb (frequency, sampleRate), 0.1)
                << frequency << " Hz";
}

// "Snap" (ratio 4) at 100 %: threshold -24 dB, makeup +6 dB; -6 dB in comes out at
// -24 + 18 / 4 + 6 = -13.5 dB.
void snapSettlesOnItsCurve (const juce::AudioBuffer<float>& audio)
{
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_NEAR (peakDb (audio, channel, 43200, 4800), -13.5f, 0.1f);
}

// 250 ms of pre-delay is 12000 samples: the dry impulse, then silence until the pre-delay plus the
// reverb's shortest comb (1214 samples at 48 kHz), whose first echo is 2 x 0.015 x 3 x 0.85 = 0.0765.
void wetOnlyAfterThePreDelay (const juce::AudioBuffer<float>& audio)
{
    EXPECT_EQ (audio.getSample (0, impulseAt), 1.0f);
    EXPECT_EQ (audio.getMagnitude (0, impulseAt + 1, 12000 + 1214 - 1), 0.0f);
    EXPECT_NEAR (audio.getSample (0, impulseAt + 12000 + 1214), 0.0765f, 1.0e-6f);
    EXPECT_GT (audio.getMagnitude (0, impulseAt + 13215, 3000), 0.01f);
}

// Blend at 0 leaves the input alone, however loud the returns are (past the start-up fade, 20 ms).
void theInputAlone (const juce::AudioBuffer<float>& audio)
{
    const auto input = testSignal();
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 960; i < input.getNumSamples(); ++i)
            ASSERT_EQ (audio.getSample (channel, i), input.getSample (channel, i)) << i;
}

// "Slap" is 120 ms, 5760 samples at 48 kHz; each repeat half the one before.
void slapRepeats (const juce::AudioBuffer<float>& audio)
{
    expectRepeats (audio, impulseAt, 1.0f, 5760, 0.5f, 0.5f);
}

// Settings in natural units. Besides the whole strip, each stage's own cases, whose worked-out
// sound the in-process stage tests check: the module must render exactly what they check.
std::vector<NullCase> nullCases()
{
    const std::pair<juce::String, float> toneAndDynamicsOff[] = { { ParamIDs::lowEnabled, 0.0f },
                                                                 { ParamIDs::highEnabled, 0.0f },
                                                                 { ParamIDs::compEnabled, 0.0f } };
    auto with = [&] (std::vector<std::pair<juce::String, float>> settings, bool dynamicsOn = false)
    {
        for (const auto& off : toneAndDynamicsOff)
            if (! (dynamicsOn && off.first == ParamIDs::compEnabled))
                settings.insert (settings.begin(), off);
        return settings;
    };

    return {
    { "every stage at work",
      { { ParamIDs::inputTrim, -3.0f }, { ParamIDs::lowGain, 4.5f }, { ParamIDs::lowMode, 1.0f },
        { ParamIDs::highGain, -2.0f }, { ParamIDs::highMode, 2.0f }, { ParamIDs::compAmount, 60.0f },
        { ParamIDs::compMode, 1.0f }, { ParamIDs::spaceAMix, 40.0f }, { ParamIDs::spaceAType, 1.0f },
        { ParamIDs::spaceAPreDelay, 25.0f }, { ParamIDs::spaceBMix, 42.0f }, { ParamIDs::spaceBType, 2.0f },
        { ParamIDs::spaceBPreDelay, 80.0f }, { ParamIDs::echoMix, 30.0f }, { ParamIDs::echoDivision, 1.0f },
        { ParamIDs::echoFeedback, 55.0f }, { ParamIDs::blend, 70.0f }, { ParamIDs::outputTrim, -1.5f } } },
    { "echo on the host's tempo",
      { { ParamIDs::echoMix, 60.0f }, { ParamIDs::echoDivision, 2.0f }, { ParamIDs::echoFeedback, 40.0f } },
      98.5 },
    { "mono input",
      { { ParamIDs::lowGain, -6.0f }, { ParamIDs::spaceAMix, 35.0f }, { ParamIDs::echoMix, 25.0f } },
      std::nullopt, true },
    { "bypass on", { { ParamIDs::bypass, 1.0f }, { ParamIDs::inputTrim, 12.0f }, { ParamIDs::spaceBMix, 80.0f } } },
    { "stages switched off",
      { { ParamIDs::lowEnabled, 0.0f }, { ParamIDs::highEnabled, 0.0f }, { ParamIDs::compEnabled, 0.0f },
        { ParamIDs::spaceAEnabled, 0.0f }, { ParamIDs::lowGain, 9.0f }, { ParamIDs::compAmount, 90.0f },
        { ParamIDs::spaceAMix, 90.0f }, { ParamIDs::echoMix, 50.0f } } },
    { "Deep cut and Sheen boost in series",
      { { ParamIDs::compEnabled, 0.0f }, { ParamIDs::lowGain, -12.0f }, { ParamIDs::lowMode, 1.0f },
        { ParamIDs::highGain, 12.0f }, { ParamIDs::highMode, 1.0f } },
      std::nullopt, false, impulseAfterFade, {}, deepAndSheenAdd },
    { "Snap at 100 % on a steady square", with ({ { ParamIDs::compAmount, 100.0f }, { ParamIDs::compMode, 1.0f } }, true),
      std::nullopt, false, squareAtMinus6, {}, snapSettlesOnItsCurve },
    { "Space A alone, 250 ms of pre-delay", with ({ { ParamIDs::spaceAMix, 100.0f }, { ParamIDs::spaceAPreDelay, 250.0f } }),
      std::nullopt, false, impulseAfterFade, {}, wetOnlyAfterThePreDelay },
    { "both spaces at blend 100 %",
      with ({ { ParamIDs::spaceAMix, 100.0f }, { ParamIDs::spaceAType, 2.0f }, { ParamIDs::spaceAPreDelay, 40.0f },
              { ParamIDs::spaceBMix, 80.0f }, { ParamIDs::blend, 100.0f } }) },
    { "both spaces at blend 0 %",
      with ({ { ParamIDs::spaceAMix, 100.0f }, { ParamIDs::spaceBMix, 80.0f }, { ParamIDs::blend, 0.0f } }),
      std::nullopt, false, testSignal, {}, theInputAlone },
    { "Space B's mix down and up again mid-stream",
      with ({ { ParamIDs::spaceBMix, 100.0f }, { ParamIDs::spaceBType, 2.0f } }), std::nullopt, false, testSignal,
      { { 24064, ParamIDs::spaceBMix, 0.0f }, { 48128, ParamIDs::spaceBMix, 100.0f } } },
    { "Slap at 50 % mix and feedback",
      with ({ { ParamIDs::echoMix, 50.0f }, { ParamIDs::echoDivision, 0.0f }, { ParamIDs::echoFeedback, 50.0f } }),
      std::nullopt, false, impulseAfterFade, {}, slapRepeats },
    };
}

// The largest difference between two renders, in dB relative to full scale (-400 when identical).
double residualDb (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    double largest = 0.0;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (static_cast<double> (a.getSample (channel, i)) - b.getSample (channel, i)));
    return largest > 0.0 ? 20.0 * std::log10 (largest) : -400.0;
}

// A case through a prepared strip, hosted or in process: settings, then the signal in blocks with
// its changes; a mono case feeds its source as a host wires a mono track.
juce::AudioBuffer<float> render (juce::AudioProcessor& strip, const NullCase& nullCase,
                                 const std::function<const juce::RangedAudioParameter& (const juce::String&)>& own)
{
    auto set = [&] (const juce::String& id, float natural)
    {
        const auto& parameter = own (id);
        hostedParameter (strip, parameter).setValueNotifyingHost (hostedNormalised (strip, parameter, natural));
    };

    FixedPlayHead playHead;
    playHead.bpm = nullCase.hostBpm;
    strip.setPlayHead (&playHead);
    for (const auto& [id, value] : nullCase.settings)
        set (id, value);

    auto audio = nullCase.signal();
    if (nullCase.mono)
    {
        if (strip.getTotalNumInputChannels() == 1)
            audio.clear (1, 0, audio.getNumSamples());
        else
            audio.copyFrom (1, 0, audio, 0, 0, audio.getNumSamples());
    }

    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        for (const auto& change : nullCase.changes)
            if (change.at >= start && change.at < start + blockSize)
                set (change.id, change.value);
        const auto length = std::min (blockSize, audio.getNumSamples() - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, length);
        strip.processBlock (block, midi);
    }
    strip.setPlayHead (nullptr);
    return audio;
}
} // namespace

// Each case through the VST3 module, the LV2 bundle and the strip in process: the same audio.
TEST_F (FormatParity, TheSameSettingsRenderTheSameThroughBothFormatsAndInProcess)
{
    const auto ownParameter = [this] (const juce::String& id) -> const juce::RangedAudioParameter& { return own (id); };

    for (const auto& nullCase : nullCases())
    {
        SCOPED_TRACE (nullCase.name);
        std::vector<juce::AudioBuffer<float>> renders;

        for (const auto& bundle : { builtVst3Bundle(), builtLv2Bundle() })
        {
            auto instance = loadPrepared (bundle, sampleRate, blockSize, nullCase.mono);
            ASSERT_NE (instance, nullptr);
            renders.push_back (render (*instance, nullCase, ownParameter));
        }

        VelbrinLumbraProcessor inProcess;
        if (! (nullCase.mono && setTrackLayout (inProcess, true)))
            setTrackLayout (inProcess, false);
        inProcess.prepareToPlay (sampleRate, blockSize);
        renders.push_back (render (inProcess, nullCase, ownParameter));

        const auto lv2Residual = residualDb (renders[1], renders[0]);
        const auto inProcessResidual = residualDb (renders[2], renders[0]);
        std::cout << "[ null ] " << nullCase.name << ": LV2 - VST3 peak difference " << lv2Residual
                  << " dB, in process - VST3 " << inProcessResidual << " dB, output peak "
                  << juce::Decibels::gainToDecibels (renders[0].getMagnitude (0, renders[0].getNumSamples())) << " dBFS"
                  << std::endl;
        EXPECT_LT (lv2Residual, -120.0);
        EXPECT_LT (inProcessResidual, -120.0);
        EXPECT_GT (renders[0].getMagnitude (0, renders[0].getNumSamples()), 0.01f) << "a render that is silent proves nothing";
        if (nullCase.check)
            nullCase.check (renders[0]);
    }
}

// The host tempo reaches the LV2 plug-in: the same settings with another host tempo sound different.
TEST_F (FormatParity, TheHostTempoReachesTheLv2Echo)
{
    std::vector<juce::AudioBuffer<float>> renders;
    for (const auto bpm : { 98.5, 140.0 })
    {
        auto instance = loadPrepared (builtLv2Bundle(), sampleRate, blockSize);
        FixedPlayHead playHead;
        playHead.bpm = bpm;
        instance->setPlayHead (&playHead);
        setNatural (*instance, own (ParamIDs::echoMix), 80.0f);
        setNatural (*instance, own (ParamIDs::echoDivision), 2.0f);
        // An impulse after the start-up fade; its first repeat lies a quarter note, 60/bpm s, later.
        constexpr int impulseAt = 4800;
        juce::AudioBuffer<float> audio (2, static_cast<int> (sampleRate));
        audio.clear();
        audio.setSample (0, impulseAt, 1.0f);
        audio.setSample (1, impulseAt, 1.0f);
        processInBlocks (*instance, audio, blockSize);
        instance->setPlayHead (nullptr);

        const auto repeat = impulseAt + static_cast<int> (std::round (60.0 / bpm * sampleRate));
        EXPECT_GT (peakDb (audio, 0, repeat - 2, 5), -30.0f) << bpm;
        renders.push_back (audio);
    }
    EXPECT_GT (residualDb (renders[0], renders[1]), -40.0);
}

// At every Oversample setting both formats report the same latency, and an impulse through each
// arrives exactly that late. The VST3 module tells its host on the message thread; the LV2 one
// writes its latency port after every block.
TEST_F (FormatParity, BothReportTheLatencyAnImpulseTakes)
{
    for (int setting = 0; setting < 3; ++setting)
    {
        SCOPED_TRACE (setting);
        auto& oversample = own (ParamIDs::compOversample);
        setNatural (*vst3, oversample, static_cast<float> (setting));
        setNatural (*lv2, oversample, static_cast<float> (setting));

        std::vector<int> arrivals;
        for (auto* instance : { vst3.get(), lv2.get() })
        {
            juce::AudioBuffer<float> audio (2, 8 * blockSize);
            audio.clear();
            processInBlocks (*instance, audio, blockSize); // the setting arrives with a block
            juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

            audio.clear();
            audio.setSample (0, 4 * blockSize, 0.5f);
            audio.setSample (1, 4 * blockSize, 0.5f);
            processInBlocks (*instance, audio, blockSize);
            const auto peak = audio.findMinMax (0, 0, audio.getNumSamples()).getEnd();
            auto loudest = 0;
            for (int i = 0; i < audio.getNumSamples(); ++i)
                if (audio.getSample (0, i) == peak)
                    loudest = i;
            arrivals.push_back (loudest - 4 * blockSize);
        }

        EXPECT_EQ (lv2->getLatencySamples(), vst3->getLatencySamples());
        EXPECT_EQ (arrivals[0], vst3->getLatencySamples());
        EXPECT_EQ (arrivals[1], lv2->getLatencySamples());
        EXPECT_EQ (setting == 0, vst3->getLatencySamples() == 0);
    }
}
