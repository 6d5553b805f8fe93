/*
 * Holds the A/B compare state and moves sounds between the processor's parameters and the stored
 * other slot. A switch captures the current sound and preset session, applies the other slot
 * outside the edit history, swaps the slots under the lock, then records one undo step. The state
 * calls write the other slot's values to XML and read them back, checking each value against the
 * processor's sound parameters.
 */
#include "plugin/history/AbCompare.h"

#include "plugin/PluginProcessor.h"
#include "plugin/presets/FactoryPresets.h"
#include "plugin/presets/PresetLoading.h"

#include <charconv>
#include <cmath>
#include <set>

namespace
{
const juce::String slotTag ("SLOT"), valueTag ("VALUE");

// A saved number, read without the framework's parser (which overflows on long exponents);
// nothing unless it is finite.
std::optional<double> readFinite (const juce::String& saved)
{
    const auto text = saved.trim();
    const auto* begin = text.toRawUTF8();
    const auto* end = begin + text.getNumBytesAsUTF8();
    double value = 0.0;
    // from_chars only needs a leading number, so any text after it is ignored; "inf" and "nan"
    // parse but fail the finiteness check.
    const auto [stop, error] = std::from_chars (begin, end, value);

    if (stop == begin || error != std::errc() || ! std::isfinite (value))
        return std::nullopt;

    return value;
}

// Sets each sound parameter that differs in a gesture of its own, as a preset load does.
void applySound (VelbrinLumbraProcessor& processor, const PresetSetting& sound)
{
    for (const auto& [id, value] : sound.values)
    {
        auto* parameter = processor.parameters.getParameter (id);

        // Ids that are unknown or not sound parameters are left untouched.
        if (parameter == nullptr || ! soundParameterIds().contains (id))
            continue;

        const auto normalised = parameter->convertTo0to1 (value);

        // An exact match is skipped, so unchanged parameters send the host no gesture.
        if (parameter->getValue() == normalised)
            continue;

        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalised);
        parameter->endChangeGesture();
    }
}

PresetSession::Snapshot sessionFor (const juce::String& name, const std::vector<PresetValue>& values)
{
    // With no preset name, the session snapshot is empty.
    if (name.isEmpty())
        return {};

    // A factory preset's name brings back that preset's own values as the session reference,
    // rather than the restored ones.
    if (const auto* factory = findFactoryPreset (name))
        return { name, factory->setting.values };

    return { name, values };
}
} // namespace

int AbCompare::activeSlot() const
{
    const juce::ScopedLock held (lock);
    return active;
}

std::optional<AbCompare::Slot> AbCompare::otherSlot() const
{
    const juce::ScopedLock held (lock);
    return other;
}

void AbCompare::switchTo (VelbrinLumbraProcessor& processor, int slot)
{
    const auto from = activeSlot();

    // Asking for the active slot or an index other than 0 or 1 does nothing.
    if (slot == from || (slot != 0 && slot != 1))
        return;

    const auto name = processor.presetSession.getName();
    Slot leaving { currentSetting (processor, name), processor.presetSession.snapshot() };
    // Before any copy is held, the entering sound equals the leaving one, so the parameters stay
    // as they are while the active slot still flips.
    const auto entering = otherSlot().value_or (leaving);

    {
        // The parameter changes are kept out of the history here; recordSlotSwitch below records
        // them as one step, whose undo calls switchTo again.
        const EditHistory::Ignoring notRecorded (processor.editHistory);
        applySound (processor, entering.sound);
        processor.presetSession.restore (entering.session);
    }

    {
        // The lock covers only the swap; the parameters were set without it.
        const juce::ScopedLock held (lock);
        other = std::move (leaving);
        active = slot;
    }

    processor.editHistory.recordSlotSwitch (from, slot);
}

void AbCompare::copyToOther (const VelbrinLumbraProcessor& processor)
{
    const auto name = processor.presetSession.getName();
    Slot copy { currentSetting (processor, name), processor.presetSession.snapshot() };

    const juce::ScopedLock held (lock);
    other = std::move (copy);
}

void AbCompare::writeTo (juce::XmlElement& root) const
{
    const juce::ScopedLock held (lock);

    // The default state (A active, no other slot) writes no element at all.
    if (active == 0 && ! other.has_value())
        return;

    auto* element = root.createNewChildElement (elementTag);
    element->setAttribute ("active", active);

    // With B active and nothing held, only the active attribute is saved.
    if (! other.has_value())
        return;

    auto* slot = element->createNewChildElement (slotTag);
    slot->setAttribute ("name", other->sound.name);

    for (const auto& [id, value] : other->sound.values)
    {
        auto* saved = slot->createNewChildElement (valueTag);
        saved->setAttribute ("id", id);
        saved->setAttribute ("value", static_cast<double> (value));
    }
}

void AbCompare::readFrom (const juce::XmlElement* element, const VelbrinLumbraProcessor& processor)
{
    int restoredActive = 0;
    std::optional<Slot> restoredOther;

    if (element != nullptr)
    {
        // Only an exact "1" after trimming selects B; any other text means A.
        restoredActive = element->getStringAttribute ("active").trim() == "1" ? 1 : 0;

        if (const auto* slot = element->getChildByName (slotTag))
        {
            // The slot starts from the current sound, so any id the element lacks keeps its
            // current value.
            auto sound = currentSetting (processor, slot->getStringAttribute ("name"));
            std::set<juce::String> seen;

            for (const auto* saved : slot->getChildWithTagNameIterator (valueTag))
            {
                const auto id = saved->getStringAttribute ("id");
                const auto* parameter = processor.parameters.getParameter (id);

                // When an id repeats, only its first entry counts.
                if (parameter == nullptr || ! soundParameterIds().contains (id) || ! seen.insert (id).second)
                    continue;

                if (const auto value = readFinite (saved->getStringAttribute ("value")))
                {
                    const auto& range = parameter->getNormalisableRange();
                    // The value is limited to the range, then snapped: for example, 12 on a 0 to
                    // 10 range becomes 10.
                    const auto limited = static_cast<float> (juce::jlimit<double> (range.start, range.end, *value));

                    for (auto& current : sound.values)
                        if (current.id == id)
                            current.value = range.snapToLegalValue (limited);
                }
            }

            restoredOther = Slot { sound, sessionFor (sound.name, sound.values) };
        }
    }

    // Both fields are set together under the lock, so a reader never sees a half-restored pair.
    const juce::ScopedLock held (lock);
    active = restoredActive;
    other = std::move (restoredOther);
}
