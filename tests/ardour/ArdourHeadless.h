#pragma once

// Ardour 7 (Debian's `ardour`) run headless for the tests: ardour7-lua on the Dummy backend, each run
// with its own HOME and XDG folders (nothing of the user's configuration, plug-in caches or plug-in
// folders), ARDOUR_FPU_FLAGS=95 (Ardour 7.3's AVX-512 mixing routine corrupts the heap during export
// on processors that have it) and a time limit.

#include <juce_audio_formats/juce_audio_formats.h>

namespace ardourHeadless
{
constexpr auto luaHost = "/usr/bin/ardour7-lua";
constexpr auto vst3Scanner = "/usr/lib/ardour7/ardour-vst3-scanner";

struct Run
{
    int exitCode = -1;
    juce::String output;
};

// `env` with a private home under `home`, then `extra` (VAR=value words), then the command.
inline Run run (const juce::File& home, const juce::StringArray& extra, const juce::StringArray& command)
{
    home.createDirectory();
    juce::StringArray words { "env",
                              "HOME=" + home.getFullPathName(),
                              "XDG_CONFIG_HOME=" + home.getChildFile (".config").getFullPathName(),
                              "XDG_CACHE_HOME=" + home.getChildFile (".cache").getFullPathName(),
                              "XDG_DATA_HOME=" + home.getChildFile (".local/share").getFullPathName(),
                              "ARDOUR_FPU_FLAGS=95" };
    words.addArray (extra);
    words.addArray ({ "timeout", "-k", "10", "150" });
    words.addArray (command);

    juce::ChildProcess process;
    Run result;
    if (process.start (words, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        result.output = process.readAllProcessOutput();
        process.waitForProcessToFinish (180000);
        result.exitCode = static_cast<int> (process.getExitCode());
    }
    return result;
}

inline juce::AudioBuffer<float> readWavFile (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader;
    if (auto stream = file.createInputStream())
        reader.reset (wav.createReaderFor (stream.release(), true));
    if (reader == nullptr)
        return {};

    juce::AudioBuffer<float> audio (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}
} // namespace ardourHeadless
