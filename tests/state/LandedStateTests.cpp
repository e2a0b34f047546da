#include "HostBlob.h"
#include "StateFixture.h"

// fixtures/landed-state.bin was saved by the version before learned controllers and the remembered
// window size (setDistinctValues, Japanese): it must restore to exactly what it held.

namespace
{
using namespace statetests;

using LandedState = StateTest;

TEST_F (LandedState, aStateSavedByTheLandedVersionRestoresEveryParameterTheBirdAndTheLanguageExactly)
{
    const auto state = hostblob::fixture ("landed-state.bin");
    auto expected = makeProcessor();
    setDistinctValues (*expected);

    auto restored = makeProcessor();
    restore (*restored, state);

    EXPECT_EQ (valueOf (*restored, "species"), valueOf (*expected, "species"));
    for (const char* id : floatIds)
        EXPECT_EQ (valueOf (*restored, id), valueOf (*expected, id)) << id;
    EXPECT_EQ (restored->language(), "ja");
    EXPECT_EQ (restored->speciesScientific ((int) valueOf (*restored, "species")), "Scientific pavo-cristatus");

    // Saved again, it holds the same parameters and attributes (new elements may be added).
    const auto again = juce::parseXML (juce::String (xmlTextOf (saved (*restored))));
    const auto landed = juce::parseXML (juce::String (xmlTextOf (state)));
    ASSERT_TRUE (again != nullptr && landed != nullptr);
    for (const auto* param : landed->getChildWithTagNameIterator ("PARAM"))
    {
        const auto* match = again->getChildByAttribute ("id", param->getStringAttribute ("id"));
        ASSERT_NE (match, nullptr) << param->getStringAttribute ("id");
        EXPECT_EQ (match->getStringAttribute ("value"), param->getStringAttribute ("value"));
    }
    for (const char* attribute : { "uiLanguage", "birdID" })
        EXPECT_EQ (again->getStringAttribute (attribute), landed->getStringAttribute (attribute));
}
} // namespace
