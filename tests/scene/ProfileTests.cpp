#include "SceneTestSupport.h"

#include "species/BirdSpecies.h"

#include <set>
#include <string>

TEST (SpeciesProfiles, theTableHas65RowsWithDistinctScientificNamesAndValidPlans)
{
    std::set<std::string> names;
    for (const auto& row : birds3d::profiles)
    {
        names.insert (row.scientific);
        EXPECT_GE (row.plan, 0);
        EXPECT_LE (row.plan, 38);
        for (int unused : { 5, 9, 18 })
            EXPECT_NE (row.plan, unused) << row.scientific;
    }
    EXPECT_EQ (birds3d::profiles.size(), 65u);
    EXPECT_EQ (names.size(), 65u);
}

TEST (SpeciesProfiles, mixingTruncatesEachChannelAndHasNoAlpha)
{
    EXPECT_EQ (birds3d::mixColour (0xd3ad75, 0x203038, 0.4f), 0x8b7b5cu);
    EXPECT_EQ (birds3d::mixColour (0xd3ad75, 0x203038, 0.0f), 0xd3ad75u);
    EXPECT_EQ (birds3d::mixColour (0xd3ad75, 0x203038, 1.0f), 0x203038u);
    EXPECT_EQ (birds3d::mixColour (0xffffff, 0xffffff, 0.5f), 0xffffffu);
    EXPECT_EQ (birds3d::mixColour (0x000000, 0x030303, 0.5f), 0x010101u);
}

TEST (SpeciesProfiles, lookupIsByScientificNameAndByEnglishOnlyWhenTheScientificNameIsEmpty)
{
    const auto* robin = birds3d::findProfile ("Turdus migratorius", "");
    ASSERT_NE (robin, nullptr);
    EXPECT_STREQ (robin->english, "American Robin");
    EXPECT_EQ (birds3d::findProfile ("", "American Robin"), robin);
    EXPECT_EQ (birds3d::findProfile ("Turdus unknownus", "American Robin"), nullptr);
    EXPECT_EQ (birds3d::findProfile ("turdus migratorius", ""), nullptr);
    EXPECT_EQ (birds3d::findProfile ("", ""), nullptr);
}

TEST (SpeciesProfiles, everyRowIsKeyedToAKnownSpeciesByIdentifierAndAgreesOnItsEnglishName)
{
    for (const auto& row : birds3d::profiles)
    {
        const auto* species = BirdSpecies::withIdentifier (BirdSpecies::identifierFor (row.scientific));
        ASSERT_NE (species, nullptr) << row.scientific << " is not a species the instrument knows";
        EXPECT_STREQ (row.scientific, species->scientific);
        EXPECT_STREQ (row.english, species->english) << row.scientific;
    }
}

TEST (SpeciesProfiles, everyKnownSpeciesDrawsItsOwnRowWhereverTheRowsStand)
{
    for (const auto& species : BirdSpecies::all)
    {
        int rows = 0;
        for (const auto& row : birds3d::profiles)
            rows += BirdSpecies::identifierFor (row.scientific) == species.identifier() ? 1 : 0;
        EXPECT_EQ (rows, 1) << species.scientific;

        const auto* profile = birds3d::profileOf (species);
        ASSERT_NE (profile, nullptr) << species.scientific;
        EXPECT_STREQ (profile->scientific, species.scientific);
        EXPECT_STREQ (profile->english, species.english);
        EXPECT_EQ (birds3d::findProfile (species.scientific, ""), profile);
        EXPECT_EQ (birds3d::findProfile ("", species.english), profile);
    }
}
