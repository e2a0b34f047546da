#include "HostBlob.h"
#include "StateFixture.h"

#include "state/BirdsStateVersion.h"

#include <cstring>

namespace
{
using namespace statetests;

using StateVersions = StateTest;

// landed-state.bin: a state saved before states carried a version, on the three-bird bank, with the
// values of setDistinctValues, the bird "pavo-cristatus" and the language "ja".
TEST_F (StateVersions, aStateSavedBeforeStatesCarriedAVersionRestoresEveryParameterTheBirdAndTheLanguage)
{
    const auto state = hostblob::fixture ("landed-state.bin");
    // The same birds in another order: the bird comes back by identity, not by position.
    auto processor = makeProcessor (threeBirds ({ "pavo-cristatus", "turdus-migratorius", "ramphastos-toco" }));
    restore (*processor, state);

    const float expected[] = { 0.31f, 0.62f, 0.27f, 0.44f, 0.19f, 0.71f, 0.13f, 1.3f, 0.57f, 0.9f, 0.66f, 0.35f, 1.7f };
    for (size_t i = 0; i < std::size (floatIds); ++i)
        EXPECT_FLOAT_EQ (valueOf (*processor, floatIds[i]), expected[i]) << floatIds[i];
    EXPECT_EQ (valueOf (*processor, "species"), 0.0f);
    EXPECT_EQ (processor->speciesScientific (0), "Scientific pavo-cristatus");
    EXPECT_EQ (processor->language(), "ja");
}
} // namespace

namespace
{
using namespace statetests;

using StateVersionMarks = StateTest;

juce::String versionOf (const juce::MemoryBlock& state)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    return xml != nullptr ? xml->getStringAttribute (BirdsStateVersion::attribute) : juce::String ("no XML");
}

TEST_F (StateVersionMarks, aSavedStateCarriesTheCurrentVersion)
{
    auto processor = makeProcessor();
    EXPECT_EQ (versionOf (saved (*processor)), juce::String (BirdsStateVersion::current));
}

TEST_F (StateVersionMarks, aStateOfANewerVersionKeepsWhatThisVersionKnowsAndDropsTheRest)
{
    juce::XmlElement xml ("ZorvelBirds");
    xml.setAttribute (BirdsStateVersion::attribute, BirdsStateVersion::current + 1);
    xml.setAttribute ("uiLanguage", "de");
    xml.setAttribute ("birdID", "pavo-cristatus");
    xml.setAttribute ("futureAttribute", "kept nowhere");
    for (const auto& [id, value] :
         { std::pair<const char*, double> { "gain", 0.25 }, { "release", 2.5 }, { "wobble", 0.75 } })
    {
        auto* param = xml.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }
    xml.createNewChildElement ("FUTURE")->setAttribute ("size", 3);
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (xml, state);

    auto processor = makeProcessor();
    setValue (*processor, "tone", 0.2f);
    restore (*processor, state);

    EXPECT_FLOAT_EQ (valueOf (*processor, "gain"), 0.25f);
    EXPECT_FLOAT_EQ (valueOf (*processor, "release"), 2.5f);
    EXPECT_FLOAT_EQ (valueOf (*processor, "tone"), 1.0f) << "what the state lacks takes its default";
    EXPECT_EQ (valueOf (*processor, "species"), 2.0f);
    EXPECT_EQ (processor->language(), "de");

    const auto again = juce::AudioProcessor::getXmlFromBinary (saved (*processor).getData(),
                                                               (int) saved (*processor).getSize());
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (again->getIntAttribute (BirdsStateVersion::attribute), BirdsStateVersion::current);
    EXPECT_FALSE (again->hasAttribute ("futureAttribute"));
    EXPECT_EQ (again->getChildByName ("FUTURE"), nullptr);
    for (const auto* param : again->getChildWithTagNameIterator ("PARAM"))
        EXPECT_NE (param->getStringAttribute ("id"), "wobble");
}

TEST_F (StateVersionMarks, aStateWithoutAVersionGetsEveryLaterControlAtItsDefault)
{
    // The oldest states hold only the first five controls and the species.
    const auto state = handMadeState ("ZorvelBirds", {}, { { "gain", 0.5 }, { "species", 1.0 } });
    auto processor = makeProcessor();
    setDistinctValues (*processor);
    restore (*processor, state);
    for (const auto& row : BirdsProcessor::definitions)
        if (std::strcmp (row.id, "gain") != 0)
            EXPECT_FLOAT_EQ (valueOf (*processor, row.id), row.defaultValue) << row.id;
    EXPECT_FLOAT_EQ (valueOf (*processor, "gain"), 0.5f);
    EXPECT_EQ (valueOf (*processor, "species"), 1.0f);
}

TEST (StateVersionOf, readsAPlainPositiveIntegerAndTakesAnythingElseAsTheFirstVersion)
{
    const std::pair<const char*, int> cases[] = {
        { "", 1 },    { "1", 1 },  { "2", 2 },  { "17", 17 },           { "0", 1 },   { "-3", 1 },
        { "2.5", 1 }, { " 2", 1 }, { "2x", 1 }, { "9999999999999", 1 }, { "abc", 1 },
    };
    for (const auto& [text, expected] : cases)
    {
        juce::XmlElement xml ("ZorvelBirds");
        if (*text != 0)
            xml.setAttribute (BirdsStateVersion::attribute, text);
        EXPECT_EQ (BirdsStateVersion::of (xml), expected) << '"' << text << '"';
    }
}

TEST (StateVersionMigration, bringsAStateOfEachEarlierVersionToTheCurrentOneAndLeavesANewerOneAsItIs)
{
    const BirdsStateVersion::Defaults defaults { { "gain", 0.8 }, { "tone", 1.0 } };
    for (int version = 1; version <= BirdsStateVersion::current + 1; ++version)
    {
        juce::XmlElement xml ("ZorvelBirds");
        if (version > 1)
            xml.setAttribute (BirdsStateVersion::attribute, version);
        auto* gain = xml.createNewChildElement ("PARAM");
        gain->setAttribute ("id", "gain");
        gain->setAttribute ("value", 0.5);
        BirdsStateVersion::migrate (xml, defaults);

        EXPECT_EQ (BirdsStateVersion::of (xml), std::max (version, BirdsStateVersion::current)) << version;
        EXPECT_EQ (gain->getDoubleAttribute ("value"), 0.5) << "a value the state has is kept";
        const auto* tone = xml.getChildByAttribute ("id", "tone");
        if (version == 1)
        {
            ASSERT_NE (tone, nullptr) << "the first version's step gives a missing parameter its default";
            EXPECT_EQ (tone->getDoubleAttribute ("value"), 1.0);
        }
        if (version > BirdsStateVersion::current)
            EXPECT_EQ (xml.getNumChildElements(), 1) << "a newer state is left as it is";
    }
}
} // namespace
