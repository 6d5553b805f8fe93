/*
 * Checks a processor after a state restore. makePreparedProcessor builds one at 44.1 kHz with
 * 64-sample blocks, and restoreAndCheck loads the given bytes into it. It then checks that every
 * parameter's normalised and raw value, the tempo, the window zoom, the preset name and the
 * compare slot lie in range, and that one block of noise comes out finite with finite level
 * readings. It then saves and restores once more and repeats the parameter check, so a value that
 * survives one restore but breaks on a round trip is caught. Each check returns an empty string on
 * success, or a message naming the first problem found.
 */
#include "tests/fuzz/StateInvariants.h"

#include "plugin/presets/PresetSetting.h"
#include "plugin/state/WindowZoom.h"

#include <algorithm>

namespace
{
// Used both to prepare the processor and as the length of the block checkNextBlock runs, so the
// checked block never exceeds the prepared size.
constexpr int blockSize = 64;

juce::String checkParameters (VelbrinLumbraProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto normalised = parameter->getValue();
        // Both the normalised value the host sees and the raw value in range units are checked,
        // each against its own bounds: 0 to 1 for the first, the range's start and end for the
        // second.
        const auto raw = processor.parameters.getRawParameterValue (ranged->getParameterID())->load();
        const auto& range = ranged->getNormalisableRange();

        if (! std::isfinite (normalised) || normalised < 0.0f || normalised > 1.0f)
            return ranged->getParameterID() + " normalised value out of range";

        if (! std::isfinite (raw) || raw < range.start || raw > range.end)
            return ranged->getParameterID() + " value " + juce::String (raw) + " out of range";
    }

    if (! std::isfinite (processor.manualBpm.load()))
        return "tempo not finite";

    // A zoom of 0 passes, as does any value listed in windowzoom::steps; any other value fails.
    if (const auto zoom = processor.windowZoom.load();
        zoom != 0 && std::find (windowzoom::steps.begin(), windowzoom::steps.end(), zoom) == windowzoom::steps.end())
        return "window zoom " + juce::String (zoom) + " is no zoom step";

    // A name that changes when sanitised again was stored without going through
    // sanitisePresetName.
    if (const auto name = processor.presetSession.getName(); name != sanitisePresetName (name))
        return "preset name kept unsanitised";

    // Only checked when the compare holds another slot: each stored id must name a known
    // parameter, and its value, in range units, must lie within that parameter's range.
    if (const auto other = processor.abCompare.otherSlot())
    {
        if (other->sound.name != sanitisePresetName (other->sound.name))
            return "compare slot name kept unsanitised";

        for (const auto& [id, value] : other->sound.values)
        {
            const auto* parameter = processor.parameters.getParameter (id);
            if (parameter == nullptr)
                return "compare slot holds unknown id " + id;

            const auto& range = parameter->getNormalisableRange();
            if (! std::isfinite (value) || value < range.start || value > range.end)
                return "compare slot value of " + id + " out of range";
        }
    }

    return {};
}

juce::String checkNextBlock (VelbrinLumbraProcessor& processor)
{
    juce::AudioBuffer<float> audio (2, blockSize);
    // A fixed seed gives the same noise in -0.5 to 0.5 on every call, so a failure replays
    // exactly.
    juce::Random random (1);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            audio.setSample (channel, i, random.nextFloat() - 0.5f);

    juce::MidiBuffer midi;
    processor.processBlock (audio, midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            if (! std::isfinite (audio.getSample (channel, i)))
                return "non-finite audio after restore";

    if (! std::isfinite (processor.inputLevelDb.load()) || ! std::isfinite (processor.outputLevelDb.load()))
        return "non-finite level reading";

    return {};
}
} // namespace

std::unique_ptr<VelbrinLumbraProcessor> makePreparedProcessor()
{
    auto processor = std::make_unique<VelbrinLumbraProcessor>();
    processor->prepareToPlay (44100.0, blockSize);
    return processor;
}

juce::String restoreAndCheck (VelbrinLumbraProcessor& processor, const void* data, size_t size)
{
    // Sizes above 2^30 are cut to that before the cast to int, so no size wraps to a negative
    // count.
    processor.setStateInformation (data, static_cast<int> (juce::jmin (size, static_cast<size_t> (1 << 30))));

    if (auto problem = checkParameters (processor); problem.isNotEmpty())
        return problem;

    if (auto problem = checkNextBlock (processor); problem.isNotEmpty())
        return problem;

    // What the processor writes after the first restore must itself restore in range; only the
    // parameters are checked this second time.
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

    if (auto problem = checkParameters (processor); problem.isNotEmpty())
        return "after saving again: " + problem;

    return {};
}
