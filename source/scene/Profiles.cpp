/*
 * Holds the table that gives each species its shape, colours and traits, and the functions that
 * search and interpret it. A lookup by name first asks BirdSpecies for the species, then finds the
 * row whose scientific name has the same text. The row's plan number is sorted into shape groups
 * by small membership tests, and its trait bits are read through a mask. The table is constant, so
 * the row pointers handed out stay valid for the whole run and nobody has to free them.
 */
#include "scene/Profiles.h"

#include "species/BirdSpecies.h"

#include <cstring>
#include <initializer_list>

namespace birds3d
{

// This compares two numbers only. When a species is added to BirdSpecies, the build stops here
// until profileCount is raised, and a row must then be added by hand; whether the names agree
// shows only when a row is looked up.
static_assert (profileCount == (std::size_t) BirdSpecies::count, "one profile per known species");

// Values are matched to the fields of Profile by position, so a new field belongs at the end of
// the struct, and a marking needs zeros for the fields before it. The tanager's 0, 0xd9482b, 0, 0,
// 0, 0, 0, 0x2a2c2e means no traits, a head colour, five absent markings and a wing colour. Values
// left off take the defaults, so setting becomes -1; the closing 0 of the junco is a real setting
// and not filler. Every row must be present, because an omitted one would hold a null scientific
// name, which strcmp cannot take.
const std::array<Profile, profileCount> profiles { {
    { "Rhea americana", "Greater Rhea", 21, 0.74f, 0.2f, 0.22f, 0.52f, 0.93f, 0x9d9484, 0xcdc6ab },
    { "Spheniscus magellanicus", "Magellanic Penguin", 22, 0.58f, 0.19f, 0.3f, 0.66f, 1.16f, 0x273843, 0xece4cf },
    { "Phoenicopterus ruber", "American Flamingo", 23, 0.65f, 0.24f, 0.4f, 1.59f, 1.07f, 0xe78376, 0xf5b6a1 },
    { "Ramphastos toco", "Toco Toucan", 24, 0.56f, 0.83f, 0.86f, 0.98f, 1.93f, 0x26343d, 0xf9e9be },
    { "Eudocimus ruber", "Scarlet Ibis", 25, 0.58f, 0.28f, 0.65f, 1.43f, 1.42f, 0xdb5847, 0xef8065 },
    { "Theristicus melanopis", "Black-faced Ibis", 25, 0.65f, 0.32f, 0.55f, 1.57f, 1.18f, 0x747b77, 0xd3ad75,
      NeckRuff },
    { "Vanellus chilensis", "Southern Lapwing", 26, 0.53f, 0.33f, 0.25f, 1.14f, 2.1f, 0x888f83, 0xe2d8c0, SweptCrest },
    { "Corvus brachyrhynchos", "American Crow", 12, 0.6f, 0.62f, 0.36f, 1.42f, 1.8f, 0x35424b, 0x3d4547 },
    { "Anthus rubescens", "American Pipit", 0, 0.47f, 0.5f, 0.2f, 0.94f, 3.17f, 0x958875, 0xd4bd97 },
    { "Turdus migratorius", "American Robin", 1, 0.56f, 0.52f, 0.23f, 1.1f, 2.48f, 0x726f65, 0xcf8055 },
    { "Setophaga coronata", "Yellow-rumped Warbler", 4, 0.42f, 0.45f, 0.17f, 0.93f, 3.37f, 0x647581, 0xdcc86f },
    { "Hirundo rustica", "Barn Swallow", 14, 0.47f, 0.81f, 0.12f, 1.28f, 2.88f, 0x365875, 0xbc8058 },
    { "Megaceryle alcyon",
      "Belted Kingfisher",
      16,
      0.53f,
      0.38f,
      0.54f,
      1.06f,
      2.35f,
      0x617e92,
      0xe5e1c7,
      SweptCrest,
      0,
      0,
      0,
      0,
      0,
      0,
      0,
      0,
      1 },
    { "Pica hudsonia", "Black-billed Magpie", 12, 0.53f, 1.15f, 0.27f, 1.09f, 2.03f, 0x263d49, 0xe6e2d0,
      PaleWingPatch },
    { "Pheucticus melanocephalus", "Black-headed Grosbeak", 2, 0.53f, 0.43f, 0.28f, 1.02f, 2.65f, 0x423e3a, 0xdc975a },
    { "Euphagus cyanocephalus", "Brewer's Blackbird", 11, 0.53f, 0.54f, 0.26f, 1.04f, 2.7f, 0x41515c, 0x555365 },
    { "Selasphorus platycercus", "Broad-tailed Hummingbird", 17, 0.35f, 0.35f, 0.45f, 0.76f, 8.3f, 0x557e63, 0xd9d7c6,
      0, 0, 0, 0, 0xc23a6b },
    { "Nucifraga columbiana", "Clark's Nutcracker", 12, 0.56f, 0.43f, 0.37f, 1.14f, 2.15f, 0x849093, 0xbabeb6 },
    { "Corvus corax", "Common Raven", 12, 0.68f, 0.75f, 0.45f, 1.65f, 1.37f, 0x293945, 0x394354 },
    { "Junco hyemalis",
      "Dark-eyed Junco",
      3,
      0.46f,
      0.48f,
      0.16f,
      0.96f,
      3.06f,
      0x677074,
      0xdad8c7,
      0,
      0,
      0,
      0,
      0,
      0,
      0,
      0,
      0,
      0 },
    { "Dryobates pubescens", "Downy Woodpecker", 15, 0.45f, 0.45f, 0.23f, 0.93f, 3.01f, 0x343d3e, 0xf3ebd8,
      PaleBack | SpottedWings, 0, 0, 0, 0, 0xc8342c },
    { "Sturnus vulgaris", "European Starling", 11, 0.54f, 0.3f, 0.27f, 1.08f, 2.91f, 0x45545b, 0x536b63 },
    { "Regulus satrapa", "Golden-crowned Kinglet", 8, 0.36f, 0.36f, 0.13f, 0.79f, 3.94f, 0x8c9677, 0xcac7a4, 0, 0,
      0x262a2c, 0xf0b429 },
    { "Leuconotopicus villosus", "Hairy Woodpecker", 15, 0.52f, 0.54f, 0.37f, 1.09f, 2.52f, 0x374048, 0xe5dfcb,
      PaleBack | SpottedWings, 0, 0, 0, 0, 0xc8342c },
    { "Catharus guttatus", "Hermit Thrush", 1, 0.5f, 0.56f, 0.19f, 1.01f, 2.93f, 0x978166, 0xf0d5ab },
    { "Troglodytes aedon", "House Wren", 7, 0.39f, 0.47f, 0.23f, 0.82f, 3.6f, 0x9c805f, 0xd0b291 },
    { "Sialia currucoides", "Mountain Bluebird", 1, 0.5f, 0.5f, 0.19f, 1.09f, 2.89f, 0x588dac, 0x9fc4cb },
    { "Poecile gambeli", "Mountain Chickadee", 8, 0.41f, 0.5f, 0.13f, 0.88f, 3.47f, 0x788280, 0xd8d3ba, DeepCap, 0,
      0x262a2c, 0, 0x262a2c },
    { "Colaptes auratus", "Northern Flicker", 15, 0.59f, 0.63f, 0.36f, 1.17f, 2.21f, 0xa18b68, 0xd9c8a0, 0, 0, 0, 0,
      0x262a2c, 0xc8342c },
    { "Contopus cooperi", "Olive-sided Flycatcher", 6, 0.51f, 0.4f, 0.25f, 1.14f, 2.69f, 0x747d74, 0xbdbdb0 },
    { "Spinus pinus", "Pine Siskin", 2, 0.4f, 0.4f, 0.19f, 0.91f, 3.56f, 0x8d806c, 0xd1bc87, Streaked },
    { "Sitta pygmaea", "Pygmy Nuthatch", 10, 0.39f, 0.21f, 0.23f, 0.84f, 3.61f, 0x708185, 0xd2c4a9 },
    { "Sitta canadensis", "Red-breasted Nuthatch", 10, 0.42f, 0.24f, 0.25f, 0.89f, 3.36f, 0x69808b, 0xd2a076 },
    { "Corthylio calendula", "Ruby-crowned Kinglet", 8, 0.38f, 0.39f, 0.14f, 0.83f, 3.8f, 0x889476, 0xd3d1ac, 0, 0, 0,
      0xc8342c },
    { "Passerculus sandwichensis", "Savannah Sparrow", 3, 0.44f, 0.35f, 0.16f, 0.94f, 3.24f, 0x9b876a, 0xdecaa7 },
    { "Melospiza melodia",
      "Song Sparrow",
      3,
      0.48f,
      0.54f,
      0.19f,
      0.94f,
      3.05f,
      0x94795e,
      0xd7c3a5,
      0,
      0,
      0,
      0,
      0,
      0,
      0,
      0,
      0,
      0 },
    { "Actitis macularius", "Spotted Sandpiper", 19, 0.48f, 0.27f, 0.31f, 1.01f, 2.97f, 0x938d77, 0xe8ddbd },
    { "Cyanocitta stelleri", "Steller's Jay", 13, 0.57f, 0.72f, 0.29f, 1.15f, 2.15f, 0x41698c, 0x597b92, SweptCrest },
    { "Catharus ustulatus", "Swainson's Thrush", 1, 0.5f, 0.48f, 0.21f, 1.05f, 2.81f, 0x91846f, 0xdcc8a3 },
    { "Tachycineta thalassina", "Violet-green Swallow", 14, 0.43f, 0.41f, 0.11f, 1.26f, 3.16f, 0x578779, 0xe3e6cc },
    { "Piranga ludoviciana", "Western Tanager", 2, 0.52f, 0.45f, 0.23f, 1.07f, 2.77f, 0x716e53, 0xe6c464, 0, 0xd9482b,
      0, 0, 0, 0, 0, 0x2a2c2e },
    { "Contopus sordidulus", "Western Wood-pewee", 6, 0.47f, 0.47f, 0.22f, 1.04f, 3.05f, 0x828779, 0xcecbb1 },
    { "Sitta carolinensis", "White-breasted Nuthatch", 10, 0.46f, 0.26f, 0.29f, 0.98f, 3.13f, 0x697e8a, 0xe1dfd1 },
    { "Zonotrichia leucophrys", "White-crowned Sparrow", 3, 0.49f, 0.58f, 0.2f, 0.99f, 2.92f, 0x92816c, 0xc4c4b4,
      DeepCap, 0, 0x262a2c, 0xf2efe6 },
    { "Meleagris gallopavo", "Wild Turkey", 20, 0.72f, 0.65f, 0.22f, 1.55f, 1.71f, 0x695c51, 0x8c7762,
      DisplayFan | Wattle, 0x8fa6c0 },
    { "Gallinago delicata", "Wilson's Snipe", 19, 0.51f, 0.32f, 0.6f, 1.12f, 2.71f, 0x8f7958, 0xd1bc96 },
    { "Cardellina pusilla", "Wilson's Warbler", 4, 0.4f, 0.48f, 0.15f, 0.84f, 3.59f, 0x8f995e, 0xe9d16c, 0, 0,
      0x262a2c },
    { "Pavo cristatus", "Indian Peafowl", 36, 0.66f, 1.52f, 0.22f, 1.46f, 1.76f, 0x447c6b, 0x396c91 },
    { "Cuculus canorus", "Common Cuckoo", 37, 0.51f, 0.78f, 0.24f, 1.22f, 2.45f, 0x738592, 0xded7c4 },
    { "Bubo bubo", "Eurasian Eagle-Owl", 32, 0.73f, 0.48f, 0.21f, 1.69f, 1.35f, 0x936f4e, 0xc3a27d,
      EarTufts | FacialDisc, 0, 0, 0, 0, 0, 0, 0, 0xf08a24 },
    { "Dacelo novaeguineae", "Laughing Kookaburra", 16, 0.59f, 0.49f, 0.46f, 1.07f, 2.15f, 0x817965, 0xe5dbc3,
      LargeHead },
    { "Ara ararauna", "Blue-and-yellow Macaw", 34, 0.58f, 1.13f, 0.34f, 1.37f, 1.84f, 0x4383a0, 0xe6b354 },
    { "Cacatua galerita", "Sulphur-crested Cockatoo", 35, 0.57f, 0.49f, 0.28f, 1.24f, 2.12f, 0xe3dfcd, 0xf4ebcf },
    { "Cygnus olor", "Mute Swan", 38, 0.76f, 0.35f, 0.4f, 1.82f, 1.16f, 0xdbdfd4, 0xf1e6ce },
    { "Alcedo atthis",
      "Common Kingfisher",
      16,
      0.45f,
      0.24f,
      0.42f,
      0.88f,
      3.33f,
      0x367e92,
      0xca805b,
      DaggerBill,
      0,
      0,
      0,
      0,
      0,
      0,
      0,
      0,
      1 },
    { "Empidonax alnorum", "Alder Flycatcher", 6, 0.46f, 0.47f, 0.23f, 0.98f, 3.12f, 0x7c8b75, 0xd5d3ae },
    { "Anhinga anhinga", "Anhinga", 28, 0.64f, 0.77f, 0.53f, 1.56f, 1.56f, 0x374950, 0x59636a },
    { "Haliaeetus leucocephalus",
      "Bald Eagle",
      27,
      0.71f,
      0.55f,
      0.34f,
      1.9f,
      0.93f,
      0x655346,
      0xe7e1ca,
      WhiteHead,
      0,
      0,
      0,
      0,
      0,
      0,
      0,
      0,
      1 },
    { "Branta canadensis", "Canada Goose", 29, 0.73f, 0.32f, 0.34f, 1.64f, 1.47f, 0x847967, 0xccc1a3 },
    { "Phalaenoptilus nuttallii", "Common Poorwill", 30, 0.49f, 0.49f, 0.11f, 1.11f, 2.68f, 0x837b6c, 0xb5a68f },
    { "Charadrius vociferus", "Killdeer", 26, 0.47f, 0.46f, 0.19f, 1.12f, 2.79f, 0x9e917b, 0xe6e0cb, SecondBreastBand },
    { "Pandion haliaetus",  "Osprey", 27, 0.61f, 0.53f, 0.28f, 1.72f,    1.24f, 0x695f53, 0xe5e0d0,
      WhiteHead | DarkBill, 0,        0,  0,     0,     0,     0x2b2622, 0,     0,        1 },
    { "Antigone canadensis", "Sandhill Crane", 31, 0.7f, 0.29f, 0.46f, 1.77f, 1.01f, 0x97988b, 0xb8b7a7, 0, 0,
      0xc8342c },
    { "Strix occidentalis", "Spotted Owl", 32, 0.61f, 0.43f, 0.16f, 1.38f, 1.82f, 0x837466, 0xaa9782, FacialDisc },
    { "Pterodroma sandwichensis", "Hawaiian Petrel", 33, 0.52f, 0.44f, 0.22f, 1.54f, 1.69f, 0x566475, 0xdddccf },
} };

// The weight must lie in 0 to 1: 0 returns the red, green and blue of c, and 1 those of d. Below
// or above that range a channel can turn negative, which has no defined conversion to unsigned, or
// pass 255 and be cut by the mask. The top byte of both inputs is dropped.
std::uint32_t mixColour (std::uint32_t c, std::uint32_t d, float w)
{
    std::uint32_t result = 0;
    for (int shift : { 16, 8, 0 })
    {
        const float from = static_cast<float> ((c >> shift) & 0xffu);
        const float to = static_cast<float> ((d >> shift) & 0xffu);
        // Mixing nearBlack 0x203038 towards cream 0xf5e9c7 by 0.25 gives 85.25, 94.25 and 91.75,
        // which truncate to 85, 94 and 91, or 0x555e5b.
        const auto channel = static_cast<std::uint32_t> (from * (1.0f - w) + to * w);
        result |= (channel & 0xffu) << shift;
    }
    return result;
}

namespace
{

// The lists are a few entries long, so a plain scan is enough. A plan found in no list, such as
// Sparrow, simply answers false in every group below.
bool isOneOf (int plan, std::initializer_list<int> plans)
{
    for (int p : plans)
        if (p == plan)
            return true;
    return false;
}

} // namespace

// This group and the next three share no plan, so at most one of the four is true for a given
// bird.
bool isRoundPlan (int plan)
{
    return isOneOf (plan, { Finch, Kinglet, Turkey, Owl });
}
bool isUprightPlan (int plan)
{
    return isOneOf (plan, { Rhea, Penguin });
}
bool isWaderPlan (int plan)
{
    return isOneOf (plan, { Flamingo, Ibis, Anhinga, Goose, Crane, Swan });
}
bool isBigHeadPlan (int plan)
{
    return isOneOf (plan, { Kingfisher, Toucan, Macaw, Cockatoo });
}
// Cuts across the shape groups: it takes in all four big-headed plans and adds Penguin, Goose and
// Owl, so it can be true together with one of the tests above.
bool hasFacePatch (int plan)
{
    return isOneOf (plan, { Kingfisher, Penguin, Toucan, Goose, Owl, Macaw, Cockatoo });
}

bool has (const Profile& profile, Trait trait)
{
    // The turkey's DisplayFan | Wattle is 0x6000; masked with Wattle, 0x2000, it leaves a bit set
    // and gives true. Several traits joined in one argument would ask for any of them, not for
    // all.
    return (profile.traits & trait) != 0;
}

const Profile* profileOf (const BirdSpecies& species)
{
    // Compares the text and not the pointers, since the species and the row may each hold their
    // own copy of the name. The scan stops at the first match, so a second row with the same
    // scientific name would never be reached.
    for (const auto& row : profiles)
        if (std::strcmp (row.scientific, species.scientific) == 0)
            return &row;
    return nullptr;
}

// The scientific name takes precedence. If it is given but unknown, the result is null and
// bankName is not tried, so a recording with an unfamiliar scientific name is not matched through
// its English one.
const Profile* findProfile (const char* scientific, const char* bankName)
{
    // An empty scientific name counts as missing, just like a null one: findProfile ("", "Osprey")
    // goes on to search by English name.
    const bool byScientific = scientific != nullptr && scientific[0] != '\0';
    // With no scientific name, bankName is the only key left, so a null one ends the search before
    // it is turned into a string.
    if (! byScientific && bankName == nullptr)
        return nullptr;
    // Both names are read as UTF-8, so accented letters survive the conversion to a juce::String.
    // Only the chosen name is converted, which is why the other may be null.
    const auto* species = byScientific ? BirdSpecies::withScientificName (juce::String::fromUTF8 (scientific))
                                       : BirdSpecies::withEnglishName (juce::String::fromUTF8 (bankName));
    // Null has two sources here: BirdSpecies does not know the name, or it does but the table
    // holds no row for that species. Callers cannot tell them apart.
    return species != nullptr ? profileOf (*species) : nullptr;
}

} // namespace birds3d
