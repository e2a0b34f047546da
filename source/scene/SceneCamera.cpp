#include "scene/SceneCamera.h"

#include <algorithm>
#include <cmath>

namespace birds3d
{

namespace
{

constexpr float twoPi = 6.28318530717959f;
constexpr int largestRenderWidth = 920;
constexpr int largestRenderHeight = 650;
constexpr float largestRenderScale = 1.4f;

float animationTime (const VoiceMotion& motion)
{
    return static_cast<float> (std::fmod (motion.clock, 10000.0));
}
float activityOf (const VoiceMotion& motion)
{
    return std::clamp (motion.level, 0.0f, 1.0f);
}

// A bird either perches or flies with full wingbeats: it takes off over a short band of activity
// instead of hovering on half-spread wings while the voice is quiet.
constexpr float takeOffStart = 0.1f;
constexpr float takeOffEnd = 0.24f;

float flightOf (const VoiceMotion& motion)
{
    const float x = std::clamp ((activityOf (motion) - takeOffStart) / (takeOffEnd - takeOffStart), 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

bool soars (int plan)
{
    return plan == Raptor || plan == Crane || plan == Petrel;
}

// Swimmers rest on the water rather than stand on it.
bool floats (int plan)
{
    return plan == Goose || plan == Swan || plan == Anhinga;
}
constexpr float waterlineHeight = 0.78f; // of the picture: where feet stand, and the water's surface
constexpr float floatingDepth = 0.13f;   // model units of the resting body below the surface
constexpr float flightHeight = 0.54f;    // of the picture: the flying bird's centre, a little low, as
                                         // its wings rise further than they fall
constexpr float flightWingFraming = 1.38f;

} // namespace

RenderSize renderSizeFor (int viewWidth, int viewHeight)
{
    const float w = static_cast<float> (viewWidth);
    const float h = static_cast<float> (viewHeight);
    const float s = std::min ({ largestRenderScale, static_cast<float> (largestRenderWidth) / w,
                                static_cast<float> (largestRenderHeight) / h });
    return { std::max (2, static_cast<int> (std::lround (s * w))),
             std::max (2, static_cast<int> (std::lround (s * h))) };
}

Pose poseFor (const VoiceMotion& motion, const Profile& profile)
{
    Pose pose;
    pose.voice = activityOf (motion);
    const float a = flightOf (motion);
    if (a == 0.0f)
        return pose;

    const float t = animationTime (motion);
    const float v = motion.burst;
    const int plan = profile.plan;
    pose.phase = twoPi * profile.beatRate * t;
    // Soaring birds beat with a slowly swelling amplitude.
    const float amp = soars (plan) ? 0.74f + 0.23f * std::sin (0.96f * t) : 1.0f;
    pose.flap = std::sin (pose.phase) * amp * a;
    if (isUprightPlan (plan))
    {
        pose.bob = 0.035f * std::abs (pose.flap) + 0.013f * v;
        pose.pitch = 0.022f * pose.flap + 0.045f * v;
        pose.roll = plan == Penguin ? 0.13f * pose.flap : 0.0f;
    }
    else
    {
        pose.bob = 0.085f * pose.flap + 0.045f * a * std::sin (1.7f * t) + 0.052f * v;
        pose.pitch = 0.052f * amp * a * std::cos (pose.phase) + 0.045f * v;
        pose.roll = 0.11f * a * std::sin (0.93f * t);
    }
    pose.stride = std::sin (pose.phase) * a;
    pose.activity = a;
    return pose;
}

Camera cameraFor (const Profile& profile, const VoiceMotion& motion, RenderSize size)
{
    const int plan = profile.plan;
    const bool upright = isUprightPlan (plan);
    const bool wideWader = plan == Flamingo || plan == Anhinga || plan == Crane || plan == Swan;
    const float a = flightOf (motion);
    const float t = animationTime (motion);
    const float rw = static_cast<float> (size.width);
    const float rh = static_cast<float> (size.height);

    Camera camera;
    camera.yaw = 0.46f + 0.09f * a * std::sin (0.63f * t);
    camera.elevation = upright ? 0.12f : 0.28f;

    float dx = 3.78f;
    if (upright)
        dx = 2.87f;
    else if (wideWader)
        dx = 4.85f;
    else if (plan == Toucan)
        dx = 4.15f;
    // A flying bird is framed a little wider, so that its raised and lowered wings stay in the picture.
    const float restDy = 1.17f * profile.wingLength + 1.1f;
    const float flightDy = flightWingFraming * profile.wingLength + 1.1f;
    const float dy = plan == Rhea ? 2.95f : plan == Penguin ? 2.05f : restDy + (flightDy - restDy) * a;
    camera.scale = std::min (rw / dx, rh / dy);

    camera.centreX = (wideWader ? 0.51f : 0.49f) * rw;
    if (plan == Rhea)
        camera.centreY = 0.52f * rh;
    else if (plan == Penguin)
        camera.centreY = 0.6f * rh;
    else
    {
        // A quiet bird stands at its rest height; an active one rises to the middle of the picture.
        float legFactor = 0.39f;
        if (plan == Sandpiper || plan == Ibis || plan == Plover)
            legFactor = 0.64f;
        else if (plan == Flamingo || plan == Crane)
            legFactor = 0.85f;
        const float restY = floats (plan) ? waterlineHeight * rh - floatingDepth * camera.scale
                                          : waterlineHeight * rh - 0.96f * legFactor * camera.scale;
        camera.centreY = restY + (flightHeight * rh - restY) * a;
        if (floats (plan))
            camera.waterline = waterlineHeight * rh;
    }
    return camera;
}

} // namespace birds3d
