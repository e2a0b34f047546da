/*
 * Builds whole birds and checks that the right parts are present, in the right place and colour.
 * Parts are recognised by their position in the triangle list: body, belly, an optional ruff,
 * neck, head, bill and eyes come in that order, followed by what differs between species. An
 * ellipsoid takes 168 triangles, so one extra or missing part moves everything behind it. A change
 * to the build order or to a part's triangle count needs the offsets and totals here changed with
 * it.
 */
#include "SceneTestSupport.h"

#include <cstring>
#include <set>
#include <string>

using birds3d::Mesh;
using birds3d::Pose;
using birds3d::Vec;
using sceneTests::activePose;
using sceneTests::ellipsoidCentre;
using sceneTests::expectNear;
using sceneTests::profileNamed;

namespace
{

// Body, belly and neck come first; the neck ruff, where there is one, goes before the neck.
constexpr std::size_t headStart = 168 + 168 + 60;
// The ruff takes the place where the neck otherwise starts and pushes neck and head back by 168;
// for a bird with a ruff the head is at headStart + 168.
constexpr std::size_t ruffStart = 168 + 168;

Mesh built (const char* species, const Pose& pose = {})
{
    Mesh mesh;
    birds3d::build (mesh, profileNamed (species), pose);
    return mesh;
}

// Counts exact matches only, so a part whose colour is mixed even slightly does not add to the
// number.
std::size_t countColour (const Mesh& mesh, unsigned colour)
{
    std::size_t n = 0;
    for (const auto& t : mesh.triangles)
        n += t.colour == colour ? 1 : 0;
    return n;
}

} // namespace

// The robin has the plain set: 3 * 168 + 60 + 100 + 1088 + 200 + 50 + 28 = 2030. Other rows differ
// by whole parts: the raven's broader wings add 12 for 2042, the flamingo's longer bill adds 20
// for 2050, and the rhea has 80 for stub wings and no tail, which makes 2032.
TEST (BodyBuilder, everySpeciesHasTheTriangleCountItsPartsAddUpTo)
{
    struct Row
    {
        const char* species;
        std::size_t triangles;
    };
    // Body, belly, head 168 each, neck 60, bill 100, eyes 1088, legs 200, wings 50 or 62 (stub
    // wings 80), tail 28, plus each species' face patch, crests, knob, band, ruff and eye spots.
    const Row rows[] = {
        { "Rhea americana", 2032 },
        { "Spheniscus magellanicus", 2294 },
        { "Phoenicopterus ruber", 2050 },
        { "Ramphastos toco", 2198 },
        { "Eudocimus ruber", 2042 },
        { "Theristicus melanopis", 2210 },
        { "Vanellus chilensis", 2258 },
        { "Corvus brachyrhynchos", 2042 },
        { "Anthus rubescens", 2030 },
        { "Turdus migratorius", 2030 },
        { "Setophaga coronata", 2030 },
        { "Hirundo rustica", 2030 },
        { "Megaceryle alcyon", 2258 },
        { "Pica hudsonia", 2042 },
        { "Pheucticus melanocephalus", 2030 },
        { "Euphagus cyanocephalus", 2030 },
        { "Selasphorus platycercus", 2198 },
        { "Nucifraga columbiana", 2042 },
        { "Corvus corax", 2042 },
        { "Junco hyemalis", 2030 },
        { "Dryobates pubescens", 2198 },
        { "Sturnus vulgaris", 2030 },
        { "Regulus satrapa", 2070 },
        { "Leuconotopicus villosus", 2198 },
        { "Catharus guttatus", 2030 },
        { "Troglodytes aedon", 2030 },
        { "Sialia currucoides", 2030 },
        { "Poecile gambeli", 2198 },
        { "Colaptes auratus", 2366 },
        { "Contopus cooperi", 2030 },
        { "Spinus pinus", 2270 },
        { "Sitta pygmaea", 2030 },
        { "Sitta canadensis", 2030 },
        { "Corthylio calendula", 2070 },
        { "Passerculus sandwichensis", 2030 },
        { "Melospiza melodia", 2030 },
        { "Actitis macularius", 2030 },
        { "Cyanocitta stelleri", 2090 },
        { "Catharus ustulatus", 2030 },
        { "Tachycineta thalassina", 2030 },
        { "Piranga ludoviciana", 2030 },
        { "Contopus sordidulus", 2030 },
        { "Sitta carolinensis", 2030 },
        { "Zonotrichia leucophrys", 2070 },
        { "Meleagris gallopavo", 2198 },
        { "Gallinago delicata", 2030 },
        { "Cardellina pusilla", 2030 },
        { "Pavo cristatus", 5322 },
        { "Cuculus canorus", 2030 },
        { "Bubo bubo", 1986 },
        { "Dacelo novaeguineae", 2198 },
        { "Ara ararauna", 2198 },
        { "Cacatua galerita", 2298 },
        { "Cygnus olor", 2118 },
        { "Alcedo atthis", 2198 },
        { "Empidonax alnorum", 2030 },
        { "Anhinga anhinga", 2030 },
        { "Haliaeetus leucocephalus", 2042 },
        { "Branta canadensis", 2198 },
        { "Phalaenoptilus nuttallii", 2030 },
        { "Charadrius vociferus", 2366 },
        { "Pandion haliaetus", 2082 },
        { "Antigone canadensis", 2042 },
        { "Strix occidentalis", 1906 },
        { "Pterodroma sandwichensis", 2030 },
    };
    ASSERT_EQ (std::size (rows), birds3d::profiles.size());
    std::set<std::string> named;
    for (const auto& row : rows)
        named.insert (row.species);
    // Together with the equal row counts this shows that no species is listed twice, so a new
    // profile needs a row of its own here.
    EXPECT_EQ (named.size(), birds3d::profiles.size());
    for (std::size_t i = 0; i < std::size (rows); ++i)
    {
        EXPECT_EQ (built (rows[i].species).triangles.size(), rows[i].triangles) << rows[i].species << " at rest";
        // The same total as at rest: a pose may move parts but not add or drop them.
        EXPECT_EQ (built (rows[i].species, activePose (1.0f, 0.8f, 2.0f)).triangles.size(), rows[i].triangles)
            << rows[i].species << " singing";
    }
}

TEST (BodyBuilder, buildingTwiceGivesTheSameTrianglesNotTwice)
{
    Pose pose = activePose (0.7f, 0.4f, 1.3f);
    pose.stride = 0.3f;
    Mesh mesh;
    birds3d::build (mesh, profileNamed ("Cacatua galerita"), pose);
    // A copy, because the second build writes into the same mesh. Equal sizes afterwards show that
    // build starts the mesh afresh and does not append to it.
    const auto first = mesh.triangles;
    birds3d::build (mesh, profileNamed ("Cacatua galerita"), pose);
    ASSERT_EQ (mesh.triangles.size(), first.size());
    // Compares bytes, not nearness, so even a rounding difference between two builds of the same
    // pose fails.
    EXPECT_EQ (std::memcmp (mesh.triangles.data(), first.data(), first.size() * sizeof (birds3d::Triangle)), 0);
}

TEST (BodyBuilder, theRheaHoldsItsHeadOnATallNeckAndHasOnlyStubWings)
{
    const auto& rhea = profileNamed ("Rhea americana");
    const Mesh mesh = built ("Rhea americana");
    expectNear (ellipsoidCentre (mesh, headStart), { 0.64f, 1.1f, 0.0f });
    EXPECT_EQ (mesh.triangles[headStart - 60].colour, rhea.under); // the neck
    // Everything after the eyes is the two stub wings and the legs.
    std::size_t const eyesEnd = headStart + 168 + 100 + 1088;
    ASSERT_EQ (mesh.triangles.size(), eyesEnd + 80 + 200);
    // The count must be exactly 80, so both stub wings have this colour throughout and no other
    // part of the bird shares it.
    EXPECT_EQ (countColour (mesh, birds3d::mixColour (rhea.upper, 0x263446, 0.28f)), 80u);
}

TEST (BodyBuilder, thePenguinStandsUprightWhateverItsRowSays)
{
    // Its body is taller than it is long, where a perching bird's body (the robin's) is longer
    // than it is tall.
    auto bodyExtent = [] (const Mesh& mesh) {
        // Each limit starts beyond any real coordinate on the wrong side, so the first corner
        // replaces all four.
        float left = 1.0e9f, right = -1.0e9f, bottom = 1.0e9f, top = -1.0e9f;
        for (size_t i = 0; i < 168; ++i)
            for (auto& v : { mesh.triangles[i].a, mesh.triangles[i].b, mesh.triangles[i].c })
            {
                left = std::min (left, v.x);
                right = std::max (right, v.x);
                bottom = std::min (bottom, v.y);
                top = std::max (top, v.y);
            }
        return std::pair { right - left, top - bottom };
    };
    const Mesh penguin = built ("Spheniscus magellanicus");
    const Mesh robin = built ("Turdus migratorius");
    // The extents read the first 168 triangles, the body alone; these checks keep that loop inside
    // the list.
    ASSERT_GE (penguin.triangles.size(), 168u);
    ASSERT_GE (robin.triangles.size(), 168u);
    const auto [penguinLength, penguinHeight] = bodyExtent (penguin);
    const auto [robinLength, robinHeight] = bodyExtent (robin);
    // Asks for a clear margin, a height over one and a quarter times the length, so a nearly round
    // body does not pass as upright.
    EXPECT_GT (penguinHeight, 1.25f * penguinLength);
    EXPECT_LT (robinHeight, robinLength);
    EXPECT_EQ (penguin.triangles[headStart].colour, 0x203038u);
}

// The same ellipsoid is followed through both poses: the head's centre goes from 0.81 high and
// 0.70 ahead to 0.2 high and 1.52 ahead. The offset holds in both because the pose does not change
// the triangle count.
TEST (BodyBuilder, aWaderHoldsItsHeadHighWhenSilentAndStretchesItForwardWhenSinging)
{
    expectNear (ellipsoidCentre (built ("Phoenicopterus ruber"), headStart), { 0.7027f, 0.8061f, 0.0f });
    expectNear (ellipsoidCentre (built ("Phoenicopterus ruber", activePose (1.0f, 0.0f, 0.0f)), headStart),
                { 1.5195f, 0.2f, 0.0f });
}

TEST (BodyBuilder, onlyTheBlackFacedIbisHasANeckRuffAndADarkerHead)
{
    const auto& dark = profileNamed ("Theristicus melanopis");
    const Mesh ruffed = built (dark.scientific);
    const Mesh plain = built ("Eudocimus ruber");
    // Both ibises have the same parts otherwise, so one ellipsoid is the whole difference, 2210
    // against 2042.
    EXPECT_EQ (ruffed.triangles.size(), plain.triangles.size() + 168);
    EXPECT_EQ (ruffed.triangles[ruffStart].colour, dark.under);
    // The ruff has moved this bird's head 168 further on; plain headStart would land inside the
    // neck or ruff.
    EXPECT_EQ (ruffed.triangles[headStart + 168].colour, 0x8b7b5cu);
    EXPECT_EQ (plain.triangles[headStart].colour, 0xef8065u);
}

TEST (BodyBuilder, onlyTheEagleOwlHasEarTufts)
{
    const auto& eagleOwl = profileNamed ("Bubo bubo");
    const auto& spotted = profileNamed ("Strix occidentalis");
    // The body above its four lower bands, the neck and the head are in the upper colour; the four
    // tufts add 80 more.
    constexpr std::size_t upperBody = 168u - 4u * 24u;
    // The parts add up to 72 + 60 + 168 = 300 for the spotted owl and 380 with the tufts. The
    // totals are exact, so recolouring any other part to the upper colour would fail here too.
    EXPECT_EQ (countColour (built ("Bubo bubo"), eagleOwl.upper), upperBody + 60u + 168u + 80u);
    EXPECT_EQ (countColour (built ("Strix occidentalis"), spotted.upper), upperBody + 60u + 168u);
}

TEST (BodyBuilder, theLapwingHasAThinSweptCrestAndBothPloversABreastBand)
{
    // Nothing between the eyes and the crest for a plover: no face patch, knob or fan crest.
    std::size_t const crestStart = headStart + 168 + 100 + 1088;
    const Mesh lapwing = built ("Vanellus chilensis");
    const Mesh killdeer = built ("Charadrius vociferus");
    // Each side adds what the other bird has more of: the lapwing's 60 crest triangles against the
    // killdeer's extra band of 168. 2258 + 168 and 2366 + 60 both make 2426.
    EXPECT_EQ (lapwing.triangles.size() + 168, killdeer.triangles.size() + 60); // the killdeer's second band

    const Vec a = sceneTests::loftRingPoint (lapwing, crestStart, 0, 0);
    const Vec b = sceneTests::loftRingPoint (lapwing, crestStart, 0, 5);
    // Points 0 and 5 face each other on a ring of ten, so their distance is the crest's full width
    // at its root, 0.034.
    EXPECT_NEAR (birds3d::length (a - b), 2.0f * 0.017f, 1e-5f);
    EXPECT_EQ (lapwing.triangles[crestStart].colour, 0x203038u);

    for (const auto* mesh : { &lapwing, &killdeer })
    {
        const auto& profile = profileNamed (mesh == &lapwing ? "Vanellus chilensis" : "Charadrius vociferus");
        // The lapwing's crest comes before its band, which therefore starts at 1812; the killdeer
        // has no crest and starts its first band at 1752.
        std::size_t const bandStart = crestStart + (mesh == &lapwing ? 60 : 0);
        EXPECT_EQ (mesh->triangles[bandStart].colour, 0x203038u);
        const Vec belly { 0.18f * profile.body, -0.23f * 0.27f, 0.0f };
        // The band sits at a fixed offset from the belly's centre, whose x follows the body length
        // of the row while its y is -0.0621 for both birds.
        expectNear (ellipsoidCentre (*mesh, bandStart), belly + Vec { 0.2f, 0.065f, 0.0f });
    }
}

TEST (BodyBuilder, onlyTheBaldEagleAndTheOspreyHaveWhiteHeads)
{
    for (const auto& row : birds3d::profiles)
    {
        Mesh mesh;
        birds3d::build (mesh, row, Pose {});
        // The ruffed ibis is the one row whose head is shifted. Without the extra 168 its neck
        // colour would be tested in place of its head.
        std::size_t const head = headStart + (std::string (row.scientific) == "Theristicus melanopis" ? 168 : 0);
        const bool white = mesh.triangles[head].colour == 0xf5e9c7u;
        const std::string name = row.scientific;
        // Compares the colour test with the name test for every row, so a white head missing from
        // one of the two birds fails just as one on a third bird does.
        EXPECT_EQ (white, name == "Haliaeetus leucocephalus" || name == "Pandion haliaetus") << row.scientific;
    }
}

// The kingfisher and the cockatoo have one more 168-triangle part between eyes and crest, so their
// crests start at 1920 and not 1752. The colour is read at the first and the twentieth triangle,
// which for the swept crests are the two ends of the first stroke.
TEST (BodyBuilder, crestsGoToTheJayKingfisherCockatooAndPeafowl)
{
    // Swept crests are three near-black strokes right after the eyes (and face patch).
    struct Case
    {
        const char* species;
        std::size_t crestStart;
        unsigned colour;
    };
    std::size_t const afterEyes = headStart + 168 + 100 + 1088;
    const Case cases[] = { { "Cyanocitta stelleri", afterEyes, 0x203038u },
                           { "Megaceryle alcyon", afterEyes + 168, 0x203038u },
                           { "Cacatua galerita", afterEyes + 168, 0xddbd51u },
                           { "Pavo cristatus", afterEyes, 0x475955u } };
    for (const Case& c : cases)
    {
        const Mesh mesh = built (c.species);
        EXPECT_EQ (mesh.triangles[c.crestStart].colour, c.colour) << c.species;
        EXPECT_EQ (mesh.triangles[c.crestStart + 19].colour, c.colour) << c.species;
    }
}

TEST (BodyBuilder, planValuesWithoutSpeciesDrawTheDefaultSongbird)
{
    const birds3d::Profile robin = profileNamed ("Turdus migratorius");
    for (const Pose& pose : { Pose {}, activePose (1.0f, 0.5f, 1.0f) })
    {
        Mesh thrush;
        birds3d::build (thrush, robin, pose);
        // None of these numbers belongs to a species, and -1 lies below the range altogether; each
        // must fall through to the songbird shape.
        for (int plan : { 5, 9, 18, 39, -1 })
        {
            // A copy of the robin's row with only the plan changed, so its sizes and colours stay
            // the same and any difference comes from the plan.
            birds3d::Profile profile = robin;
            profile.plan = plan;
            Mesh mesh;
            birds3d::build (mesh, profile, pose);
            // Stops before the loop, which indexes both meshes with the length of this one.
            ASSERT_EQ (mesh.triangles.size(), 2030u) << plan;
            for (std::size_t i = 0; i < mesh.triangles.size(); ++i)
                ASSERT_EQ (mesh.triangles[i].colour, thrush.triangles[i].colour) << plan << " triangle " << i;
            // Colours are compared for each triangle but position only here, at the last corner
            // added.
            expectNear (mesh.triangles.back().c, thrush.triangles.back().c);
        }
    }
}
