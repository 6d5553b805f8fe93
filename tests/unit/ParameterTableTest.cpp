// Every entry of the parameter table reaches everything a parameter must reach: the host's
// parameter, the chain's settings, the saved state, the preset writer and reader, and a control of
// the window with its screen-reader name and a place in the keyboard order. One pass over the
// table: a parameter added to it is checked without a word here.

#include "plugin/parameters/ParameterHandles.h"
#include "plugin/parameters/ParameterTable.h"
#include "plugin/presets/PresetDocument.h"
#include "tests/support/EditorProbe.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// A value of the entry's range other than its default (the far end from it).
float movedValue (const ParameterSpec& spec)
{
    if (spec.kind == ParameterKind::choice)
        return spec.defaultValue == 0.0f ? static_cast<float> (spec.choices.size() - 1) : 0.0f;

    return std::abs (spec.defaultValue - spec.minimum) > std::abs (spec.defaultValue - spec.maximum) ? spec.minimum : spec.maximum;
}

// The window's control named for a parameter (its component name is the identifier), if any.
juce::Component* controlFor (juce::Component& parent, const juce::String& id)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getName() == id)
            return child;
        if (auto* found = controlFor (*child, id))
            return found;
    }
    return nullptr;
}

ChainSettings settingsWith (const ParameterSpec& spec, float value)
{
    ProcessorHarness harness;
    harness.set (spec.id, value);
    return ParameterHandles (harness.processor->parameters).read();
}
} // namespace

TEST (ParameterTable, EveryEntryReachesTheHostTheChainTheStatePresetsAndTheWindow)
{
    editorprobe::OpenEditor open;
    std::set<juce::String> ids;
    std::set<int> focusPositions;
    const auto& table = parameterTable();
    ASSERT_EQ (open.processor.getParameters().size(), static_cast<int> (table.size()));

    for (size_t index = 0; index < table.size(); ++index)
    {
        const auto& spec = table[index];
        SCOPED_TRACE (spec.id);
        EXPECT_TRUE (ids.insert (spec.id).second) << "declared twice";

        // The host's parameter, in the table's order, with its name, range, default, unit, choices.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (open.processor.getParameters()[static_cast<int> (index)]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), spec.id);
        EXPECT_EQ (parameter->getName (64), spec.name);
        EXPECT_EQ (parameter->getLabel(), spec.unit);
        EXPECT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), spec.defaultValue);
        if (spec.kind == ParameterKind::choice)
        {
            EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice*> (parameter)->choices, spec.choices);
        }
        else if (spec.kind != ParameterKind::toggle)
        {
            EXPECT_EQ (parameter->getNormalisableRange().start, spec.minimum);
            EXPECT_EQ (parameter->getNormalisableRange().end, spec.maximum);
        }

        // The chain's settings: moving the parameter changes what the chain is handed.
        const auto moved = movedValue (spec);
        EXPECT_FALSE (settingsWith (spec, moved) == settingsWith (spec, spec.defaultValue)) << "fills no setting";

        // The saved state: a moved value comes back in a new instance.
        {
            ProcessorHarness saved, reopened;
            saved.set (spec.id, moved);
            juce::MemoryBlock state;
            saved.processor->getStateInformation (state);
            reopened.processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
            EXPECT_EQ (reopened.get (spec.id), moved) << "not kept in the state";
        }

        // Presets carry every entry that says so, both ways.
        const auto& presetIds = soundParameterIds();
        EXPECT_EQ (presetIds.contains (spec.id), spec.inPresets);
        if (spec.inPresets)
        {
            PresetSetting setting { "table", {} };
            for (const auto& id : presetIds)
                setting.values.push_back ({ id, id == spec.id ? moved : findParameterSpec (id)->defaultValue });
            const auto block = presetStateBlock (setting);
            juce::String error;
            const auto read = presetFromStateBlock (block.getData(), block.getSize(), open.processor.parameters, error);
            ASSERT_TRUE (read.has_value()) << error;
            EXPECT_EQ (read->values[static_cast<size_t> (presetIds.indexOf (spec.id))].value, moved);
        }

        // A control of the window, named for screen readers, reachable by the keyboard at a place of its own.
        auto* control = controlFor (*open.editor, spec.id);
        ASSERT_NE (control, nullptr) << "no control in the window";
        EXPECT_EQ (control->getTitle(), spec.name);
        EXPECT_TRUE (control->isVisible());
        EXPECT_TRUE (open.editor->getLocalBounds().contains (control->getBoundsInParent())
                     && ! control->getBounds().isEmpty())
            << "not placed in the window";
        EXPECT_TRUE (control->getWantsKeyboardFocus());
        EXPECT_GT (control->getExplicitFocusOrder(), 0);
        if (control->getParentComponent() == open.editor.get())
        {
            EXPECT_TRUE (focusPositions.insert (control->getExplicitFocusOrder()).second) << "shares a keyboard position";
        }
    }
}
