// What a birder looks for first on each species is drawn where the bird has it.
#include "SceneTestSupport.h"

#include "scene/Landscape.h"

#include <string>

namespace
{

using birds3d::Mesh;
using birds3d::Pose;

std::size_t trianglesIn (const Mesh& mesh, unsigned colour)
{
    std::size_t n = 0;
    for (const auto& t : mesh.triangles)
        n += t.colour == colour ? 1 : 0;
    return n;
}

Mesh perched (const birds3d::Profile& profile)
{
    Mesh mesh;
    birds3d::build (mesh, profile, Pose {});
    return mesh;
}

Mesh perched (const char* species)
{
    return perched (sceneTests::profileNamed (species));
}

// The same species with none of its markings.
birds3d::Profile unmarked (const char* species)
{
    birds3d::Profile plain = sceneTests::profileNamed (species);
    plain.head = plain.cap = plain.crownStripe = plain.throat = plain.nape = plain.eyeStripe = plain.wing = plain.eye
        = 0;
    plain.traits &= ~(birds3d::DeepCap | birds3d::SecondBreastBand | birds3d::PaleWingPatch | birds3d::SpottedWings
                      | birds3d::PaleBack | birds3d::Streaked | birds3d::DarkBill | birds3d::Wattle
                      | birds3d::WhiteHead);
    return plain;
}

} // namespace

TEST (Markings, eachListedSpeciesShowsItsKeyMarkings)
{
    struct Case
    {
        const char* species;
        unsigned colour;
        std::size_t atLeast; // triangles in that colour
        const char* what;
    };
    constexpr unsigned black = 0x262a2c, red = 0xc8342c;
    const Case cases[] = {
        { "Piranga ludoviciana", 0xd9482b, 168, "red head" },
        { "Poecile gambeli", black, 3 * 24 + 168, "black cap and bib" },
        { "Dryobates pubescens", red, 168, "red nape" },
        { "Dryobates pubescens", birds3d::cream, 24 + 2 * 6, "white back and spotted wings" },
        { "Leuconotopicus villosus", red, 168, "red nape" },
        { "Zonotrichia leucophrys", 0xf2efe6, 40, "white crown stripe" },
        { "Zonotrichia leucophrys", black, 3 * 24, "black crown" },
        { "Cardellina pusilla", black, 2 * 24, "black cap" },
        { "Regulus satrapa", 0xf0b429, 40, "gold crown stripe" },
        { "Selasphorus platycercus", 0xc23a6b, 168, "rose throat" },
        { "Charadrius vociferus", birds3d::nearBlack, 168, "a second breast band" },
        { "Pandion haliaetus", 0x2b2622, 40, "dark eye stripe" },
        { "Pandion haliaetus", birds3d::cream, 168, "white head" },
        { "Antigone canadensis", red, 2 * 24, "red crown" },
        { "Spinus pinus", 0x4a3f33, 12 * 20, "streaks" },
        { "Meleagris gallopavo", 0xc0392b, 168, "red wattle" },
        { "Bubo bubo", 0xf08a24, 2 * 168, "orange eyes" },
    };
    for (const Case& c : cases)
        EXPECT_GE (trianglesIn (perched (c.species), c.colour),
                   trianglesIn (perched (unmarked (c.species)), c.colour) + c.atLeast)
            << c.species << ": " << c.what;
}

TEST (Markings, theMagpieHasWhitePatchesInItsOuterWings)
{
    const Mesh marked = perched ("Pica hudsonia");
    const Mesh plain = perched (unmarked ("Pica hudsonia"));
    ASSERT_EQ (marked.triangles.size(), plain.triangles.size());
    std::size_t paler = 0;
    for (std::size_t i = 0; i < marked.triangles.size(); ++i)
        paler += (marked.triangles[i].colour & 0xff) > (plain.triangles[i].colour & 0xff) + 0x60 ? 1 : 0;
    EXPECT_GE (paler, 2u * 3u * 3u); // three outer feathers of three triangles on each wing
}

TEST (Markings, theSternBrowIsLeftOffOwlsSwansAndPenguins)
{
    for (const auto& row : birds3d::profiles)
    {
        const int plan = row.plan;
        const bool browless = plan == birds3d::Owl || plan == birds3d::Swan || plan == birds3d::Penguin;
        EXPECT_EQ (trianglesIn (perched (row.scientific), birds3d::browYellow) == 0, browless) << row.scientific;
    }
}

TEST (Markings, eachBirdLivesInALandscapeThatSuitsIt)
{
    using birds3d::Habitat;
    struct Case
    {
        const char* species;
        Habitat habitat;
    };
    for (const Case& c :
         { Case { "Megaceryle alcyon", Habitat::Wetland }, Case { "Alcedo atthis", Habitat::Wetland },
           Case { "Pandion haliaetus", Habitat::Wetland }, Case { "Haliaeetus leucocephalus", Habitat::Wetland },
           Case { "Pterodroma sandwichensis", Habitat::Coast }, Case { "Junco hyemalis", Habitat::Woodland },
           Case { "Melospiza melodia", Habitat::Woodland }, Case { "Passerculus sandwichensis", Habitat::Grassland },
           Case { "Dacelo novaeguineae", Habitat::Woodland } })
        EXPECT_EQ (birds3d::habitatOf (&sceneTests::profileNamed (c.species)), c.habitat) << c.species;
}
