/*
 * Carries out the lumbra-render commands that work on audio, saved state and the parameter list:
 * info, render, generate, save-state and null, plus the helpers the other commands share. Commands
 * that need the plug-in go through openPlugin, which loads a bundle, sets its track layout and
 * prepares it, then restores state, applies a preset and applies the --set assignments, in that
 * order. Render and save-state then push audio through process, which releases the plug-in's
 * resources when it is done. WAV audio comes in through readWav and resample and leaves through
 * writeWav; every run function returns the process exit code and reports its one failure line
 * through fail.
 */
#include "tools/render/Commands.h"

#include "plugin/PluginProcessor.h"
#include "tools/host/HostedParameters.h"
#include "tools/host/PluginLoader.h"
#include "tools/render/PresetCommands.h"
#include "tools/render/WavOutput.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

// Shared by every command for its single error line; returns 1 so a command can write `return fail
// (...)`.
int fail (const juce::String& message)
{
    std::cerr << "lumbra-render: error: " << message << std::endl;
    return 1;
}

namespace
{
constexpr double defaultSampleRate = 48000.0;

void print (const juce::String& line) { std::cout << line << std::endl; }

// Returns a parameter of the hosted plug-in, or nullptr when neither an identifier of ours nor a
// hosted name matches.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin,
                                              const juce::Array<juce::AudioProcessorParameter*>& ownParameters,
                                              const juce::String& name)
{
    // An identifier of ours finds the hosted parameter of its name; names are matched as shown.
    for (auto* own : ownParameters)
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (own))
            if (withId->getParameterID().equalsIgnoreCase (name))
                return hostedparameters::find (plugin, *own);

    // The fallback compares the hosted plug-in's own display names, so a name works even where no
    // identifier matches.
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (256).equalsIgnoreCase (name))
            return parameter;

    return nullptr;
}

// Converts a natural-unit value (or a choice or switch name) to the parameter's 0..1 value.
std::optional<float> normalisedValue (const juce::RangedAudioParameter& own, const juce::String& text, juce::String& error)
{
    // Surrounding spaces are dropped so that "-3 " reads the same as "-3".
    const auto trimmed = text.trim();
    // A word counts as a number only when it has at least one digit, so "+", "-" or "." alone fall
    // through to the choice names below.
    const auto isNumber = trimmed.isNotEmpty() && trimmed.containsOnly ("0123456789.eE+-")
                          && trimmed.containsAnyOf ("0123456789");

    if (isNumber)
    {
        const auto value = trimmed.getFloatValue();
        const auto& range = own.getNormalisableRange();

        // Rejects values outside the natural range instead of clamping, so a typo in a --set value
        // stops the run rather than quietly picking an end of the range.
        if (! std::isfinite (value) || value < range.start || value > range.end)
        {
            error = "value " + trimmed + " for '" + own.getParameterID() + "' is outside " + juce::String (range.start)
                    + " .. " + juce::String (range.end);
            return std::nullopt;
        }
        return own.convertTo0to1 (value);
    }

    // Choice and switch names are tried only when the parameter reports at most 16 steps; with
    // more, any word that is not a number is refused.
    for (int step = 0; step < own.getNumSteps() && own.getNumSteps() <= 16; ++step)
    {
        // Step positions are spread evenly over 0..1: with 3 steps the candidates are 0, 0.5 and
        // 1; the jmax keeps a one-step parameter from dividing by zero.
        const auto candidate = static_cast<float> (step) / static_cast<float> (juce::jmax (1, own.getNumSteps() - 1));
        if (own.getText (candidate, 256).equalsIgnoreCase (trimmed))
            return candidate;
    }

    error = "cannot read '" + trimmed + "' as a value of '" + own.getParameterID() + "'";
    return std::nullopt;
}

bool loadState (juce::AudioPluginInstance& plugin, const juce::File& file, juce::String& error)
{
    juce::MemoryBlock state;
    // A missing file and an unreadable one give the same error, and the plug-in is left untouched
    // in both cases.
    if (! file.existsAsFile() || ! file.loadFileAsData (state))
    {
        error = "cannot read state file " + file.getFullPathName();
        return false;
    }
    plugin.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    return true;
}

bool saveState (juce::AudioPluginInstance& plugin, const juce::File& file, juce::String& error)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    if (! file.replaceWithData (state.getData(), state.getSize()))
    {
        error = "cannot write state file " + file.getFullPathName();
        return false;
    }
    return true;
}

// Reads the whole file into memory as float samples and reports its sample rate through
// `fileRate`; returns nullptr with a reason on failure.
std::unique_ptr<juce::AudioBuffer<float>> readWav (const juce::File& file, double& fileRate, juce::String& error)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader;

    // The reader takes ownership of the stream (the `true` argument), which is why the stream is
    // released rather than kept.
    if (auto stream = file.createInputStream())
        reader.reset (wav.createReaderFor (stream.release(), true));

    // The limit of 2^30 samples keeps the length within the int that AudioBuffer takes.
    if (reader == nullptr || reader->numChannels < 1 || reader->lengthInSamples > (1 << 30))
    {
        error = "cannot read WAV file " + file.getFullPathName();
        return nullptr;
    }

    fileRate = reader->sampleRate;
    auto audio = std::make_unique<juce::AudioBuffer<float>> (static_cast<int> (reader->numChannels),
                                                              static_cast<int> (reader->lengthInSamples));
    // Both "use channel" flags are set, so a one-channel file is read as it is and not spread over
    // a second channel.
    reader->read (audio.get(), 0, audio->getNumSamples(), 0, true, true);
    return audio;
}

juce::AudioBuffer<float> resample (const juce::AudioBuffer<float>& source, double fromRate, double toRate)
{
    // Same rates return a copy of the source untouched, so no interpolation error creeps into a
    // straight render.
    if (fromRate == toRate)
        return source;

    const auto ratio = fromRate / toRate;
    // The output length is scaled by the rate change: 44100 samples at 44100 Hz rendered at 48000
    // Hz give a ratio of 0.91875 and ceil (44100 / 0.91875) = 48000 samples.
    const auto length = static_cast<int> (std::ceil (source.getNumSamples() / ratio));
    juce::AudioBuffer<float> result (source.getNumChannels(), length);

    for (int channel = 0; channel < source.getNumChannels(); ++channel)
    {
        // A fresh interpolator for each channel keeps one channel's history from bleeding into the
        // next.
        juce::LagrangeInterpolator interpolator;
        interpolator.process (ratio, source.getReadPointer (channel), result.getWritePointer (channel), length,
                              source.getNumSamples(), 0);
    }
    return result;
}

// Runs the whole signal through the prepared plug-in in blocks; it always gives back two channels.
// A format whose ports are fixed at stereo (LV2) refused the mono layout: the one input channel
// then feeds both inputs, as a host wires a mono track into a stereo plug-in.
juce::AudioBuffer<float> process (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input,
                                  int blockSize, bool mono)
{
    // True only when mono was asked for and the plug-in really took a one-channel input; otherwise
    // the signal is fed to both inputs.
    const auto monoAccepted = mono && plugin.getTotalNumInputChannels() == 1;

    juce::AudioBuffer<float> output (2, input.getNumSamples());
    // The block keeps two channels whatever the plug-in's layout, since the output is read back as
    // stereo.
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, input.getNumSamples() - start);
        // The last block may be shorter than `blockSize`; avoidReallocating keeps the shrink from
        // allocating memory.
        block.setSize (2, length, false, false, true);
        // Clearing first leaves channel 1 silent when mono was accepted, and wipes the previous
        // block's output from both channels.
        block.clear();
        block.copyFrom (0, 0, input, 0, start, length);
        if (! monoAccepted)
            block.copyFrom (1, 0, input, mono ? 0 : juce::jmin (1, input.getNumChannels() - 1), start, length);

        plugin.processBlock (block, midi);

        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, block, channel, 0, length);
    }

    // The plug-in is no longer prepared after this; anything that processes again must call
    // prepareToPlay first.
    plugin.releaseResources();
    return output;
}
} // namespace

bool applyAssignments (juce::AudioPluginInstance& plugin, const std::vector<ParameterAssignment>& assignments,
                       juce::String& error)
{
    // A local instance of our own processor supplies our parameter identifiers, ranges and text
    // conversions; it is never processed.
    VelbrinLumbraProcessor reference;
    const auto& own = reference.getParameters();

    // Assignments are applied in the order given, so a later one for the same parameter wins; the
    // first failure stops the loop, and the ones applied before it stay set.
    for (const auto& assignment : assignments)
    {
        auto* target = findParameter (plugin, own, assignment.name);
        juce::RangedAudioParameter* ranged = nullptr;
        // Pairs the hosted parameter with our own one of the same display name, whose range reads
        // the typed value.
        for (auto* each : own)
            if (target != nullptr && each->getName (256) == target->getName (256))
            {
                ranged = dynamic_cast<juce::RangedAudioParameter*> (each);
                break;
            }

        // An empty assignment list gets through the loop untouched and returns true.
        if (target == nullptr || ranged == nullptr)
        {
            error = "unknown parameter '" + assignment.name + "'";
            return false;
        }

        const auto value = normalisedValue (*ranged, assignment.value, error);
        if (! value.has_value())
            return false;

        // The 0..1 value is turned back into natural units and handed to
        // hostedparameters::normalised, which gives the value to set on the hosted parameter.
        target->setValueNotifyingHost (hostedparameters::normalised (plugin, *ranged, ranged->convertFrom0to1 (*value)));
    }
    return true;
}

juce::File defaultBundle()
{
    const auto name = juce::String ("VelbriLabs Lumbra.vst3");
    const auto toolFolder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
    // Candidates are tried in order and the first existing directory wins: the build path, then
    // lib/vst3 beside the tool's folder, then ~/.vst3.
    for (const auto& candidate : { juce::File (LUMBRA_DEFAULT_BUNDLE),
                                   toolFolder.getSiblingFile ("lib").getChildFile ("vst3").getChildFile (name),
                                   juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".vst3").getChildFile (name) })
        if (candidate.isDirectory())
            return candidate;
    // When none exists the build path is still returned, so the load that follows is tried on that
    // path.
    return juce::File (LUMBRA_DEFAULT_BUNDLE);
}

std::unique_ptr<juce::AudioPluginInstance> openPlugin (const RenderArguments& args, double sampleRate, juce::String& error,
                                                       bool monoInput)
{
    // An explicit --plugin always wins; an empty File means none was given.
    const auto bundle = args.plugin != juce::File() ? args.plugin : defaultBundle();
    auto plugin = loadPlugin (bundle, sampleRate, args.blockSize, error);

    // Prepared before any setting arrives, as in a host: the plug-in then meets the state and the
    // settings the same way in every format (an LV2 plug-in reads its ports only while it runs).
    if (plugin != nullptr)
    {
        // The mono layout is tried only for mono input; if it is refused, or mono is not wanted,
        // the stereo layout is set.
        if (! (monoInput && setTrackLayout (*plugin, true)))
            setTrackLayout (*plugin, false);
        plugin->prepareToPlay (sampleRate, args.blockSize);
    }

    // Restored state comes before the preset, and the preset before the --set assignments, so each
    // later step overrides the earlier one.
    if (plugin != nullptr && args.loadState != juce::File() && ! loadState (*plugin, args.loadState, error))
        return nullptr;

    if (plugin != nullptr && args.preset.isNotEmpty() && ! applyPreset (*plugin, args.preset, error))
        return nullptr;

    if (plugin != nullptr && ! applyAssignments (*plugin, args.assignments, error))
        return nullptr;

    return plugin;
}

int runInfo (const RenderArguments& args)
{
    juce::String error;
    // Info processes no audio, so without --rate it prepares the plug-in at 48 kHz.
    auto plugin = openPlugin (args, args.sampleRate.value_or (defaultSampleRate), error);
    if (plugin == nullptr)
        return fail (error);

    const auto description = plugin->getPluginDescription();
    print ("name: " + description.name);
    print ("vendor: " + description.manufacturerName);
    print ("version: " + description.version);
    print ("format: " + description.pluginFormatName);
    print ("category: " + description.category);
    print ("inputs: " + juce::String (description.numInputChannels) + ", outputs: "
           + juce::String (description.numOutputChannels));
    print ("latency: " + juce::String (plugin->getLatencySamples()) + " samples, tail: "
           + juce::String (plugin->getTailLengthSeconds(), 1) + " s");
    print ("parameters: " + juce::String (plugin->getParameters().size()));
    print ("index | name | unit | default | value");

    // One row for each hosted parameter: the default is shown both as its raw 0..1 value to seven
    // decimals and as the plug-in's text for it.
    for (auto* parameter : plugin->getParameters())
    {
        const auto defaultValue = parameter->getDefaultValue();
        print (juce::String (parameter->getParameterIndex()) + " | " + parameter->getName (256) + " | "
               + parameter->getLabel() + " | " + juce::String (defaultValue, 7) + " ("
               + parameter->getText (defaultValue, 256) + ") | " + parameter->getCurrentValueAsText());
    }
    return 0;
}

int runRender (const RenderArguments& args)
{
    juce::String error;
    double fileRate = 0.0;
    const auto input = readWav (args.input, fileRate, error);
    if (input == nullptr)
        return fail (error);

    // Without --rate the file's own rate is used and resample leaves the audio as it is.
    const auto sampleRate = args.sampleRate.value_or (fileRate);
    // A one-channel file is treated as mono even without --mono, so the plug-in gets a mono layout
    // where its format offers one.
    const auto mono = args.mono || input->getNumChannels() == 1;
    auto plugin = openPlugin (args, sampleRate, error, mono);
    if (plugin == nullptr)
        return fail (error);

    // State is saved only after processing, so --save-state holds whatever the plug-in's state is
    // once the audio has run through it.
    const auto output = process (*plugin, resample (*input, fileRate, sampleRate), args.blockSize, mono);

    if (! writeWav (args.output, output, sampleRate, args.bits, args.allowClip, error))
        return fail (error);

    if (args.saveState != juce::File() && ! saveState (*plugin, args.saveState, error))
        return fail (error);

    // The peak printed is the file's own: an integer file let clip (--allow-clip) holds full scale at most.
    const auto clip = measureClipping (output);
    // A float file keeps peaks above full scale, so only integer files are capped at 1.0 (0 dBFS)
    // here.
    const auto filePeak = args.bits == 32 ? clip.peak : juce::jmin (clip.peak, 1.0f);
    print ("rendered " + juce::String (output.getNumSamples()) + " samples at " + juce::String (sampleRate) + " Hz to "
           + args.output.getFullPathName() + " (" + juce::String (args.bits) + (args.bits == 32 ? "-bit float" : "-bit")
           + ", peak " + juce::String (juce::Decibels::gainToDecibels (filePeak), 1) + " dBFS"
           + (clip.clippedSamples > 0 && args.bits != 32
                  ? ", " + juce::String (clip.clippedSamples) + " samples clipped, "
                        + juce::String (juce::Decibels::gainToDecibels (clip.peak), 1) + " dBFS before clipping"
                  : juce::String())
           + (clip.peak > 1.0f && args.bits == 32 ? ", above full scale: lower it before an integer format" : "")
           + ")");
    return 0;
}

int runGenerate (const RenderArguments& args)
{
    const auto sampleRate = args.sampleRate.value_or (defaultSampleRate);
    // The length is truncated to whole samples: the default 2 seconds at 48 kHz gives 96000
    // samples.
    const auto length = static_cast<int> (args.seconds.value_or (2.0) * sampleRate);
    juce::AudioBuffer<float> signal (args.mono ? 1 : 2, length);
    signal.clear();

    // Half a second of 220 Hz and 3 kHz, then a click every half second to excite the ambience.
    for (int i = 0; i < length; ++i)
    {
        const auto t = i / sampleRate;
        auto value = t < 0.5 ? 0.25 * std::sin (juce::MathConstants<double>::twoPi * 220.0 * t)
                                   + 0.1 * std::sin (juce::MathConstants<double>::twoPi * 3000.0 * t)
                             : 0.0;
        // A click lands on every multiple of half a second in samples (24000 at 48 kHz), the first
        // at sample 0, where both sines are zero, so that sample is 0.8.
        if (i % static_cast<int> (sampleRate * 0.5) == 0)
            value += 0.8;

        // Every channel gets the same value, so a stereo test file has identical left and right.
        for (int channel = 0; channel < signal.getNumChannels(); ++channel)
            signal.setSample (channel, i, static_cast<float> (value));
    }

    juce::String error;
    if (! writeWav (args.output, signal, sampleRate, args.bits, args.allowClip, error))
        return fail (error);

    print ("wrote " + juce::String (args.seconds.value_or (2.0)) + " s test signal to " + args.output.getFullPathName());
    return 0;
}

int runSaveState (const RenderArguments& args)
{
    juce::String error;
    const auto sampleRate = args.sampleRate.value_or (defaultSampleRate);
    // The state is written to --out, not --save-state.
    auto plugin = openPlugin (args, sampleRate, error);
    if (plugin == nullptr)
        return fail (error);

    // An LV2 plug-in takes its control ports' values only while it runs: one silent block lets the
    // saved document hold the settings just made (a VST3 module already holds them).
    juce::AudioBuffer<float> silence (2, args.blockSize);
    silence.clear();
    // One block of `blockSize` silent samples, fed as stereo.
    process (*plugin, silence, args.blockSize, false);

    if (! saveState (*plugin, args.output, error))
        return fail (error);

    print ("saved state to " + args.output.getFullPathName());
    return 0;
}

int runNull (const RenderArguments& args)
{
    juce::String error;
    double rateA = 0.0, rateB = 0.0;
    const auto a = readWav (args.input, rateA, error);
    if (a == nullptr)
        return fail (error);
    const auto b = readWav (args.against, rateB, error);
    if (b == nullptr)
        return fail (error);

    // Files that differ in shape or rate never null; no samples are compared.
    if (a->getNumChannels() != b->getNumChannels() || a->getNumSamples() != b->getNumSamples() || rateA != rateB)
    {
        print ("no null: the files differ in channels, length or rate");
        return 1;
    }

    // The measure is the largest absolute difference between matching samples over all channels,
    // not an average.
    float difference = 0.0f;
    for (int channel = 0; channel < a->getNumChannels(); ++channel)
        for (int i = 0; i < a->getNumSamples(); ++i)
            difference = juce::jmax (difference, std::abs (a->getSample (channel, i) - b->getSample (channel, i)));

    // Identical files give zero difference and are pinned to -1000 dB instead of taking the
    // logarithm of zero.
    const auto differenceDb = difference > 0.0f ? juce::Decibels::gainToDecibels (difference, -1000.0f) : -1000.0f;
    // The difference must lie strictly below the limit: 1e-7 is -140 dBFS and nulls against the
    // default -120.
    const auto nulls = differenceDb < args.nullLimitDb;
    print (juce::String (nulls ? "null" : "no null") + ": largest difference "
           + (difference > 0.0f ? juce::String (differenceDb, 1) + " dBFS" : juce::String ("none (identical)"))
           + ", limit " + juce::String (args.nullLimitDb, 1) + " dBFS");
    return nulls ? 0 : 1;
}
