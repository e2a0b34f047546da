#include "scene/BirdGeometry.h"

#include <algorithm>
#include <cmath>

namespace birds3d
{

namespace
{

constexpr float pi = 3.14159265358979f;
constexpr float armSpan = 0.49f; // span fraction where the arm ends and the hand begins
constexpr float backSweep = 0.4f;
constexpr float rootBehindFront = 0.6f;
constexpr float rootBehindHead = 0.4f;

struct WingShape
{
    float chordFactor = 0.43f;
    float sweep = 0.22f;
    float tipStep = 0.33f;
    float featherGap = 0.058f;
    int lastFeather = 5;
};

WingShape shapeFor (int plan)
{
    if (plan == Swallow || plan == Hummingbird || plan == Petrel)
        return { 0.35f, 0.42f, 0.47f, 0.058f, 5 };
    if (plan == Corvid || plan == Ibis || plan == Raptor || plan == Crane)
        return { 0.53f, 0.22f, 0.33f, 0.092f, 7 };
    return {};
}

// Every wing point is blended between the wing folded along the flank and the wing spread on the
// beating shoulder and wrist, by the pose's activity.
struct WingFrame
{
    const Profile& profile;
    const Pose& pose;
    float halfWidth;
    float side;
    float shoulder;
    float hand;
    float sweep;
    float shoulder0; // the spread wing's root

    Vec point (float s, float c, float e) const
    {
        const float s1 = std::min (s, armSpan);
        const float s2 = std::max (s - armSpan, 0.0f);
        const float reach = profile.wingLength;

        // The spread wing reaches back as well as out, so that the far one, seen across the body,
        // rises behind the head rather than over it.
        const float outward = reach * (s1 * std::cos (shoulder) + s2 * std::cos (hand));
        float spreadX = shoulder0 + c - sweep * s * s - backSweep * outward;
        if (profile.plan == Hummingbird)
            spreadX -= 0.53f * s * (0.45f + 0.55f * std::cos (pose.phase)); // the hovering stroke, behind the head
        const Vec spread { spreadX, 0.08f + e + reach * (s1 * std::sin (shoulder) + s2 * std::sin (hand)),
                           side * (0.66f * halfWidth + outward) };

        const Vec folded { 0.15f + 0.5f * c - s * (1.29f * profile.body + 0.2f * profile.tailLength),
                           0.105f + e - 0.22f * s + 0.31f * c,
                           side * (0.035f + (0.88f - 0.38f * s) * halfWidth + 0.064f * std::sin (pi * s)) };

        return folded + (spread - folded) * pose.activity;
    }
};

} // namespace

void wings (Mesh& mesh, const Profile& profile, const Pose& pose, float halfWidth)
{
    const WingShape shape = shapeFor (profile.plan);
    const float chord = (0.48f * profile.body + 0.69f) * shape.chordFactor;
    const unsigned base = profile.wing != 0 ? profile.wing : profile.upper;
    const unsigned coverts = mixColour (base, darkSlate, 0.32f);
    const unsigned dark = mixColour (base, nearBlack, 0.7f);
    const bool spotted = has (profile, SpottedWings);
    const unsigned covertsLight = mixColour (coverts, cream, 0.14f);
    const unsigned covertsPale = mixColour (coverts, cream, 0.06f);
    const bool blackFlightFeathers = profile.plan == Flamingo || profile.plan == Ibis;
    const float shoulder = 0.64f * pose.flap + 0.13f;
    const float hand = shoulder + 0.3f * std::cos (pose.phase);
    // The spread wing's root sits well behind the head, so that the far wing, seen across the
    // body, never shows beside the head or through the gap between head and back.
    const float wingRoot = std::min (profile.body - rootBehindFront, headBack (profile, pose) - rootBehindHead);

    for (float side : { -1.0f, 1.0f })
    {
        const WingFrame w { profile, pose, halfWidth, side, shoulder, hand, shape.sweep, wingRoot };

        const Vec p0 = w.point (0.0f, -0.03f, 0.0f);
        const Vec p1 = w.point (0.32f, 0.1f, 0.025f);
        const Vec p2 = w.point (0.59f, 0.04f, 0.0f);
        const Vec p3 = w.point (0.03f, -0.94f * chord, 0.0f);
        const Vec p4 = w.point (0.42f, -chord, 0.0f);
        const Vec p5 = w.point (0.33f, -0.29f * chord, 0.085f);
        mesh.tri (p0, p1, p5, coverts);
        mesh.tri (p1, p2, p5, coverts);
        mesh.tri (p2, p4, p5, covertsLight);
        mesh.tri (p4, p3, p5, coverts);
        mesh.tri (p3, p0, p5, coverts);
        mesh.tri (p3, p4, p2, covertsPale);
        mesh.tri (p3, p2, p0, covertsPale);

        for (int i = 0; i <= shape.lastFeather; ++i)
        {
            const float t = static_cast<float> (i) / static_cast<float> (shape.lastFeather);
            const float tipSpan = 1.0f - shape.tipStep * t;
            const float tipChord = -(0.18f + 1.06f * t) * chord;
            const Vec root = w.point (0.53f - 0.23f * t, 0.045f - 0.55f * chord * t, 0.0f);
            const Vec featherBase = w.point (0.49f - 0.26f * t, -(0.27f + 0.72f * t) * chord, 0.0f);
            const Vec tip = w.point (tipSpan, tipChord, -0.035f * t);
            const Vec leading = w.point (tipSpan - shape.featherGap, tipChord + 0.045f, 0.0f);
            const Vec trailing = w.point (tipSpan - 0.07f, tipChord - 0.09f, 0.0f);

            unsigned colour = mixColour (coverts, dark, 0.27f + 0.55f * t);
            if (blackFlightFeathers)
                colour = mixColour (colour, nearBlack, 0.72f);
            if (has (profile, PaleWingPatch) && t < 0.5f)
                colour = mixColour (cream, colour, 0.12f);
            mesh.tri (root, leading, tip, colour);
            mesh.tri (root, tip, featherBase, colour);
            // Spotted wings: a white spot on every feather's trailing half.
            mesh.tri (tip, trailing, featherBase, spotted ? cream : mixColour (colour, cream, 0.05f));
        }
    }
}

} // namespace birds3d
