/*
 * Builds bills, tails, legs and wings one at a time into an empty mesh and checks where their
 * corners land and which colours they carry. Points are found by triangle index, so the tests
 * depend on the order in which each builder appends its pieces. A lofted piece has rings of ten
 * points and spends 20 triangles on each step from one ring to the next; ring numbers count from
 * the piece's own first triangle. Adding, dropping or reordering a piece therefore shifts the
 * indices used here even when the shape looks the same.
 */
#include "SceneTestSupport.h"

#include <cmath>

using birds3d::Mesh;
using birds3d::Pose;
using birds3d::Vec;
using sceneTests::activePose;
using sceneTests::expectNear;
using sceneTests::loftRingCentre;
using sceneTests::profileNamed;

namespace
{

constexpr float pi = 3.14159265358979f;
// Root of the bill in every bill test. It lies off the origin in x and y, so a bill built around
// the origin instead would miss the expected points.
const Vec anchor { 0.5f, 0.3f, 0.0f };

// Bill triangles: upper mandible 0..39, upper tip 40..59, lower mandible 60..99.
Mesh billOf (const birds3d::Profile& profile, const Pose& pose)
{
    Mesh mesh;
    birds3d::bill (mesh, profile, anchor, pose);
    return mesh;
}

} // namespace

// The 100 triangles are 40 for the upper mandible, 20 for its tip and 40 for the lower mandible.
// The upper tip ends 0.45 ahead of the anchor, and the lower one stops at 0.94 of that, which is
// the 0.423 expected below.
TEST (Bill, theHummingbirdsBillIsAStraightNeedle)
{
    const Mesh mesh = billOf (profileNamed ("Selasphorus platycercus"), Pose {});
    ASSERT_EQ (mesh.triangles.size(), 100u);
    expectNear (loftRingCentre (mesh, 40, 1), anchor + Vec { 0.45f, 0.0f, 0.0f });
    // Shut: the lower tip lies inside the upper bill, halfway up its underside where it ends.
    const float along = (0.94f - 0.77f) / (1.0f - 0.77f);
    // Follows the upper bill's taper between 0.77 and 1.0 of its length. At 0.94, along is 0.739,
    // so the factor falls from 0.3 to 0.0967 and the half height is 0.0967 * 0.028 = 0.0027; the
    // lower tip then sits half of that, 0.00135, under the anchor.
    const float upperHalf = (0.3f + along * (0.025f - 0.3f)) * 0.028f;
    expectNear (loftRingCentre (mesh, 60, 2), { anchor.x + 0.423f, anchor.y - 0.5f * upperHalf, anchor.z });
}

// The middle ring of the lower mandible hangs 0.59 of the base height under the anchor, plus the
// gape. For the robin that is 0.3 - 0.04425 = 0.25575 when shut, flying or not, and 0.20575 at
// full voice. Half the voice gives half the gape, and the ibis opens by only 0.021 at full voice.
TEST (Bill, theGapeOpensWithTheVoiceNotWithFlight)
{
    struct Case
    {
        const char* species;
        float baseHeight;
        float flight;
        float voice;
        float gape;
    };
    const Case cases[] = { { "Turdus migratorius", 0.075f, 0.0f, 0.0f, 0.0f },
                           { "Turdus migratorius", 0.075f, 1.0f, 0.0f, 0.0f },
                           { "Turdus migratorius", 0.075f, 1.0f, 1.0f, 0.05f },
                           { "Turdus migratorius", 0.075f, 0.0f, 0.5f, 0.025f },
                           { "Eudocimus ruber", 0.063f, 1.0f, 1.0f, 0.021f } };
    for (const Case& c : cases)
    {
        Pose pose = activePose (c.flight, 0.0f, 0.0f);
        // Set after activePose, so the row alone decides the voice whatever the helper puts there.
        pose.voice = c.voice;
        const Mesh mesh = billOf (profileNamed (c.species), pose);
        EXPECT_NEAR (loftRingCentre (mesh, 60, 1).y, anchor.y - 0.59f * c.baseHeight - c.gape, 1e-5f)
            << c.species << " flying " << c.flight << ", voice " << c.voice;
    }
}

TEST (Bill, hookedParrotBillsNeverOpen)
{
    for (const char* species : { "Ara ararauna", "Cacatua galerita" })
    {
        const Mesh silent = billOf (profileNamed (species), Pose {});
        const Mesh singing = billOf (profileNamed (species), activePose (1.0f, 0.7f, 1.0f));
        ASSERT_EQ (silent.triangles.size(), singing.triangles.size());
        // The tolerance is zero: the third corner of each triangle must not move at all between
        // the two poses.
        for (std::size_t i = 0; i < silent.triangles.size(); ++i)
            expectNear (silent.triangles[i].c, singing.triangles[i].c, 0.0f);
    }
}

// The 120 triangles split into parts of 60, 40 and 20, starting at 0, 60 and 100, which gives them
// four, three and two rings. The last ring's centre is 0.344 ahead of the anchor and 0.2 below it.
TEST (Bill, theFlamingoBillIsOneTaperingPieceEndingBlackWithNoLowerMandible)
{
    const Mesh mesh = billOf (profileNamed ("Phoenicopterus ruber"), activePose (1.0f, 0.0f, 0.0f));
    ASSERT_EQ (mesh.triangles.size(), 120u);
    EXPECT_EQ (mesh.triangles[0].colour, 0xefbcadu);
    EXPECT_EQ (mesh.triangles[60].colour, birds3d::mixColour (0xefbcad, birds3d::cream, 0.35f));
    EXPECT_EQ (mesh.triangles[100].colour, 0x203038u);
    expectNear (loftRingCentre (mesh, 100, 1), anchor + Vec { 0.86f * 0.4f, -0.2f, 0.0f });
    // Joined: each part starts on the ring the one before ends on, and no ring is wider than the last.
    for (std::size_t k = 0; k < 10; ++k)
    {
        // Ring 3 closes the 60-triangle part and ring 2 the 40-triangle part. All ten points are
        // compared, since equal centres alone would let a step in width or a twist between the
        // parts go unnoticed.
        expectNear (sceneTests::loftRingPoint (mesh, 60, 0, k), sceneTests::loftRingPoint (mesh, 0, 3, k), 1e-5f);
        expectNear (sceneTests::loftRingPoint (mesh, 100, 0, k), sceneTests::loftRingPoint (mesh, 60, 2, k), 1e-5f);
    }
    float previous = 1.0f;
    // Only the first entry spells out its type, because the compiler cannot deduce one from the
    // bare braces after it. Ring 0 of the second and third parts is left out: the loop above has
    // already matched it to the ring before.
    for (const auto& [first, ring] : { std::pair<std::size_t, std::size_t> { 0, 0 },
                                       { 0, 1 },
                                       { 0, 2 },
                                       { 0, 3 },
                                       { 60, 1 },
                                       { 60, 2 },
                                       { 100, 1 } })
    {
        // The size of a ring is taken as the distance from its centre to its point 0, so the same
        // corner is compared all along the bill.
        const float size = birds3d::length (sceneTests::loftRingPoint (mesh, first, ring, 0)
                                            - loftRingCentre (mesh, first, ring));
        EXPECT_LE (size, previous + 1e-5f) << "ring " << ring << " of the part at " << first;
        previous = size;
    }
}

TEST (Bill, curvedBillsHaveDarkerTipsAndStraightBillsDoNot)
{
    const Mesh ibis = billOf (profileNamed ("Eudocimus ruber"), Pose {});
    // Triangle 40 is the first of the upper tip and triangle 0 the first of the upper mandible;
    // comparing the two shows whether the tip has a colour of its own.
    EXPECT_EQ (ibis.triangles[40].colour, birds3d::mixColour (0x5c5351, 0x203038, 0.78f));
    const Mesh robin = billOf (profileNamed ("Turdus migratorius"), Pose {});
    EXPECT_EQ (robin.triangles[40].colour, robin.triangles[0].colour);
    EXPECT_EQ (robin.triangles[0].colour, 0x646051u);
}

TEST (Tail, sevenFeathersOfFourTrianglesAndThePeacocksEyeSpots)
{
    Mesh plain;
    birds3d::tail (plain, profileNamed ("Turdus migratorius"), 0.02f, 0.0f);
    EXPECT_EQ (plain.triangles.size(), 28u);
    Mesh peacock;
    birds3d::tail (peacock, profileNamed ("Pavo cristatus"), 0.02f, 0.0f);
    // Each of the seven feathers gains two pieces of 168 triangles, so the total is 7 * 340 = 2380
    // against the plain tail's 28.
    EXPECT_EQ (peacock.triangles.size(), 7u * (4u + 2u * 168u));
}

TEST (Tail, theSwallowsTailIsForkedAndOthersAreRounded)
{
    struct Case
    {
        const char* species;
        float middle; // length of feather j = 0, in tail lengths
        float outer;  // length of feathers j = +-3
    };
    for (const Case& c : { Case { "Hirundo rustica", 0.47f, 1.0f }, Case { "Turdus migratorius", 0.97f, 0.84f } })
    {
        const auto& profile = profileNamed (c.species);
        Mesh mesh;
        birds3d::tail (mesh, profile, 0.02f, 0.0f);
        const float rootX = -0.64f * profile.body;
        // The tip is corner b of a feather's second triangle, so the middle feather is read from
        // triangle 4 * 3 + 1 = 13. The tail runs towards negative x, and subtracting in this order
        // makes the length positive.
        auto lengthOf = [&] (int feather) { return rootX - mesh.triangles[4u * feather + 1u].b.x; };
        EXPECT_NEAR (lengthOf (3), c.middle * profile.tailLength, 1e-5f) << c.species;
        EXPECT_NEAR (lengthOf (0), c.outer * profile.tailLength, 1e-5f) << c.species;
        EXPECT_NEAR (lengthOf (6), c.outer * profile.tailLength, 1e-5f) << c.species;
    }
}

namespace
{

// Legs: per side a thigh (20 triangles), a shank (20) ending in the foot ring, and the toes.
Vec footOf (const Mesh& mesh, std::size_t side, std::size_t perSide)
{
    // Skips the 20 thigh triangles and takes the end ring of the shank. With 100 triangles a side,
    // the second foot is found from triangle 120.
    return loftRingCentre (mesh, side * perSide + 20, 1);
}

} // namespace

// Side 0 is the left leg, at negative z, and side 1 must mirror it. The hip lies at -0.57 * 0.26 =
// -0.1482; the silent foot stands 0.018 further out. When singing, the robin's foot is drawn up
// and back, while the flamingo's trails to x = -1.5.
TEST (Legs, feetStandOnTheReachWhenSilentAndTuckOrTrailWhenSinging)
{
    struct Case
    {
        const char* species;
        float activity;
        Vec left;
    };
    const float robinHip = -0.57f * 0.26f;
    const float flamingoHip = -0.57f * 0.26f;
    const Case cases[] = { { "Turdus migratorius", 0.0f, { -0.085f, -0.39f, robinHip - 0.018f } },
                           { "Turdus migratorius", 1.0f, { -0.34f, -0.25f, robinHip } },
                           { "Phoenicopterus ruber", 0.0f, { -0.085f, -0.85f, flamingoHip - 0.018f } },
                           { "Phoenicopterus ruber", 1.0f, { -1.5f, -0.23f, flamingoHip - 0.025f } } };
    for (const Case& c : cases)
    {
        Mesh mesh;
        birds3d::makeLegs (mesh, profileNamed (c.species), activePose (c.activity, 0.0f, 0.0f), 0.26f);
        ASSERT_EQ (mesh.triangles.size(), 200u);
        expectNear (footOf (mesh, 0, 100), c.left);
        const Vec right = footOf (mesh, 1, 100);
        expectNear (right, { c.left.x, c.left.y, -c.left.z });
    }
}

// The toes turn round at an activity of 1 / 1.9, about 0.526, so 0.5 and 0.6 lie on either side of
// the change. Triangles 40 to 59 are the first toe, which puts the middle one at 60.
TEST (Legs, longToesPointBackwardsOnceTheLegsTrail)
{
    for (float activity : { 0.5f, 0.6f })
    {
        Mesh mesh;
        birds3d::makeLegs (mesh, profileNamed ("Actitis macularius"), activePose (activity, 0.0f, 0.0f), 0.26f);
        const float footX = footOf (mesh, 0, 100).x;
        const float middleToeTipX = loftRingCentre (mesh, 60, 1).x;
        if (activity > 1.0f / 1.9f)
            EXPECT_LT (middleToeTipX, footX);
        else
            EXPECT_GT (middleToeTipX, footX);
    }
}

TEST (Legs, thePenguinWalksOnWebbedFeet)
{
    Mesh mesh;
    birds3d::makeLegs (mesh, profileNamed ("Spheniscus magellanicus"), Pose {}, 0.34f);
    // Each of the three toes has one web triangle after its 20, so a side takes 40 + 63 = 103
    // triangles. That is why footOf gets 103 here and not 100.
    ASSERT_EQ (mesh.triangles.size(), 2u * (20u + 20u + 3u * 21u));
    const Vec foot = footOf (mesh, 0, 103);
    expectNear (foot, { 0.02f, -0.64f, -0.57f * 0.34f - 0.045f });
    // The first toe starts on a ring of radius 0.045 around the foot and is followed by its web.
    const Vec toeRoot = sceneTests::loftRingPoint (mesh, 40, 0, 0);
    EXPECT_NEAR (birds3d::length (toeRoot - foot), 0.045f, 1e-5f);
    // Triangle 60 is the first web, right after the toe in 40 to 59. It spans from the foot's
    // centre to a point 0.17 straight ahead.
    expectNear (mesh.triangles[60].a, foot);
    expectNear (mesh.triangles[60].c, foot + Vec { 0.17f, 0.0f, 0.0f });
}

TEST (Legs, theRheaLiftsOnlyTheFootOfItsOwnHalfStep)
{
    Pose pose = activePose (1.0f, 0.0f, 0.0f); // cos(phase) = 1: the right foot's half of the cycle
    Mesh mesh;
    birds3d::makeLegs (mesh, profileNamed ("Rhea americana"), pose, 0.37f);
    // The left foot stays on the ground at -1.12 while the right one rises by 0.18 to -0.94.
    EXPECT_NEAR (footOf (mesh, 0, 100).y, -1.12f, 1e-5f);
    EXPECT_NEAR (footOf (mesh, 1, 100).y, -1.12f + 0.18f, 1e-5f);
}

namespace
{

// Per wing: coverts 0..6 (P0 is the first corner), then three triangles per flight feather.
Mesh wingsOf (const char* species, const Pose& pose, float halfWidth = 0.26f)
{
    Mesh mesh;
    birds3d::wings (mesh, profileNamed (species), pose, halfWidth);
    return mesh;
}

// A feather's tip is corner c of the first of its three triangles. wingStart is 0 for the left
// wing and half the mesh for the right one, for example 25 with six feathers, so the right wing's
// first tip is in triangle 32.
Vec featherTip (const Mesh& mesh, std::size_t wingStart, std::size_t feather)
{
    return mesh.triangles[wingStart + 7 + 3 * feather].c;
}

} // namespace

// The two species must share one shoulder point although the expected value uses no wing length: z
// is 0.035 + 0.88 * 0.26 = 0.2638 on either side. The first half of the mesh is the left wing, at
// negative z, and the second half must repeat it in the same order with z negated.
TEST (Wings, aSilentWingLiesFoldedAlongTheFlankWhateverItsLength)
{
    const float w = 0.26f;
    for (const char* species : { "Turdus migratorius", "Haliaeetus leucocephalus" })
    {
        const Mesh mesh = wingsOf (species, Pose {}, w);
        ASSERT_EQ (mesh.triangles.size() % 2, 0u);
        std::size_t const right = mesh.triangles.size() / 2;
        expectNear (mesh.triangles[0].a, { 0.135f, 0.0957f, -(0.035f + 0.88f * w) });
        expectNear (mesh.triangles[right].a, { 0.135f, 0.0957f, 0.035f + 0.88f * w });
        for (std::size_t i = 0; i < right; ++i)
        {
            const Vec l = mesh.triangles[i].b;
            expectNear (mesh.triangles[right + i].b, { l.x, l.y, -l.z });
        }
    }
}

TEST (Wings, aFlatSpreadWingReachesItsLengthOnTheShoulderAngle)
{
    const auto& profile = profileNamed ("Turdus migratorius");
    const float w = 0.26f;
    const Mesh mesh = wingsOf (profile.scientific, activePose (1.0f, 0.0f, pi / 2.0f), w);
    // The reach is the shoulder's offset, 0.66 * 0.26 = 0.1716, plus the wing length shortened by
    // the cosine of the 0.13 shoulder angle.
    EXPECT_NEAR (featherTip (mesh, 25, 0).z, 0.66f * w + profile.wingLength * std::cos (0.13f), 1e-5f);
    EXPECT_NEAR (featherTip (mesh, 0, 0).z, -(0.66f * w + profile.wingLength * std::cos (0.13f)), 1e-5f);
}

// Both poses share activity and phase, so the rise of more than 0.3 at the tip can come only from
// the second argument, 0 against 0.8.
TEST (Wings, aStrongerBeatRaisesTheSpreadWing)
{
    const Mesh low = wingsOf ("Turdus migratorius", activePose (1.0f, 0.0f, 1.0f));
    const Mesh high = wingsOf ("Turdus migratorius", activePose (1.0f, 0.8f, 1.0f));
    EXPECT_GT (featherTip (high, 0, 0).y, featherTip (low, 0, 0).y + 0.3f);
}

TEST (Wings, onlyTheHummingbirdsStrokeSweepsTheTipForwardAndBack)
{
    // The sweep of the beat itself, as any bird of the same shape has it; the hummingbird's hovering
    // stroke comes on top, from just ahead of the root to well behind it.
    auto sweep = [] (const birds3d::Profile& profile) {
        Mesh forward, back;
        birds3d::wings (forward, profile, activePose (1.0f, 0.0f, pi), 0.26f);
        birds3d::wings (back, profile, activePose (1.0f, 0.0f, 0.0f), 0.26f);
        return featherTip (forward, 0, 0).x - featherTip (back, 0, 0).x;
    };
    const auto& hummingbird = profileNamed ("Selasphorus platycercus");
    birds3d::Profile sameShape = hummingbird;
    sameShape.plan = birds3d::Thrush;
    // Subtracting the sweep of a copy that differs only in its plan cancels the ordinary beat.
    // What remains is the hovering stroke between phases 0 and pi, 2 * 0.53 * 0.55 = 0.583.
    EXPECT_NEAR (sweep (hummingbird) - sweep (sameShape), 2.0f * 0.53f * 0.55f, 1e-4f);

    const auto& robin = profileNamed ("Turdus migratorius");
    birds3d::Profile robinAsSwallow = robin;
    robinAsSwallow.plan = birds3d::Swallow; // another plan without the stroke: the same sweep
    EXPECT_NEAR (sweep (robin), sweep (robinAsSwallow), 1e-6f);
}

// A wing is 7 coverts plus 3 triangles per flight feather: six feathers give 2 * (7 + 18) = 50 and
// eight give 2 * (7 + 24) = 62.
TEST (Wings, broadWingsHaveEightFlightFeathersAndOthersSix)
{
    struct Case
    {
        const char* species;
        std::size_t triangles;
    };
    for (const Case& c :
         { Case { "Corvus corax", 62u }, Case { "Antigone canadensis", 62u }, Case { "Eudocimus ruber", 62u },
           Case { "Pandion haliaetus", 62u }, Case { "Hirundo rustica", 50u }, Case { "Turdus migratorius", 50u } })
        EXPECT_EQ (wingsOf (c.species, Pose {}).triangles.size(), c.triangles) << c.species;
}

TEST (Wings, flamingosAndIbisesHaveBlackFlightFeathers)
{
    const auto& ibis = profileNamed ("Eudocimus ruber");
    const Mesh mesh = wingsOf (ibis.scientific, Pose {});
    const unsigned coverts = birds3d::mixColour (ibis.upper, 0x263446, 0.32f);
    const unsigned dark = birds3d::mixColour (ibis.upper, 0x203038, 0.7f);
    // Each mix feeds the next, so the order matters. The expected colours start from the ibis's
    // own row and follow a change of its upper colour, but the shares 0.32, 0.7, 0.27 and 0.72
    // must match the wing builder's.
    const unsigned outer = birds3d::mixColour (birds3d::mixColour (coverts, dark, 0.27f), 0x203038, 0.72f);
    EXPECT_EQ (mesh.triangles[0].colour, coverts);
    EXPECT_EQ (mesh.triangles[7].colour, outer);
}
