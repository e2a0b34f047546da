#include "species/BirdSpecies.h"

#include "language/BirdNames.h"

const std::array<BirdSpecies, BirdSpecies::count> BirdSpecies::all { {
    { "Rhea americana", "Greater Rhea" },
    { "Spheniscus magellanicus", "Magellanic Penguin" },
    { "Phoenicopterus ruber", "American Flamingo" },
    { "Ramphastos toco", "Toco Toucan" },
    { "Eudocimus ruber", "Scarlet Ibis" },
    { "Theristicus melanopis", "Black-faced Ibis" },
    { "Vanellus chilensis", "Southern Lapwing" },
    { "Corvus brachyrhynchos", "American Crow" },
    { "Anthus rubescens", "American Pipit" },
    { "Turdus migratorius", "American Robin" },
    { "Setophaga coronata", "Yellow-rumped Warbler" },
    { "Hirundo rustica", "Barn Swallow" },
    { "Megaceryle alcyon", "Belted Kingfisher" },
    { "Pica hudsonia", "Black-billed Magpie" },
    { "Pheucticus melanocephalus", "Black-headed Grosbeak" },
    { "Euphagus cyanocephalus", "Brewer's Blackbird" },
    { "Selasphorus platycercus", "Broad-tailed Hummingbird" },
    { "Nucifraga columbiana", "Clark's Nutcracker" },
    { "Corvus corax", "Common Raven" },
    { "Junco hyemalis", "Dark-eyed Junco" },
    { "Dryobates pubescens", "Downy Woodpecker" },
    { "Sturnus vulgaris", "European Starling" },
    { "Regulus satrapa", "Golden-crowned Kinglet" },
    { "Leuconotopicus villosus", "Hairy Woodpecker" },
    { "Catharus guttatus", "Hermit Thrush" },
    { "Troglodytes aedon", "House Wren" },
    { "Sialia currucoides", "Mountain Bluebird" },
    { "Poecile gambeli", "Mountain Chickadee" },
    { "Colaptes auratus", "Northern Flicker" },
    { "Contopus cooperi", "Olive-sided Flycatcher" },
    { "Spinus pinus", "Pine Siskin" },
    { "Sitta pygmaea", "Pygmy Nuthatch" },
    { "Sitta canadensis", "Red-breasted Nuthatch" },
    { "Corthylio calendula", "Ruby-crowned Kinglet" },
    { "Passerculus sandwichensis", "Savannah Sparrow" },
    { "Melospiza melodia", "Song Sparrow" },
    { "Actitis macularius", "Spotted Sandpiper" },
    { "Cyanocitta stelleri", "Steller's Jay" },
    { "Catharus ustulatus", "Swainson's Thrush" },
    { "Tachycineta thalassina", "Violet-green Swallow" },
    { "Piranga ludoviciana", "Western Tanager" },
    { "Contopus sordidulus", "Western Wood-pewee" },
    { "Sitta carolinensis", "White-breasted Nuthatch" },
    { "Zonotrichia leucophrys", "White-crowned Sparrow" },
    { "Meleagris gallopavo", "Wild Turkey" },
    { "Gallinago delicata", "Wilson's Snipe" },
    { "Cardellina pusilla", "Wilson's Warbler" },
    { "Pavo cristatus", "Indian Peafowl" },
    { "Cuculus canorus", "Common Cuckoo" },
    { "Bubo bubo", "Eurasian Eagle-Owl" },
    { "Dacelo novaeguineae", "Laughing Kookaburra" },
    { "Ara ararauna", "Blue-and-yellow Macaw" },
    { "Cacatua galerita", "Sulphur-crested Cockatoo" },
    { "Cygnus olor", "Mute Swan" },
    { "Alcedo atthis", "Common Kingfisher" },
    { "Empidonax alnorum", "Alder Flycatcher" },
    { "Anhinga anhinga", "Anhinga" },
    { "Haliaeetus leucocephalus", "Bald Eagle" },
    { "Branta canadensis", "Canada Goose" },
    { "Phalaenoptilus nuttallii", "Common Poorwill" },
    { "Charadrius vociferus", "Killdeer" },
    { "Pandion haliaetus", "Osprey" },
    { "Antigone canadensis", "Sandhill Crane" },
    { "Strix occidentalis", "Spotted Owl" },
    { "Pterodroma sandwichensis", "Hawaiian Petrel" },
} };

namespace
{
template <typename Matches> const BirdSpecies* first (Matches&& matches)
{
    for (const auto& species : BirdSpecies::all)
        if (matches (species))
            return &species;
    return nullptr;
}
} // namespace

juce::String BirdSpecies::identifier() const
{
    return identifierFor (juce::String::fromUTF8 (scientific));
}

juce::String BirdSpecies::commonName (const juce::String& route) const
{
    return localizedSpeciesName (juce::String::fromUTF8 (scientific), route);
}

int BirdSpecies::index() const noexcept
{
    return (int) (this - all.data());
}

const BirdSpecies* BirdSpecies::withScientificName (const juce::String& scientific)
{
    return first ([&] (const BirdSpecies& s) { return scientific == juce::String::fromUTF8 (s.scientific); });
}

const BirdSpecies* BirdSpecies::withEnglishName (const juce::String& english)
{
    return first ([&] (const BirdSpecies& s) { return english == juce::String::fromUTF8 (s.english); });
}

const BirdSpecies* BirdSpecies::withIdentifier (const juce::String& identifier)
{
    return first ([&] (const BirdSpecies& s) { return identifier == s.identifier(); });
}

juce::String BirdSpecies::identifierFor (const juce::String& scientific)
{
    juce::String id;
    bool gap = false;
    for (auto p = scientific.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c < 128 && juce::CharacterFunctions::isLetterOrDigit (c))
        {
            if (gap && id.isNotEmpty())
                id << '-';
            id << juce::CharacterFunctions::toLowerCase (c);
            gap = false;
        }
        else
        {
            gap = true;
        }
    }
    return id;
}
