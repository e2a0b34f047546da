#include "scene/BirdGeometry.h"

#include <cmath>

namespace birds3d
{

namespace
{

constexpr int featherCount = 7;
constexpr float featherHalfWidth = 0.058f;

float fanSpread (int plan)
{
    if (plan == Turkey || plan == Plover || plan == Raptor || plan == Peafowl)
        return 0.31f;
    if (plan == Woodpecker)
        return 0.12f;
    return 0.18f;
}

} // namespace

void tail (Mesh& mesh, const Profile& profile, float rootHeight, float lift)
{
    const int plan = profile.plan;
    const float spread = fanSpread (plan);
    const float rootX = -0.64f * profile.body;

    for (int j = -(featherCount / 2); j <= featherCount / 2; ++j)
    {
        const float t = static_cast<float> (j) / 3.0f;
        const float f = std::abs (t);
        const unsigned colour = mixColour (profile.upper, darkSlate, 0.33f + 0.18f * f);
        // The swallow's tail is forked: its outer feathers are the longest.
        const float len = plan == Swallow ? profile.tailLength * (0.47f + 0.53f * f * f)
                                          : profile.tailLength * (0.97f - 0.13f * f);
        const float rise = lift + 0.045f * f + 0.05f;
        const float z = t * spread;
        auto along = [&] (float u) { return Vec { rootX - u * len, rootHeight + u * rise, (0.3f + 0.92f * u) * z }; };

        const Vec p0 = along (0.0f);
        const Vec p1 = along (0.68f) - Vec { 0.0f, 0.0f, featherHalfWidth };
        const Vec p2 = along (1.0f);
        const Vec p3 = along (0.68f) + Vec { 0.0f, 0.0f, featherHalfWidth };
        const Vec p4 = along (0.63f) + Vec { 0.0f, 0.025f, 0.0f };
        mesh.tri (p0, p1, p4, colour);
        mesh.tri (p1, p2, p4, colour);
        mesh.tri (p2, p3, p4, colour);
        mesh.tri (p3, p0, p4, colour);

        if (plan == Peafowl)
        {
            const Vec spot = along (0.81f) + Vec { 0.0f, 0.019f, 0.0f };
            mesh.ellipsoid (spot, { 0.082f, 0.018f, 0.047f }, 0xbb9a56, 0.0f);
            mesh.ellipsoid (spot + Vec { -0.008f, 0.013f, 0.0f }, { 0.051f, 0.012f, 0.027f }, 0x426982, 0.0f);
        }
    }
}

} // namespace birds3d
