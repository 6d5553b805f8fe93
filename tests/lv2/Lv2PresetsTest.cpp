// The factory bank as an LV2 host sees it: presets in the bundle, applied through lilv (JUCE's LV2
// hosting lists them as programs and applies one as a host's preset menu does).

#include "plugin/PluginProcessor.h"
#include "plugin/presets/FactoryPresets.h"
#include "tests/support/FormatHosts.h"

#include <gtest/gtest.h>

// Every preset, chosen from the host's list by name, sets each parameter to the preset table's value.
TEST (Lv2Presets, EachGivesThePresetTablesValues)
{
    auto hosted = loadPrepared (builtLv2Bundle(), 48000.0, 512);
    ASSERT_NE (hosted, nullptr);
    ASSERT_EQ (hosted->getNumPrograms(), static_cast<int> (factoryPresets().size()));
    VelbrinLumbraProcessor reference;

    for (int program = 0; program < hosted->getNumPrograms(); ++program)
    {
        const auto name = hosted->getProgramName (program);
        SCOPED_TRACE (name);
        const auto* preset = findFactoryPreset (name);
        ASSERT_NE (preset, nullptr) << "a preset the table does not have";

        hosted->setCurrentProgram (program);
        for (const auto& [id, value] : preset->setting.values)
        {
            auto* own = reference.parameters.getParameter (id);
            ASSERT_NE (own, nullptr) << id;
            EXPECT_NEAR (hostedParameter (*hosted, *own).getValue(), hostedNormalised (*hosted, *own, value), 1.0e-6f)
                << id;
        }
    }
}
