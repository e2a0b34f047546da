#include "BirdsData.h"
#include "species/BirdSpecies.h"

#include <gtest/gtest.h>

#include <map>

// The names document lists its taxa by scientific name, in an order of its own: each entry must be
// a species of the table, and each species must be there once.
TEST (SpeciesNameDocument, everyTaxonIsAKnownSpeciesByScientificNameAndEachSpeciesIsNamedOnce)
{
    const auto document = juce::JSON::parse (
        juce::String::fromUTF8 (BirdsData::birdnames_json, BirdsData::birdnames_jsonSize));
    const auto* taxa = document.getProperty ("taxa", {}).getArray();
    ASSERT_NE (taxa, nullptr);

    std::map<const BirdSpecies*, int> entries;
    for (const auto& taxon : *taxa)
    {
        const auto scientific = taxon.getProperty ("scientific", {}).toString();
        const auto* species = BirdSpecies::withScientificName (scientific);
        EXPECT_NE (species, nullptr) << scientific << " is not a species the instrument knows";
        if (species == nullptr)
            continue;
        ++entries[species];
        EXPECT_TRUE (taxon.getProperty ("labels", {}).getDynamicObject() != nullptr) << scientific;
    }
    for (const auto& species : BirdSpecies::all)
        EXPECT_EQ (entries[&species], 1) << species.scientific;
}
