/*
 * Starts the command-line render tool as a child process and collects its exit code and everything
 * it printed. Tests then move audio in and out of the tool through 24-bit WAV files, written and
 * read here.
 */
#pragma once

#include "tests/support/BuildPaths.h"
#include <juce_audio_formats/juce_audio_formats.h>

// Runs the command-line host `lumbra-render` on the built module (unless the arguments name another
// bundle), as a user would; with `home`, as a user whose home folder (and so preset folder) that is.
struct ToolRun
{
    int exitCode;
    juce::String output;
};

inline ToolRun runRenderTool (const juce::StringArray& arguments, const juce::File& home = {})
{
    juce::StringArray command;
    // Going through env gives the tool this HOME without changing the test's own environment.
    if (home != juce::File())
        command.addArray ({ "env", "HOME=" + home.getFullPathName() });
    command.add (lumbra::buildPaths::renderTool);
    command.addArray (arguments);
    // The built VST3 bundle is added only when the caller's arguments do not already name a
    // plug-in.
    if (! arguments.contains ("--plugin"))
        command.addArray ({ "--plugin", lumbra::buildPaths::vst3Bundle });

    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { -1, "cannot start " + command.joinIntoString (" ") };

    // Standard output and standard error arrive together as one text.
    const auto output = process.readAllProcessOutput();
    // Waits at most 120000 ms, which is two minutes.
    process.waitForProcessToFinish (120000);
    return { static_cast<int> (process.getExitCode()), output };
}

inline bool writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // The old file is deleted first because a JUCE output stream on an existing file appends to
    // it.
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    if (auto stream = file.createOutputStream())
        writer.reset (wav.createWriterFor (stream.release(), sampleRate, static_cast<unsigned int> (audio.getNumChannels()),
                                           24, {}, 0));
    return writer != nullptr && writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

inline std::unique_ptr<juce::AudioFormatReader> openWavReader (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader;
    if (auto stream = file.createInputStream())
        reader.reset (wav.createReaderFor (stream.release(), true));
    return reader;
}

inline juce::AudioBuffer<float> readWavFile (const juce::File& file)
{
    const auto reader = openWavReader (file);
    // A missing or unreadable file gives back an empty buffer.
    if (reader == nullptr)
        return {};

    juce::AudioBuffer<float> audio (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}
