#include "dsp/TailLength.h"

#include "dsp/stages/NoteValues.h"

#include <cmath>
#include <limits>

namespace
{
// 120 dB below full scale, from a return that may rise 20 dB above its full-scale input.
constexpr double fallDb = 140.0;

// A reverb tail never falls below its rounding floor (95 to 112 dB down, see TailFloor): the space
// finds it sitting there within three half-second windows and clears it. The allpasses' ringing
// after the combs ends well within this too.
constexpr double floorClearSeconds = 1.5;

// The shelves' memory of a loud input has fallen far below hearing by then.
constexpr double shelfSettleSeconds = 0.05;

bool runs (bool enabled, float mix) noexcept { return enabled && mix > minimumRunningMix; }

double preDelaySeconds (const SpaceSettings& settings) noexcept
{
    if (settings.preDelaySync)
        return juce::jmin (syncedPreDelaySeconds (settings), longestSyncedPreDelaySeconds);

    return std::isfinite (settings.preDelayMs) ? juce::jlimit (0.0, 0.5, settings.preDelayMs / 1000.0) : 0.0;
}
} // namespace

double spaceTailSeconds (SpaceKind kind, const SpaceSettings& settings) noexcept
{
    if (! runs (settings.enabled, settings.mix))
        return 0.0;

    // The reverb's comb feedback for the type's room size; each pass round the slowest comb
    // takes that much off.
    const auto feedback = static_cast<double> (ReverbKernel::combFeedbackFor (spaceSettings (kind, settings.type, 1.0f).roomSize));
    const auto dbPerPass = -20.0 * std::log10 (feedback);
    const auto decaySeconds = fallDb / dbPerPass * ReverbKernel::longestCombSeconds();
    return preDelaySeconds (settings) + decaySeconds + floorClearSeconds;
}

double echoTailSeconds (const EchoSettings& settings) noexcept
{
    if (! runs (settings.enabled, settings.mix))
        return 0.0;

    const auto delaySeconds = juce::jmin (static_cast<double> (divisionToMs (settings.division, settings.bpm)) / 1000.0,
                                          longestEchoSeconds);
    const auto feedback = std::isfinite (settings.feedback) ? juce::jlimit (0.0, 1.0, static_cast<double> (settings.feedback)) : 0.0;

    if (feedback >= 1.0)
        return std::numeric_limits<double>::infinity();

    if (feedback <= 0.0)
        return delaySeconds;

    // A held input piles repeats up to 1 / (1 - feedback) times its level; from there each
    // repeat falls by the feedback.
    const auto pileUpDb = -20.0 * std::log10 (1.0 - feedback);
    const auto repeats = std::ceil ((fallDb + pileUpDb) / (-20.0 * std::log10 (feedback)));
    return delaySeconds * (repeats + 1.0);
}

double tailSeconds (const ChainSettings& settings) noexcept
{
    if (settings.bypass)
        return 0.0;

    return juce::jmax (shelfSettleSeconds, spaceTailSeconds (SpaceKind::a, settings.spaceA),
                       spaceTailSeconds (SpaceKind::b, settings.spaceB), echoTailSeconds (settings.echo));
}
