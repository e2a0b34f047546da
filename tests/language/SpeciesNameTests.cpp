#include "language/BirdNames.h"

#include <gtest/gtest.h>

namespace
{
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

juce::var parse (const char* json)
{
    return juce::JSON::parse (utf8 (json));
}

struct NameCase
{
    const char* scientific;
    const char* route;
    const char* expected;
};

class ShippedSpeciesNames : public ::testing::TestWithParam<NameCase>
{};

TEST_P (ShippedSpeciesNames, nameInTheLanguageOrTheScientificName)
{
    const auto& c = GetParam();
    EXPECT_EQ (localizedSpeciesName (utf8 (c.scientific), utf8 (c.route)), utf8 (c.expected))
        << c.scientific << " / \"" << c.route << "\"";
}

INSTANTIATE_TEST_SUITE_P (LocalizedSpeciesName, ShippedSpeciesNames,
                          ::testing::Values (NameCase { "Turdus migratorius", "en", "American Robin" },
                                             NameCase { "Turdus migratorius", "es", "Zorzal americano" },
                                             NameCase { "Turdus migratorius", "es-ES", "Zorzal robín" },
                                             NameCase { "Turdus migratorius", "zh-Hant", "旅鶇" },
                                             // The tag of a route, letter case and "_" do not matter.
                                             NameCase { "Turdus migratorius", "es-AR", "Zorzal americano" },
                                             NameCase { "Turdus migratorius", "es_AR", "Zorzal americano" },
                                             NameCase { "Turdus migratorius", "ES", "Zorzal americano" },
                                             NameCase { "Turdus migratorius", " es_es ", "Zorzal robín" },
                                             // No label: the scientific name, with no borrowing from another language.
                                             NameCase { "Turdus migratorius", "la", "Turdus migratorius" },
                                             NameCase { "Turdus migratorius", "pa", "Turdus migratorius" },
                                             NameCase { "Turdus migratorius", "", "Turdus migratorius" },
                                             NameCase { "Turdus migratorius", "xx", "Turdus migratorius" },
                                             NameCase { "Pavo cristatus", "pa", "ਮੋਰ" },
                                             NameCase { "Pavo cristatus", "pa-Guru", "ਮੋਰ" },
                                             // Species are matched exactly.
                                             NameCase { "turdus migratorius", "en", "turdus migratorius" },
                                             NameCase { "Turdus  migratorius", "en", "Turdus  migratorius" },
                                             NameCase { "Passer domesticus", "en", "Passer domesticus" },
                                             NameCase { "", "en", "" }));

TEST (BirdNames, routesAreMatchedIgnoringCaseAndTagsMapToTheirRoutes)
{
    const BirdNames names (parse (R"({"taxa":[{"scientific":"Aves una","labels":{
        "es":"Ave uno","pt":"Ave um","zh":"一鸟","pa":"ਪੰਛੀ","pt-PT":"Ave um, PT"}}]})"));
    EXPECT_EQ (names.localized ("Aves una", "ES-ar"), "Ave uno");
    EXPECT_EQ (names.localized ("Aves una", "pt_BR"), "Ave um");
    EXPECT_EQ (names.localized ("Aves una", "pt-pt"), "Ave um, PT");
    EXPECT_EQ (names.localized ("Aves una", "zh-hans"), utf8 ("一鸟"));
    EXPECT_EQ (names.localized ("Aves una", "PA-GURU"), utf8 ("ਪੰਛੀ"));
}

TEST (BirdNames, thereIsNoChainToARelatedLanguage)
{
    const BirdNames names (parse (R"({"taxa":[{"scientific":"Aves una","labels":{"es":"Ave","fr":"Oiseau"}}]})"));
    EXPECT_EQ (names.localized ("Aves una", "es-ES"), "Aves una");
    EXPECT_EQ (names.localized ("Aves una", "fr-CA"), "Aves una");
    EXPECT_EQ (names.localized ("Aves una", "zh-Hant"), "Aves una");
}

TEST (BirdNames, aLaterLabelReplacesAnEarlierOneAndRepeatedSpeciesMerge)
{
    const BirdNames names (parse (R"({"taxa":[
        {"scientific":"Aves una","labels":{"en":"First","EN":"Second"}},
        {"scientific":"Aves una","labels":{"de":"Vogel"}}]})"));
    EXPECT_EQ (names.localized ("Aves una", "en"), "Second");
    EXPECT_EQ (names.localized ("Aves una", "de"), "Vogel");
}

TEST (BirdNames, taxaWithoutALabelObjectAreSkipped)
{
    const BirdNames names (parse (R"({"taxa":[
        {"scientific":"Aves una","labels":"none"},
        {"scientific":"Aves dos"},
        {"scientific":"Aves tres","labels":{"en":"Three"}}]})"));
    EXPECT_EQ (names.names.size(), 1u);
    EXPECT_EQ (names.localized ("Aves tres", "en"), "Three");
    EXPECT_EQ (names.localized ("Aves una", "en"), "Aves una");
}

TEST (BirdNames, aDocumentWithoutATaxaArrayGivesScientificNames)
{
    for (const auto& document : { juce::var(), parse ("{ broken"), parse (R"({"taxa":{"scientific":"Aves"}})"),
                                  parse (R"([{"scientific":"Aves una","labels":{"en":"One"}}])") })
    {
        const BirdNames names (document);
        EXPECT_TRUE (names.names.empty());
        EXPECT_EQ (names.localized ("Aves una", "en"), "Aves una");
    }
}
} // namespace
