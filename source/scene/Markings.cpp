/*
 * Adds a species' plumage marks to a bird mesh as small extra shapes laid over the head and belly.
 * Each mark hangs on one colour or trait of the profile, and a colour of 0 leaves it out.
 * Positions on the head scale with its radius, so the centre and radii passed in must be those of
 * the body the marks sit on, or they float off it or sink into it.
 */
#include "scene/BirdGeometry.h"

#include <array>
#include <cmath>

namespace birds3d
{

namespace
{

constexpr unsigned wattleRed = 0xc0392b;
constexpr unsigned streakBrown = 0x4a3f33;

// A point on the near (+1) or far (-1) side of the head's surface, lifted off it by `lift`.
Vec onHead (Vec centre, float r, float x, float y, float side, float lift)
{
    return { x, y, side * (headSurfaceDepth (centre, r, x, y) + lift) };
}

// A point on the side of the belly's ellipsoid (its pitch left out: the streaks are short).
Vec onBelly (Vec belly, Vec radii, float x, float y, float side)
{
    const float dx = (x - belly.x) / radii.x;
    const float dy = (y - belly.y) / radii.y;
    // The clamp keeps the root real for a point outside the belly's outline, which then lands just
    // 0.006 from the plane z = 0.
    return { x, y, side * (radii.z * std::sqrt (std::max (0.0f, 1.0f - dx * dx - dy * dy)) + 0.006f) };
}

} // namespace

void markings (Mesh& mesh, const Profile& profile, Vec c, float r, Vec belly, Vec bellyRadii)
{
    if (profile.throat != 0)
        mesh.ellipsoid (c + Vec { 0.42f * r, -0.5f * r, 0.0f }, { 0.48f * r, 0.4f * r, 0.72f * r }, profile.throat,
                        -0.3f);
    if (profile.nape != 0)
        mesh.ellipsoid (c + Vec { -0.72f * r, 0.38f * r, 0.0f }, { 0.42f * r, 0.38f * r, 0.58f * r }, profile.nape,
                        0.0f);
    if (profile.crownStripe != 0)
    {
        // A flat stripe lying along the middle of the crown, front to back.
        std::array<Ring, 3> stripe;
        const float along[] = { 0.55f, -0.05f, -0.7f };
        for (std::size_t i = 0; i < 3; ++i)
        {
            const float x = c.x + along[i] * r;
            // The arc's half-length is 1.05 r, so the root stays positive at both ends: the rear
            // ring has dx = -0.667 and sits 0.745 r + 0.01 above the centre.
            const float dx = along[i] / 1.05f;
            stripe[i] = { { x, c.y + r * std::sqrt (1.0f - dx * dx) + 0.01f, 0.0f }, 0.07f * r, 0.17f * r };
        }
        mesh.loft<3> (stripe, profile.crownStripe);
    }
    if (profile.eyeStripe != 0)
        for (float side : { -1.0f, 1.0f })
            mesh.loft<2> ({ Ring { onHead (c, r, c.x + 0.3f * r, c.y + 0.14f * r, side, 0.004f), 0.1f * r, 0.02f },
                            Ring { onHead (c, r, c.x - 0.85f * r, c.y + 0.02f * r, side, 0.004f), 0.07f * r, 0.02f } },
                          profile.eyeStripe);
    if (has (profile, SecondBreastBand))
        mesh.ellipsoid (belly + Vec { 0.2f, -0.1f, 0.0f }, { 0.16f, 0.05f, bellyRadii.z }, nearBlack, 0.33f);
    if (has (profile, Streaked))
        for (float side : { -1.0f, 1.0f })
            for (int i = 0; i < 6; ++i)
            {
                // i % 3 picks a place at 0.45, 0.23 or 0.01 of the belly's x radius and i < 3 the
                // upper row: two rows of three streaks on each side.
                const float x = belly.x + bellyRadii.x * (0.45f - 0.22f * static_cast<float> (i % 3));
                const float y = belly.y + bellyRadii.y * (i < 3 ? 0.25f : -0.1f);
                mesh.loft<2> ({ Ring { onBelly (belly, bellyRadii, x, y, side), 0.012f, 0.01f },
                                Ring { onBelly (belly, bellyRadii, x - 0.11f, y + 0.02f, side), 0.004f, 0.004f } },
                              streakBrown);
            }
    if (has (profile, Wattle))
        mesh.ellipsoid (c + Vec { 0.62f * r, -0.95f * r, 0.0f }, { 0.045f, 0.11f, 0.04f }, wattleRed, 0.2f);
}

} // namespace birds3d
