/*
 * Turns a species profile and a pose into the triangles of a bird. build() empties the mesh, then
 * fixes the body's and the head's proportions, and the parts drawn after them take their places
 * from those two results. Perched owls and silent waders are blended towards their active stance
 * by pose.activity, so one set of formulas covers rest, song and what lies between. The parts
 * overlap instead of being joined: ends are buried inside their neighbours, and small details are
 * pushed outward just far enough to show. headBack() works the head out again from the same
 * formulas, so callers elsewhere agree with what is drawn.
 */
#include "scene/BirdGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace birds3d
{

namespace
{

constexpr int underBands = 4;      // of the body's seven latitude bands, from below
constexpr float browLift = 0.008f; // the brow stands half its thickness off the head
// The body's pitch on a fully resting owl; bodyFor() levels it to 0.1 as activity reaches 1.
constexpr float owlPitch = 0.55f;
// Where an owl looks: towards the camera's side of the bird (the view is turned 0.46 rad about the
// vertical, so the bird is seen mostly from its +z side and a little from the front).
constexpr float owlGazeX = 0.44f;
// Together with owlGazeX this makes a unit vector (0.44² + 0.898² is about 1). owlFace() uses the
// pair as axes, so changing one alone would stretch and skew the face.
constexpr float owlGazeZ = 0.898f;
constexpr unsigned owlBill = 0x4f4640;
constexpr float displayFanLift = 0.75f;

// Semi-axes of the body ellipsoid and its tilt, in the order the braced returns of bodyFor() fill
// them.
struct BodyShape
{
    float x;
    float height;
    float halfWidth;
    float pitch;
};

// The first match wins, so the order counts: a species with a facial disc gets the perching body
// even if its plan also counts as round.
BodyShape bodyFor (const Profile& profile, const Pose& pose)
{
    const int plan = profile.plan;
    if (plan == Rhea)
        return { profile.body, 0.39f, 0.37f, 0.04f };
    if (plan == Penguin)
        return { 0.67f, 0.35f, 0.34f, 1.12f }; // upright: the row's length is not used
    // The pitch runs linearly with activity: 0.55 at 0, 0.325 at 0.5 and 0.1 at 1, the last being
    // the level pitch of the ordinary birds below.
    if (has (profile, FacialDisc))
        return { profile.body, 0.34f, 0.31f, owlPitch + (0.1f - owlPitch) * pose.activity }; // upright, perched
    if (isRoundPlan (plan))
        return { profile.body, 0.34f, 0.31f, 0.1f };
    if (plan == Hummingbird)
        return { profile.body, 0.27f, 0.26f, 0.48f };
    if (plan == Swallow)
        return { profile.body, 0.22f, 0.21f, 0.1f };
    return { profile.body, 0.27f, 0.26f, 0.1f };
}

// How far a wader's neck reaches forward.
float neckReach (int plan)
{
    // headFor() asks for this on behalf of all plans, but uses the answer only for waders, so the
    // default matters just for waders not named here.
    switch (plan)
    {
    case Flamingo:
        return 1.11f;
    case Ibis:
        return 0.74f;
    case Anhinga:
        return 0.94f;
    case Crane:
        return 1.05f;
    case Swan:
        return 1.2f;
    default:
        return 0.69f;
    }
}

// Centre and radius of the head in model space; z is left out because the head sits on the bird's
// plane of symmetry.
struct Head
{
    float x;
    float y;
    float radius;
};

// Works by successive overrides: later tests replace or shift what earlier ones set, so their
// order is part of the result. The position reached before the last two blocks is the active one;
// those blocks then draw it back towards a resting place.
Head headFor (const Profile& profile, const Pose& pose)
{
    const int plan = profile.plan;
    const bool wader = isWaderPlan (plan);
    const float reach = neckReach (plan);

    Head h { 0.85f * profile.body, 0.22f, 0.207f };
    if (isRoundPlan (plan))
        h.radius = 0.232f;
    if (plan == Owl)
        h.radius = 0.305f;
    if (isBigHeadPlan (plan))
        h.radius = 0.252f;
    if (plan == Hummingbird)
        h = { 0.25f, 0.29f, 0.16f };
    if (plan == Rhea)
        h = { 0.64f + 0.055f * pose.stride, 1.1f + 0.023f * pose.flap, 0.175f };
    if (plan == Penguin)
        h = { 0.22f, 0.59f, 0.232f };
    if (wader)
        h = { reach + 0.63f * profile.body, 0.2f + (plan == Ibis ? 0.035f : 0.01f) * pose.flap,
              plan == Ibis ? 0.153f : 0.173f };
    if (plan == Turkey || plan == Peafowl)
        h = { 0.69f, 0.51f, 0.16f };
    // Shifts the position found so far instead of setting a new one, so it has to follow the
    // plan's own placement.
    if (has (profile, NeckRuff))
        h = { h.x - 0.14f, h.y + 0.15f, 0.17f };
    if (plan == Cockatoo)
        h = { h.x, h.y + 0.06f, 0.27f };
    // Changes the radius only, and comes late enough to replace the plan's radius, even an owl's
    // 0.305.
    if (has (profile, LargeHead))
        h.radius = 0.29f;
    if (has (profile, FacialDisc))
    {
        // Perched, the head sits on top of the upright body; in flight it leads as any bird's.
        const float rest = 1.0f - pose.activity;
        // With a body of 0.5 and no other shift, the resting head is at (0.25, 0.51) and the
        // active one at (0.425, 0.22).
        h.x += rest * (0.5f * profile.body - h.x);
        h.y += rest * (0.2f + 0.62f * profile.body - h.y);
    }
    if (wader)
    {
        // A silent wader holds its head high over the body; singing, it stretches the neck forward.
        const float restX = 0.62f * profile.body + 0.27f * reach;
        const float restY = 0.24f + 0.51f * reach;
        // A crane with a body of 0.5 and no flap has its head at about (0.59, 0.78) when silent
        // and at (1.365, 0.2) in full song; activity slides it along the straight line between
        // them.
        h.x = restX + pose.activity * (h.x - restX);
        h.y = restY + pose.activity * (h.y - restY);
    }
    return h;
}

} // namespace

// Solves the ellipsoid's equation for z. Outside the head's outline the root's argument would be
// negative, so it is clamped and the depth becomes 0 instead of NaN. With radius 0.2, a point
// 0.126 ahead of the centre gives 0.91 * 0.2 * 0.8 = 0.1456. The radius must not be zero, and
// centre.z is ignored: the depth counts from the head's middle plane.
float headSurfaceDepth (Vec centre, float radius, float x, float y)
{
    const float dx = (x - centre.x) / (1.05f * radius);
    const float dy = (y - centre.y) / radius;
    return 0.91f * radius * std::sqrt (std::max (0.0f, 1.0f - dx * dx - dy * dy));
}

// The 1.05 is the head's x semi-axis in build(); the two must change together. The pose is needed
// because owls, waders and the rhea move their heads with it.
float headBack (const Profile& profile, const Pose& pose)
{
    const Head head = headFor (profile, pose);
    return head.x - 1.05f * head.radius;
}

namespace
{

// Takes no notice of profile.head, so a species' special head colour ends where the head meets the
// neck.
unsigned neckColour (const Profile& profile)
{
    const int plan = profile.plan;
    if (plan == Rhea || plan == Flamingo || plan == Ibis)
        return profile.under;
    if (plan == Goose)
        return nearBlack;
    return profile.upper;
}

// The last matching rule wins, which puts WhiteHead above all others. A profile.head of 0 means no
// colour of its own, so pure black cannot be asked for that way.
unsigned headColour (const Profile& profile)
{
    const int plan = profile.plan;
    unsigned colour = profile.upper;
    if (plan == Penguin || plan == Goose)
        colour = nearBlack;
    if (plan == Turkey)
        colour = 0xa87c73;
    if (plan == Ibis)
        colour = profile.under;
    if (profile.head != 0)
        colour = profile.head;
    if (has (profile, NeckRuff))
        colour = mixColour (profile.under, nearBlack, 0.4f);
    if (has (profile, WhiteHead))
        colour = cream;
    return colour;
}

// Lofts a tube through four rings: the base in the body, a middle, one just behind the head and
// one at its centre. The last is smaller than the head, so the neck's open end stays hidden inside
// it.
void neck (Mesh& mesh, const Profile& profile, const Pose& pose, const Head& head)
{
    const int plan = profile.plan;
    const bool wader = isWaderPlan (plan);
    const bool thin = wader || plan == Rhea;
    const unsigned colour = neckColour (profile);
    const float base = 0.42f * profile.body;

    // The middle starts 47% of the way along the line from base to head; the shifts below bend the
    // neck away from that line.
    Vec middle { base + 0.47f * (head.x - base), 0.07f + 0.47f * (head.y - 0.07f), 0.0f };
    if (wader)
    {
        // Fades out with song: a silent wader's neck is drawn back by 0.14 into a curve, while a
        // stretched one keeps only the small rise below.
        middle.x -= 0.14f * (1.0f - pose.activity);
        middle.y += 0.072f;
    }
    if (plan == Rhea)
        middle.y += 0.05f;
    if (has (profile, NeckRuff))
    {
        // Raised before both the ruff and the loft use it, so that the neck still runs through the
        // ruff's centre.
        middle.y += 0.095f;
        mesh.ellipsoid (middle, { 0.3f, 0.137f, 0.13f }, colour, 0.26f); // the neck ruff
    }

    mesh.loft<4> ({ Ring { { base, 0.07f, 0.0f }, 0.19f, 0.185f },
                    Ring { middle, thin ? 0.102f : 0.18f, thin ? 0.103f : 0.165f },
                    Ring { { head.x - 0.095f, head.y - 0.03f, 0.0f }, 0.63f * head.radius, 0.65f * head.radius },
                    Ring { { head.x, head.y, 0.0f }, 0.58f * head.radius, 0.61f * head.radius } },
                  colour);
}

// Gives a distance without a side; the caller multiplies it by -1 or 1 for the left or right of
// the head.
float headSurfaceZ (const Head& head, float x, float y)
{
    return headSurfaceDepth ({ head.x, head.y, 0.0f }, head.radius, x, y);
}

// The stern brow is the songbirds' mark; owls, swans and penguins have faces of their own.
bool hasBrow (int plan)
{
    return plan != Owl && plan != Swan && plan != Penguin;
}

// An owl turns its head to the viewer: a flat, pale facial disc with both eyes in front and a short
// hooked bill between them, facing the camera's side of the bird.
void owlFace (Mesh& mesh, const Profile& profile, const Head& head)
{
    // All but the smallest sizes are multiples of the radius, so the face scales with the head.
    // The three axes are of unit length and at right angles, which makes the offsets along them
    // true distances.
    const float r = head.radius;
    const Vec centre { head.x, head.y, 0.0f };
    const Vec ahead { owlGazeX, 0.0f, owlGazeZ };   // unit, towards the viewer
    const Vec across { owlGazeZ, 0.0f, -owlGazeX }; // across the face, towards the bird's front
    const Vec up { 0.0f, 1.0f, 0.0f };
    const Vec face = centre + ahead * (0.78f * r) + up * (-0.04f * r);
    const unsigned disc = mixColour (profile.under, cream, 0.3f);
    const unsigned rim = mixColour (profile.upper, nearBlack, 0.35f);

    constexpr int rimPoints = 12;
    std::array<Vec, rimPoints> edge;
    for (int i = 0; i < rimPoints; ++i)
    {
        // Steps of 30 degrees: point 0 lies towards the bird's front and point 3 at the top of the
        // disc.
        const float a = 6.2831853f * static_cast<float> (i) / static_cast<float> (rimPoints);
        edge[(std::size_t) i] = face + across * (0.86f * r * std::cos (a)) + up * (0.9f * r * std::sin (a));
    }
    for (int i = 0; i < rimPoints; ++i)
    {
        const Vec& p = edge[(std::size_t) i];
        // The remainder closes the ring: after point 11 comes point 0.
        const Vec& q = edge[(std::size_t) ((i + 1) % rimPoints)];
        mesh.tri (face - ahead * (0.06f * r), p, q, disc); // a shallow dish
        mesh.tri (p - ahead * (0.3f * r), q, p, rim);      // its dark rim, back to the head
        mesh.tri (p - ahead * (0.3f * r), q - ahead * (0.3f * r), q, rim);
    }

    // An eye colour of 0 means none was given, and the iris then merges with the pupil.
    const unsigned iris = profile.eye != 0 ? profile.eye : nearBlack;
    for (float s : { -1.0f, 1.0f })
    {
        const Vec eye = face + across * (s * 0.4f * r) + up * (0.16f * r);
        // Iris, pupil and glint are nested, each reaching further out than the last. At a radius
        // of 0.305 their fronts stand about 0.031, 0.037 and 0.043 ahead of the face's centre;
        // moving one back would hide it in the one before.
        mesh.ellipsoid (eye - ahead * (0.1f * r), { 0.2f * r, 0.2f * r, 0.2f * r }, iris, 0.0f);
        mesh.ellipsoid (eye + ahead * (0.02f * r), { 0.1f * r, 0.1f * r, 0.1f * r }, nearBlack, 0.0f);
        mesh.ellipsoid (eye + ahead * (0.1f * r) + up * (0.04f * r), { 0.012f, 0.012f, 0.012f }, cream, 0.0f);
    }
    mesh.loft<2> ({ Ring { face - up * (0.12f * r), 0.09f * r, 0.07f * r },
                    Ring { face + ahead * (0.22f * r) - up * (0.34f * r), 0.01f, 0.01f } },
                  owlBill);
}

// A facial disc replaces the side eyes altogether. Other birds get a mirrored eye on each side,
// built in thin layers.
void eyes (Mesh& mesh, const Profile& profile, const Head& head)
{
    const float r = head.radius;
    if (has (profile, FacialDisc))
    {
        owlFace (mesh, profile, head);
        return;
    }
    const float ex = head.x + 0.28f * r;
    const float ey = head.y + 0.17f * r;
    for (float s : { -1.0f, 1.0f })
    {
        const float z0 = s * 0.84f * r;
        mesh.ellipsoid ({ ex, ey, z0 }, { 0.4f * r, 0.26f * r, 0.022f }, cream, 0.1f);
        // The side sign on the offset moves each layer outward on both sides. The pale eye ends
        // 0.022 beyond z0, the pupil 0.031 and the glint 0.032, so none is swallowed.
        mesh.ellipsoid ({ ex + 0.012f, ey + 0.003f, z0 + s * 0.016f }, { 0.16f * r, 0.18f * r, 0.015f }, nearBlack,
                        0.0f);
        mesh.ellipsoid ({ ex + 0.018f, ey + 0.013f, z0 + s * 0.028f }, { 0.009f, 0.01f, 0.004f }, cream, 0.0f);
        if (! hasBrow (profile.plan))
            continue;

        // The brow lies on the head, so the far one stays behind it instead of poking over the crown.
        auto onHead = [&] (float x, float y, float lift) {
            // The sign is applied after the lifts are added, so they push away from the head on
            // either side.
            return Vec { x, y, s * (headSurfaceZ (head, x, y) + browLift + lift) };
        };
        mesh.loft<2> ({ Ring { onHead (ex - 0.41f * r, ey + 0.2f * r + 0.016f, 0.0f), 0.016f, 0.016f },
                        Ring { onHead (ex + 0.37f * r, ey + 0.2f * r - 0.008f, 0.0f), 0.009f, 0.009f } },
                      darkSlate);
        // Thinner, a little higher and 0.006 further out than the dark stroke, so it is not buried
        // in it; it also stops short of the front, leaving the dark tip bare.
        mesh.loft<2> ({ Ring { onHead (ex - 0.38f * r, ey + 0.2f * r + 0.023f, 0.006f), 0.008f, 0.008f },
                        Ring { onHead (ex + 0.19f * r, ey + 0.2f * r + 0.003f, 0.006f), 0.004f, 0.004f } },
                      browYellow);
    }
}

// Lofts feathers from a row across the crown to tips that spread sideways and lean back; ear tufts
// lean back less (0.06 against 0.16).
void fanCrest (Mesh& mesh, const Profile& profile, const Head& head)
{
    const int plan = profile.plan;
    const float r = head.radius;
    const float bx = head.x - 0.07f;
    const float by = head.y + 0.77f * r;
    const float height = plan == Cockatoo ? 0.36f : 0.21f;
    const bool tufts = has (profile, EarTufts);
    const float tipX = tufts ? bx - 0.06f : bx - 0.16f;
    const float baseRadius = plan == Peafowl ? 0.013f : 0.043f;
    const unsigned colour = plan == Cockatoo ? 0xddbd51 : plan == Peafowl ? 0x475955 : profile.upper;

    struct Feather
    {
        float zb;
        float rise;
        float dz;
    };
    // Base offset across the head, rise as a share of the crest's height, and extra spread at the
    // tip. The second and fourth lie halfway between the centre and the edge: on a cockatoo the
    // tips rise about 0.30, 0.33, 0.36, 0.33 and 0.30.
    const Feather feathers[] = { { -0.47f * r, 0.83f, -0.095f },
                                 { -0.5f * 0.47f * r, 0.915f, -0.0475f },
                                 { 0.0f, 1.0f, 0.0f },
                                 { 0.5f * 0.47f * r, 0.915f, 0.0475f },
                                 { 0.47f * r, 0.83f, 0.095f } };
    for (std::size_t i = 0; i < 5; ++i)
    {
        if (tufts && i == 2)
            continue; // the owl's four feathers are ear tufts
        const Feather& f = feathers[i];
        const Vec tip { tipX, by + f.rise * height, f.zb + f.dz };
        mesh.loft<2> ({ Ring { { bx, by, f.zb }, baseRadius, baseRadius }, Ring { tip, 0.004f, 0.004f } }, colour);
        if (plan == Peafowl)
            mesh.ellipsoid (tip, { 0.038f, 0.039f, 0.024f }, 0x47818c, 0.0f);
    }
}

// Three spikes swept backwards, the outer two ending 0.044 lower and twice as far apart as at
// their roots. A plover's are thinner, longer and flatter.
void sweptCrest (Mesh& mesh, const Profile& profile, const Head& head)
{
    const bool plover = profile.plan == Plover;
    const float bx = head.x - 0.06f;
    const float by = head.y + 0.66f * head.radius;
    const float rise = plover ? 0.2f : 0.29f;
    const float tipX = plover ? bx - 0.29f : bx - 0.19f;
    const float baseRadius = plover ? 0.017f : 0.067f;
    constexpr float tipRadius = 0.003f;
    const Ring bases[] = { { { bx, by, -0.035f }, baseRadius, baseRadius },
                           { { bx, by, 0.0f }, baseRadius, baseRadius },
                           { { bx, by, 0.035f }, baseRadius, baseRadius } };
    const Ring tips[] = { { { tipX, by + rise - 0.044f, -0.07f }, tipRadius, tipRadius },
                          { { tipX, by + rise, 0.0f }, tipRadius, tipRadius },
                          { { tipX, by + rise - 0.044f, 0.07f }, tipRadius, tipRadius } };
    for (std::size_t i = 0; i < 3; ++i)
        mesh.loft<2> ({ bases[i], tips[i] }, nearBlack);
}

void stubWings (Mesh& mesh, const Profile& profile, const Pose& pose, float halfWidth)
{
    const bool rhea = profile.plan == Rhea;
    const float y0 = rhea ? 0.1f : 0.23f;
    const float x1 = rhea ? -0.355f : -0.135f;
    const float y1 = rhea ? -0.01f : -0.22f;
    const float h1 = rhea ? 0.135f : 0.073f;
    const float x2 = rhea ? -0.505f : -0.205f;
    const float y2 = rhea ? -0.03f : -0.37f;
    const unsigned colour = mixColour (profile.upper, darkSlate, 0.28f);
    for (float s : { -1.0f, 1.0f })
    {
        // Only the outer rings use this, so the root stays fixed on the body while the wing swings
        // out with the stride. For a half-width of 0.37 it runs from about 0.42 at stride 0 to
        // 0.48 at stride 1.
        const float reach = 0.79f * halfWidth + 0.13f + 0.06f * pose.stride;
        mesh.loft<3> ({ Ring { { 0.035f, y0, s * 0.79f * halfWidth }, 0.108f, 0.08f },
                        Ring { { x1, y1, s * reach }, h1, 0.062f },
                        Ring { { x2, y2, s * (reach + 0.021f) }, 0.008f, 0.008f } },
                      colour);
    }
}

// A display fan is tested first and holds its lift whatever the pose; apart from it and the wren,
// the tail moves slightly with the wingbeat.
float tailLift (const Profile& profile, const Pose& pose)
{
    const int plan = profile.plan;
    if (has (profile, DisplayFan))
        return displayFanLift;
    if (plan == Wren)
        return 0.33f; // cocked
    return 0.025f * pose.flap;
}

} // namespace

void build (Mesh& mesh, const Profile& profile, const Pose& pose)
{
    const int plan = profile.plan;
    mesh.triangles.clear();

    const BodyShape body = bodyFor (profile, pose);
    const float w = body.halfWidth;
    // The body's lower bands take the underside colour, so that where the belly breaks through the
    // body's facets it meets its own colour and the two part along one smooth line, not in notches.
    std::array<unsigned, Mesh::bands> bodyBands;
    for (int j = 0; j < Mesh::bands; ++j)
        bodyBands[(std::size_t) j] = j < underBands && plan != Penguin ? profile.under : profile.upper;
    // The last band is the topmost, so this recolours just the crown of the back and must follow
    // the loop that fills the bands.
    if (has (profile, PaleBack))
        bodyBands.back() = cream;
    mesh.ellipsoid ({}, { body.x, body.height, w }, body.pitch, bodyBands);

    // Set low so that only its underside shows. On a level body 0.27 high it spans about -0.294 to
    // 0.170, breaking through below and staying hidden above. The penguin has its own figures
    // because its body does not follow profile.body.
    const Vec belly = plan == Penguin ? Vec { 0.19f, -0.015f, 0.0f }
                                      : Vec { 0.18f * profile.body, -0.23f * body.height, 0.0f };
    const Vec bellyRadii = plan == Penguin ? Vec { 0.8f * body.x, 0.29f, 0.94f * w }
                                           : Vec { 0.74f * profile.body, 0.86f * body.height, 0.9f * w };
    mesh.ellipsoid (belly, bellyRadii, profile.under, body.pitch);

    const Head head = headFor (profile, pose);
    const float r = head.radius;
    neck (mesh, profile, pose, head);
    std::array<unsigned, Mesh::bands> headBands;
    headBands.fill (headColour (profile));
    // Counts down from the top: with seven bands a cap colours bands 5 and 6, a deep one 4 to 6. A
    // cap of 0 means none.
    if (profile.cap != 0)
        for (int j = Mesh::bands - (has (profile, DeepCap) ? 3 : 2); j < Mesh::bands; ++j)
            headBands[(std::size_t) j] = profile.cap;
    // headSurfaceDepth() and headBack() repeat these semi-axes and assume no pitch; if they
    // differ, brows float or sink.
    mesh.ellipsoid ({ head.x, head.y, 0.0f }, { 1.05f * r, r, 0.91f * r }, 0.0f, headBands);
    // Reaches 1.23 r ahead of the head's centre against the head's own 1.05 r, but is narrower
    // than the head, so it shows mainly in front.
    if (hasFacePatch (plan) && ! has (profile, FacialDisc))
        mesh.ellipsoid ({ head.x + 0.44f * r, head.y - 0.18f * r, 0.0f }, { 0.79f * r, 0.73f * r, 0.87f * r },
                        profile.under, -0.15f);

    // Lies inside the head, which reaches 1.05 r forward, so the bill's open root is covered. The
    // bill's length counts from here, and part of it is therefore hidden.
    const Vec anchor { head.x + 0.72f * r, head.y - 0.016f, 0.0f };
    if (! has (profile, FacialDisc))
        bill (mesh, profile, anchor, pose); // an owl's bill is part of its face
    eyes (mesh, profile, head);

    if (plan == Swan)
        mesh.ellipsoid (anchor + Vec { 0.05f, 0.066f, 0.0f }, { 0.102f, 0.083f, 0.096f }, nearBlack, 0.0f);
    if (plan == Cockatoo || plan == Peafowl || has (profile, EarTufts))
        fanCrest (mesh, profile, head);
    if (has (profile, SweptCrest))
        sweptCrest (mesh, profile, head);

    // Both dark bands are placed from the belly's centre, so they follow any change to it.
    if (plan == Plover)
        mesh.ellipsoid (belly + Vec { 0.2f, 0.065f, 0.0f }, { 0.18f, 0.15f, 0.89f * w }, nearBlack, 0.33f);
    else if (plan == Penguin)
        mesh.ellipsoid (belly + Vec { 0.11f, 0.21f, 0.0f }, { 0.145f, 0.089f, 0.89f * w }, nearBlack, 0.18f);

    // Upright plans get small stub wings here and, below, no tail.
    if (isUprightPlan (plan))
        stubWings (mesh, profile, pose, w);
    else
        wings (mesh, profile, pose, w);

    if (! isUprightPlan (plan))
        tail (mesh, profile, 0.02f, tailLift (profile, pose));
    makeLegs (mesh, profile, pose, w);
    // Comes last and receives the same centres and radii the head and belly were drawn with, so
    // that the markings fit those surfaces.
    markings (mesh, profile, { head.x, head.y, 0.0f }, r, belly, bellyRadii);
}

} // namespace birds3d
