#include "scene/BirdGeometry.h"

#include <algorithm>
#include <cmath>

namespace birds3d
{

namespace
{

constexpr float toeTipRadius = 0.004f;

bool isLongLegged (int plan)
{
    return plan == Sandpiper || plan == Flamingo || plan == Ibis || plan == Plover || plan == Crane;
}

struct Leg
{
    Ring hip;
    Ring kneeEnd;
    Ring kneeStart;
    Ring foot;
};

// The rhea and the penguin walk: the legs swing in opposite phase, each foot lifting in its own half.
Leg walkingLeg (int plan, const Pose& pose, float side, float hipZ)
{
    const float sw = side * pose.stride;
    const float lift = std::max (0.0f, side * std::cos (pose.phase));
    if (plan == Rhea)
    {
        const Vec knee { -0.28f + 0.17f * sw, -0.56f, hipZ };
        return {
            { { -0.1f, -0.14f, hipZ }, 0.068f, 0.068f },
            { knee, 0.048f, 0.048f },
            { knee, 0.047f, 0.047f },
            { { -0.08f + 0.39f * sw, -1.12f + 0.18f * pose.activity * lift, hipZ + 0.04f * side }, 0.025f, 0.025f }
        };
    }
    const Vec knee { -0.13f + 0.08f * sw, -0.51f, hipZ };
    return { { { -0.1f, -0.35f, hipZ }, 0.042f, 0.042f },
             { knee, 0.029f, 0.029f },
             { knee, 0.031f, 0.031f },
             { { 0.02f + 0.15f * sw, -0.64f + 0.06f * pose.activity * lift, hipZ + 0.045f * side }, 0.022f, 0.022f } };
}

// Everyone else stands on the leg's reach when silent and, singing (flying), tucks the feet under
// the body or, for the long-legged plans, trails the legs straight back.
Leg perchingLeg (int plan, const Pose& pose, float side, float hipZ)
{
    const bool longLegged = isLongLegged (plan);
    float reach = 0.39f;
    if (plan == Sandpiper || plan == Ibis || plan == Plover)
        reach = 0.64f;
    else if (plan == Flamingo || plan == Crane)
        reach = 0.85f;
    const float trailFactor = plan == Flamingo ? 1.4f : plan == Crane ? 1.23f : 0.79f;
    const float trailReach = -(0.52f + 0.7f * trailFactor);
    const float act = pose.activity;

    const float kneeFoldX = longLegged ? -0.45f : -0.21f;
    const float kneeFoldY = longLegged ? -0.22f : -0.25f;
    const Vec knee { -0.16f + act * (kneeFoldX + 0.16f), -0.65f * reach + act * (kneeFoldY + 0.65f * reach), hipZ };

    const float footFoldX = longLegged ? trailReach : -0.34f;
    const float footFoldY = longLegged ? -0.23f + 0.04f * pose.flap : -0.25f + 0.02f * pose.flap;
    const float standZ = hipZ + 0.018f * side;
    const float foldZ = longLegged ? hipZ + 0.025f * side : hipZ;
    const Vec foot { -0.085f + act * (footFoldX + 0.085f), -reach + act * (footFoldY + reach),
                     standZ + act * (foldZ - standZ) };

    return { { { -0.1f, -0.14f, hipZ }, 0.042f, 0.042f },
             { knee, 0.029f, 0.029f },
             { knee, 0.031f, 0.031f },
             { foot, 0.022f, 0.022f } };
}

} // namespace

void makeLegs (Mesh& mesh, const Profile& profile, const Pose& pose, float halfWidth)
{
    const int plan = profile.plan;
    const unsigned colour = plan == Penguin ? 0x8f7168 : plan == Flamingo ? 0xd68b88 : 0x756953;
    const bool longLegged = isLongLegged (plan);
    float toeLength = longLegged ? 0.14f : 0.09f;
    if (plan == Penguin)
        toeLength = 0.17f;
    if (plan == Rhea)
        toeLength = 0.23f;
    const float toeBase = plan == Penguin ? 0.045f : 0.023f;
    // Long toes swing back past vertical as the legs trail.
    const float toeDirection = longLegged ? 1.0f - 1.9f * pose.activity : 1.0f;

    for (float side : { -1.0f, 1.0f })
    {
        const float hipZ = 0.57f * halfWidth * side;
        const Leg leg = isUprightPlan (plan) ? walkingLeg (plan, pose, side, hipZ)
                                             : perchingLeg (plan, pose, side, hipZ);
        mesh.loft<2> ({ leg.hip, leg.kneeEnd }, colour);
        mesh.loft<2> ({ leg.kneeStart, leg.foot }, colour);

        const Vec f = leg.foot.centre;
        const Ring toeRoot { f, toeBase, toeBase };
        const float tipY = f.y + toeTipRadius;
        if (plan == Penguin)
        {
            for (int i = -1; i <= 1; ++i)
            {
                const float fi = static_cast<float> (i);
                const Vec tip { f.x + toeLength * (1.0f - 0.23f * std::abs (fi)) * toeDirection, tipY,
                                f.z + 0.53f * toeLength * fi };
                mesh.loft<2> ({ toeRoot, Ring { tip, toeTipRadius, toeTipRadius } }, colour);
                mesh.tri (f, tip, { f.x + toeLength, f.y, f.z }, colour);
            }
        }
        else
        {
            const float sideReach = 0.77f * toeLength * toeDirection;
            const Vec tips[] = { { f.x + sideReach, tipY, f.z - 0.53f * toeLength },
                                 { f.x + toeLength * toeDirection, tipY, f.z },
                                 { f.x + sideReach, tipY, f.z + 0.53f * toeLength } };
            for (const Vec& tip : tips)
                mesh.loft<2> ({ toeRoot, Ring { tip, toeTipRadius, toeTipRadius } }, colour);
        }
    }
}

} // namespace birds3d
