// A preset is a saved state that says its kind: a factory preset sets the sound and leaves the
// bird and the language; a user preset recalls the bird as well. Both go through the same checks
// as any state.

#include "state/StateFixture.h"

#include "presets/PresetState.h"
#include "state/BirdsPresetKind.h"

namespace
{
using namespace statetests;
using Table = birdsEngine::ParameterTable;

using Presets = StateTest;

TEST_F (Presets, aFactoryPresetSetsTheThirteenControlsAndLeavesTheBirdAndTheLanguage)
{
    auto processor = makeProcessor();
    for (const auto& preset : FactoryPresets::all())
    {
        // Set again for every preset; otherwise values left by the previous one could hide a
        // control that the restore failed to write.
        setDistinctValues (*processor); // the bird "pavo-cristatus", every control away from the table
        processor->setLanguage ("ja");
        restore (*processor, PresetState::factoryState (preset));

        const auto values = preset.values();
        for (size_t row = 0; row < values.size(); ++row)
            EXPECT_FLOAT_EQ (valueOf (*processor, Table::definitions[row].id), values[row])
                << preset.key << ": " << Table::definitions[row].id;
        // 2 is the species value in place before the restore, so the preset has not touched it.
        EXPECT_EQ (valueOf (*processor, "species"), 2.0f) << preset.key;
        EXPECT_EQ (processor->language(), "ja") << preset.key;
    }
}

TEST_F (Presets, aFactoryPresetKeepsTheBirdEvenWhenItNamesOneAndALanguage)
{
    auto xml = PresetState::factoryXml (FactoryPresets::all().front());
    // The bird is named in two ways, here as an attribute and below as a PARAM child with value 0.
    // Neither may move species from the 1 it is set to before the restore.
    xml.setAttribute ("birdID", "turdus-migratorius");
    xml.setAttribute ("uiLanguage", "de");
    auto* species = xml.createNewChildElement ("PARAM");
    species->setAttribute ("id", "species");
    species->setAttribute ("value", 0.0);
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (xml, state);

    auto processor = makeProcessor();
    setValue (*processor, "species", 1.0f);
    processor->setLanguage ("ja");
    restore (*processor, state);
    EXPECT_EQ (valueOf (*processor, "species"), 1.0f);
    EXPECT_EQ (processor->language(), "ja");
}

TEST_F (Presets, aFactoryPresetWithJunkValuesRestoresOnlyUsableValues)
{
    // Four texts go through one restore: echo 7 is held to 1, tone 0.25 passes unchanged, and nan
    // and 1e999, which is too large even for a double, fall back to the defaults 0.8 and 0.
    const auto state = handMadeTextState (
        "ZorvelBirds",
        [] {
            juce::StringPairArray attributes;
            attributes.set ("stateVersion", "2");
            attributes.set (BirdsPresetKind::attribute, BirdsPresetKind::factory);
            return attributes;
        }(),
        { { "gain", "nan" }, { "echo", "7" }, { "tone", "0.25" }, { "space", "1e999" } });
    auto processor = makeProcessor();
    // The state has no species entry, so this 2 must still be there afterwards.
    setValue (*processor, "species", 2.0f);
    restore (*processor, state);
    EXPECT_FLOAT_EQ (valueOf (*processor, "gain"), 0.8f) << "not a number: the default";
    EXPECT_FLOAT_EQ (valueOf (*processor, "echo"), 1.0f) << "out of range: held to the range";
    EXPECT_FLOAT_EQ (valueOf (*processor, "tone"), 0.25f);
    EXPECT_FLOAT_EQ (valueOf (*processor, "space"), 0.0f) << "not finite: the default";
    EXPECT_EQ (valueOf (*processor, "species"), 2.0f);
}

TEST_F (Presets, aFactoryPresetWhoseBytesAreDamagedChangesNothing)
{
    // Index 3 needs at least four factory presets.
    auto bytes = PresetState::factoryState (FactoryPresets::all()[3]);
    // JUCE writes an eight-byte header, a magic number and the text length, before the XML. Byte
    // 20 therefore lies in the text and the header stays valid, while 0xff can occur nowhere in
    // UTF-8.
    static_cast<char*> (bytes.getData())[20] = (char) 0xff; // no longer UTF-8
    auto processor = makeProcessor();
    setDistinctValues (*processor);
    // A second processor with the same values but no restore is the reference, so the parameters
    // can be compared without listing them.
    auto untouched = makeProcessor();
    setDistinctValues (*untouched);
    restore (*processor, bytes);
    expectSameParameters (*untouched, *processor);
}

TEST_F (Presets, aUserPresetRecallsTheBirdAndTheControlsAndKeepsTheLanguage)
{
    auto original = makeProcessor();
    setDistinctValues (*original);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved (*original).getData(), (int) saved (*original).getSize());
    ASSERT_NE (xml, nullptr);
    // Without this attribute the preset carries no language, so nothing in it can replace the "ja"
    // set on the other processor.
    xml->removeAttribute ("uiLanguage");
    // Turns an ordinary saved state into a user preset; the parameters in it stay as they were
    // saved.
    xml->setAttribute (BirdsPresetKind::attribute, BirdsPresetKind::user);
    juce::MemoryBlock preset;
    juce::AudioProcessor::copyXmlToBinary (*xml, preset);

    auto other = makeProcessor();
    other->setLanguage ("ja");
    restore (*other, preset);
    expectSameParameters (*original, *other);
    EXPECT_EQ (other->language(), "ja");
}
} // namespace
