/*
 * Checks the factory presets as plain data, with no processor involved. Settings are matched to
 * the parameter table by the text of their id, and presets are then compared with one another by
 * key, by name and by the full row of values they produce. That row is indexed like the table and
 * has the defaults filled in, so two presets with different setting lists still count as repeats
 * when they end in the same values.
 */
#include "presets/FactoryPresets.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace
{
using Table = birdsEngine::ParameterTable;

const Table::Definition* definitionOf (const char* id)
{
    for (const auto& definition : Table::definitions)
        if (std::strcmp (definition.id, id) == 0)
            return &definition;
    return nullptr;
}

TEST (FactoryPresetTable, everyPresetSetsOnlyKnownControlsOnceAndWithinTheirRanges)
{
    for (const auto& preset : FactoryPresets::all())
    {
        // Made anew for each preset: an id may recur across presets but not inside one, where the
        // second insert reports false.
        std::set<std::string> named;
        for (const auto& setting : preset.settings)
        {
            const auto* definition = definitionOf (setting.id);
            // Has to end the test here, since the range checks below read through the pointer.
            ASSERT_NE (definition, nullptr) << preset.key << ": " << setting.id;
            EXPECT_TRUE (named.insert (setting.id).second) << preset.key << " sets " << setting.id << " twice";
            EXPECT_GE (setting.value, definition->minimum) << preset.key << ": " << setting.id;
            EXPECT_LE (setting.value, definition->maximum) << preset.key << ": " << setting.id;
        }
    }
}

TEST (FactoryPresetTable, holdsAtLeastTwentyFourPresetsWithDistinctKeysNamesAndSounds)
{
    const auto& presets = FactoryPresets::all();
    EXPECT_GE (presets.size(), 24u);
    std::set<std::string> keys, names;
    std::set<std::array<float, Table::parameterCount>> sounds;
    for (const auto& preset : presets)
    {
        EXPECT_TRUE (keys.insert (preset.key).second) << preset.key;
        EXPECT_TRUE (names.insert (preset.name).second) << preset.name;
        EXPECT_TRUE (sounds.insert (preset.values()).second) << preset.key << " repeats another preset's controls";
        EXPECT_TRUE (juce::String (preset.key).containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789-")) << preset.key;
        // The length is in bytes, as strlen counts them, so a name with multi-byte characters is
        // checked to its end.
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (preset.name, (int) std::strlen (preset.name)));
        EXPECT_FALSE (juce::String::fromUTF8 (preset.name).containsAnyOf ("\"\\/<>\n")) << preset.name;
    }
}

TEST (FactoryPresetTable, aControlAPresetDoesNotNameTakesItsDefault)
{
    // Only echo is named, so its row must read 0.5 and the other rows the table's defaults.
    const FactoryPresets::Preset preset { "test", "Test", { { "echo", 0.5f } } };
    const auto values = preset.values();
    for (size_t row = 0; row < values.size(); ++row)
        EXPECT_EQ (values[row], row == (size_t) Table::echoRow ? 0.5f : Table::definitions[row].defaultValue)
            << Table::definitions[row].id;
}
} // namespace
