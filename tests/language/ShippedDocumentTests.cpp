// Checks on the embedded documents that hold for every complete translation of them.

#include "language/ShippedFacts.h"

#include "BirdsData.h"
#include "language/BirdsLanguages.h"
#include "species/BirdSpecies.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
juce::var parse (const char* data, int size)
{
    return juce::JSON::parse (juce::String::fromUTF8 (data, size));
}

const BirdsLanguages& catalogue()
{
    return BirdsLanguages::get();
}

bool isRoute (const juce::String& name)
{
    for (const auto& language : catalogue().languages)
        if (language.route == name)
            return true;
    return false;
}

TEST (LanguageList, holdsTheRoutesInTheirFixedOrder)
{
    ASSERT_EQ (catalogue().count(), (int) shipped::routes.size());
    std::set<juce::String> seen;
    for (int i = 0; i < catalogue().count(); ++i)
    {
        EXPECT_EQ (catalogue().at (i).route, shipped::routes[(size_t) i]) << "index " << i;
        EXPECT_TRUE (seen.insert (catalogue().at (i).route).second) << "repeated route " << shipped::routes[(size_t) i];
    }
}

TEST (LanguageList, tagsEqualRoutesExceptForFourLanguages)
{
    const std::map<juce::String, juce::String> differing {
        { "es", "es-AR" }, { "zh", "zh-Hans" }, { "pt", "pt-BR" }, { "pa", "pa-Guru" }
    };
    for (const auto& language : catalogue().languages)
    {
        const auto found = differing.find (language.route);
        EXPECT_EQ (language.tag, found != differing.end() ? found->second : language.route) << language.route;
    }
}

TEST (LanguageList, exactlyTheNineRightToLeftLanguagesAreRightToLeft)
{
    const std::set<juce::String> expected (shipped::rightToLeft.begin(), shipped::rightToLeft.end());
    for (const auto& language : catalogue().languages)
        EXPECT_EQ (language.rightToLeft, expected.count (language.route) == 1) << language.route;
}

TEST (LanguageList, everyLanguageHasADistinctOwnName)
{
    std::set<juce::String> seen;
    for (const auto& language : catalogue().languages)
    {
        EXPECT_TRUE (language.native.trim().isNotEmpty()) << language.route;
        EXPECT_EQ (language.native, language.native.trim()) << language.route;
        EXPECT_TRUE (seen.insert (language.native).second) << language.route << " repeats " << language.native;
    }
    EXPECT_EQ (catalogue().at (1).native, juce::String::fromUTF8 ("Español (España)"));
    EXPECT_EQ (catalogue().at (2).native, "English");
    EXPECT_EQ (catalogue().at (12).native, juce::String::fromUTF8 ("Português (Brasil)"));
}

TEST (InterfaceTexts, theReferenceLanguagesHaveTheirFixedTexts)
{
    for (const auto& row : shipped::referenceTexts)
    {
        EXPECT_EQ (catalogue().text (2, row.key), juce::String::fromUTF8 (row.en)) << row.key;
        EXPECT_EQ (catalogue().text (0, row.key), juce::String::fromUTF8 (row.es)) << row.key;
        EXPECT_EQ (catalogue().text (1, row.key), juce::String::fromUTF8 (row.esES)) << row.key;
    }
}

TEST (InterfaceTexts, everyLanguageInTheCopyDocumentIsACatalogueRouteWithAll27TextsFilledIn)
{
    auto* document = catalogue().copy.getDynamicObject();
    ASSERT_NE (document, nullptr);
    for (const auto& member : document->getProperties())
    {
        const auto route = member.name.toString();
        EXPECT_TRUE (isRoute (route)) << "\"" << route << "\" is not a language of the list";
        auto* texts = member.value.getDynamicObject();
        ASSERT_NE (texts, nullptr) << route;
        EXPECT_EQ (texts->getProperties().size(), (int) shipped::keys.size()) << route;
        for (const char* key : shipped::keys)
        {
            const auto value = texts->getProperty (key);
            EXPECT_TRUE (value.isString() && value.toString().trim().isNotEmpty()) << route << " / " << key;
        }
    }
}

class SpeciesNameDocument : public ::testing::Test
{
protected:
    juce::var document = parse (BirdsData::birdnames_json, BirdsData::birdnames_jsonSize);
};

TEST_F (SpeciesNameDocument, hasTheSchemaAndFallbackItDeclares)
{
    EXPECT_EQ ((int) document.getProperty ("schema", {}), 1);
    EXPECT_EQ (document.getProperty ("fallback", {}).toString(), "scientific");
}

TEST_F (SpeciesNameDocument, listsExactlyTheSpeciesOfTheBirdSceneInAlphabeticalOrder)
{
    const auto* taxa = document.getProperty ("taxa", {}).getArray();
    ASSERT_NE (taxa, nullptr);
    ASSERT_EQ (taxa->size(), (int) shipped::species.size());
    for (int i = 0; i < taxa->size(); ++i)
        EXPECT_EQ (taxa->getReference (i).getProperty ("scientific", {}).toString(), shipped::species[(size_t) i])
            << "position " << i;
}

TEST_F (SpeciesNameDocument, namesEveryKnownSpecies)
{
    std::set<juce::String> named;
    if (const auto* taxa = document.getProperty ("taxa", {}).getArray())
        for (const auto& taxon : *taxa)
            named.insert (taxon.getProperty ("scientific", {}).toString());
    std::set<juce::String> known;
    for (const auto& species : BirdSpecies::all)
        known.insert (juce::String::fromUTF8 (species.scientific));
    EXPECT_EQ (named, known);
}

TEST_F (SpeciesNameDocument, everyLabelIsANonEmptyNameUnderACatalogueRoute)
{
    const auto* taxa = document.getProperty ("taxa", {}).getArray();
    ASSERT_NE (taxa, nullptr);
    for (const auto& taxon : *taxa)
    {
        const auto scientific = taxon.getProperty ("scientific", {}).toString();
        auto* labels = taxon.getProperty ("labels", {}).getDynamicObject();
        ASSERT_NE (labels, nullptr) << scientific;
        for (const auto& label : labels->getProperties())
        {
            EXPECT_TRUE (isRoute (label.name.toString()))
                << scientific << ": \"" << label.name.toString() << "\" is not a language of the list";
            EXPECT_TRUE (label.value.isString() && label.value.toString().trim().isNotEmpty())
                << scientific << " / " << label.name.toString();
        }
    }
}
} // namespace
