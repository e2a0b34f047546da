// What the species list shows for a recording: the common name in the interface language, else the
// bank's name for it, else its scientific name; recordings of one species keep their own names.

#include "EditorHarness.h"

namespace editortest
{
namespace
{
testbanks::Entry recording (const char* id, const char* name, const char* scientific)
{
    auto e = testbanks::entry (id, testbanks::sine (4800, 440.0, 48000.0));
    e.name = name;
    e.scientific = scientific;
    return e;
}

struct SpeciesListNames : EditorTest
{
    juce::StringArray shownItems()
    {
        juce::StringArray items;
        for (int i = 0; i < speciesBox().getNumItems(); ++i)
            items.add (speciesBox().getItemText (i));
        return items;
    }
};
} // namespace

TEST_F (SpeciesListNames, aBankWithoutScientificNamesShowsItsOwnNamesAndIsNotEmpty)
{
    open ("en", testbanks::make ({ recording ("a", "Garden blackbird", ""), recording ("b", "Dawn chorus", "") }));
    EXPECT_EQ (shownItems(), juce::StringArray ({ "Garden blackbird", "Dawn chorus" }));
    EXPECT_TRUE (speciesBox().isEnabled());
    EXPECT_EQ (speciesBox().getText(), "Garden blackbird");
}

TEST_F (SpeciesListNames, eachRecordingIsNamedByPreference)
{
    open ("en", testbanks::make ({ recording ("known", "Zorzal", "Turdus migratorius"),
                                   recording ("unknown", "My own bird", "Avis imaginaria"),
                                   recording ("nameless", "", "Avis anonyma"),
                                   recording ("first", "Robin at dawn", "Cuculus canorus"),
                                   recording ("second", "Robin at dusk", "Cuculus canorus") }));
    EXPECT_EQ (shownItems(), juce::StringArray ({ "American Robin", "My own bird", "Avis anonyma", "Robin at dawn",
                                                  "Robin at dusk" }));
}
TEST_F (SpeciesListNames, theLineUnderTheBoxNeverRepeatsTheScientificNameTheBoxShows)
{
    open ("en", testbanks::make ({ recording ("nameless", "", "Avis anonyma"),
                                   recording ("known", "Zorzal", "Turdus migratorius") }));
    EXPECT_EQ (speciesBox().getText(), "Avis anonyma");
    EXPECT_EQ (label ("scientific").getText(), "") << "the box already shows the scientific name";

    speciesBox().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (speciesBox().getText(), "American Robin");
    EXPECT_EQ (label ("scientific").getText(), "Turdus migratorius");
}
} // namespace editortest
