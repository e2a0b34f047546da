#include "species/BirdSpecies.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <set>
#include <string>

TEST (SpeciesIdentity, sixtyFiveSpeciesEachWithItsOwnScientificEnglishAndBankName)
{
    std::set<juce::String> scientific, english, identifiers;
    for (const auto& species : BirdSpecies::all)
    {
        scientific.insert (juce::String::fromUTF8 (species.scientific));
        english.insert (juce::String::fromUTF8 (species.english));
        identifiers.insert (species.identifier());
    }
    EXPECT_EQ (BirdSpecies::all.size(), 65u);
    EXPECT_EQ (scientific.size(), 65u);
    EXPECT_EQ (english.size(), 65u);
    EXPECT_EQ (identifiers.size(), 65u);
}

TEST (SpeciesIdentity, aBankIdentifierIsTheScientificNameInLowerCaseWithHyphens)
{
    struct Case
    {
        const char* scientific;
        const char* identifier;
    };
    const Case cases[] {
        { "Ramphastos toco", "ramphastos-toco" },
        { "Pica hudsonia", "pica-hudsonia" },
        { "  Anhinga   anhinga ", "anhinga-anhinga" }, // runs of spaces, spaces at the ends
        { "Strix occidentalis (caurina)", "strix-occidentalis-caurina" },
        { "Bubo bubo 2", "bubo-bubo-2" },
        { "Ñandú común", "and-com-n" }, // letters outside ASCII separate words
        { "", "" },
    };
    // Whether a letter outside ASCII counts as a letter depends on the character-type locale: in a
    // UTF-8 locale "Ñ" is one, so the identifier must hold under that locale as under "C".
    const std::string previous = std::setlocale (LC_CTYPE, nullptr);
    for (const char* locale : { "C", "C.UTF-8" })
    {
        ASSERT_NE (std::setlocale (LC_CTYPE, locale), nullptr) << "no locale " << locale;
        if (std::strcmp (locale, "C.UTF-8") == 0)
        {
            EXPECT_TRUE (juce::CharacterFunctions::isLetterOrDigit ((juce::juce_wchar) 0xd1))
                << "U+00D1 is a letter under a UTF-8 locale";
        }
        for (const auto& c : cases)
            EXPECT_EQ (BirdSpecies::identifierFor (juce::String::fromUTF8 (c.scientific)), juce::String (c.identifier))
                << c.scientific << " under the locale " << locale;
    }
    std::setlocale (LC_CTYPE, previous.c_str());
}

TEST (SpeciesIdentity, eachNameFindsTheSameSpeciesAndNothingElseMatchesLoosely)
{
    const auto* toucan = BirdSpecies::withIdentifier ("ramphastos-toco");
    ASSERT_NE (toucan, nullptr);
    EXPECT_STREQ (toucan->scientific, "Ramphastos toco");
    EXPECT_STREQ (toucan->english, "Toco Toucan");
    EXPECT_EQ (BirdSpecies::withScientificName ("Ramphastos toco"), toucan);
    EXPECT_EQ (BirdSpecies::withEnglishName ("Toco Toucan"), toucan);
    EXPECT_EQ (&BirdSpecies::all[(size_t) toucan->index()], toucan);

    EXPECT_EQ (BirdSpecies::withScientificName ("ramphastos toco"), nullptr);
    EXPECT_EQ (BirdSpecies::withScientificName ("Ramphastos toco "), nullptr);
    EXPECT_EQ (BirdSpecies::withIdentifier ("Ramphastos-Toco"), nullptr);
    EXPECT_EQ (BirdSpecies::withEnglishName ("toco toucan"), nullptr);
    EXPECT_EQ (BirdSpecies::withScientificName (""), nullptr);
}

TEST (SpeciesIdentity, theDefaultSpeciesIsAKnownOne)
{
    const auto* species = BirdSpecies::withIdentifier (BirdSpecies::defaultIdentifier);
    ASSERT_NE (species, nullptr);
    EXPECT_STREQ (species->scientific, "Ramphastos toco");
}

TEST (SpeciesIdentity, theCommonNameFollowsTheLanguageAndFallsBackToTheScientificName)
{
    const auto* robin = BirdSpecies::withScientificName ("Turdus migratorius");
    ASSERT_NE (robin, nullptr);
    EXPECT_EQ (robin->commonName ("en"), "American Robin");
    EXPECT_EQ (robin->commonName ("es"), "Zorzal americano");
    EXPECT_EQ (robin->commonName ("la"), "Turdus migratorius");
}
