#include "scene/BirdGeometry.h"

#include <algorithm>
#include <cmath>

namespace birds3d
{

namespace
{

constexpr float pi = 3.14159265358979f;
constexpr float armSpan = 0.49f; // span fraction where the arm ends and the hand begins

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
    if (plan == Swallow || plan == Hummingbird || plan == Plan18 || plan == Petrel)
        return { 0.35f, 0.42f, 0.47f, 0.058f, 5 };
    if (plan == Corvid || plan == Ibis || plan == Raptor || plan == Crane)
        return { 0.53f, 0.22f, 0.33f, 0.092f, 7 };
    return {};
}

// Every wing point is blended between the wing folded along the flank and the wing spread on the
// beating shoulder and wrist, by the pose's activity.
struct WingFrame
{
    Profile const& profile;
    Pose const& pose;
    float halfWidth;
    float side;
    float shoulder;
    float hand;
    float sweep;

    Vec point (float s, float c, float e) const
    {
        float const s1 = std::min (s, armSpan);
        float const s2 = std::max (s - armSpan, 0.0f);
        float const reach = profile.wingLength;

        float spreadX = 0.12f + c - sweep * s * s;
        if (profile.plan == Hummingbird)
            spreadX -= 0.53f * s * std::cos (pose.phase); // the hovering stroke
        Vec const spread { spreadX, 0.08f + e + reach * (s1 * std::sin (shoulder) + s2 * std::sin (hand)),
            side * (0.66f * halfWidth + reach * (s1 * std::cos (shoulder) + s2 * std::cos (hand))) };

        Vec const folded { 0.15f + 0.5f * c - s * (1.29f * profile.body + 0.2f * profile.tailLength),
            0.105f + e - 0.22f * s + 0.31f * c,
            side * (0.035f + (0.88f - 0.38f * s) * halfWidth + 0.064f * std::sin (pi * s)) };

        return folded + (spread - folded) * pose.activity;
    }
};

} // namespace

void wings (Mesh& mesh, Profile const& profile, Pose const& pose, float halfWidth)
{
    WingShape const shape = shapeFor (profile.plan);
    float const chord = (0.48f * profile.body + 0.69f) * shape.chordFactor;
    unsigned const coverts = mixColour (profile.upper, darkSlate, 0.32f);
    unsigned const dark = mixColour (profile.upper, nearBlack, 0.7f);
    unsigned const covertsLight = mixColour (coverts, cream, 0.14f);
    unsigned const covertsPale = mixColour (coverts, cream, 0.06f);
    bool const blackFlightFeathers = profile.plan == Flamingo || profile.plan == Ibis;
    float const shoulder = 0.64f * pose.flap + 0.13f;
    float const hand = shoulder + 0.3f * std::cos (pose.phase);

    for (float side : { -1.0f, 1.0f })
    {
        WingFrame const w { profile, pose, halfWidth, side, shoulder, hand, shape.sweep };

        Vec const p0 = w.point (0.0f, -0.03f, 0.0f);
        Vec const p1 = w.point (0.32f, 0.1f, 0.025f);
        Vec const p2 = w.point (0.59f, 0.04f, 0.0f);
        Vec const p3 = w.point (0.03f, -0.94f * chord, 0.0f);
        Vec const p4 = w.point (0.42f, -chord, 0.0f);
        Vec const p5 = w.point (0.33f, -0.29f * chord, 0.085f);
        mesh.tri (p0, p1, p5, coverts);
        mesh.tri (p1, p2, p5, coverts);
        mesh.tri (p2, p4, p5, covertsLight);
        mesh.tri (p4, p3, p5, coverts);
        mesh.tri (p3, p0, p5, coverts);
        mesh.tri (p3, p4, p2, covertsPale);
        mesh.tri (p3, p2, p0, covertsPale);

        for (int i = 0; i <= shape.lastFeather; ++i)
        {
            float const t = static_cast<float> (i) / static_cast<float> (shape.lastFeather);
            float const tipSpan = 1.0f - shape.tipStep * t;
            float const tipChord = -(0.18f + 1.06f * t) * chord;
            Vec const root = w.point (0.53f - 0.23f * t, 0.045f - 0.55f * chord * t, 0.0f);
            Vec const base = w.point (0.49f - 0.26f * t, -(0.27f + 0.72f * t) * chord, 0.0f);
            Vec const tip = w.point (tipSpan, tipChord, -0.035f * t);
            Vec const leading = w.point (tipSpan - shape.featherGap, tipChord + 0.045f, 0.0f);
            Vec const trailing = w.point (tipSpan - 0.07f, tipChord - 0.09f, 0.0f);

            unsigned colour = mixColour (coverts, dark, 0.27f + 0.55f * t);
            if (blackFlightFeathers)
                colour = mixColour (colour, nearBlack, 0.72f);
            mesh.tri (root, leading, tip, colour);
            mesh.tri (root, tip, base, colour);
            mesh.tri (tip, trailing, base, mixColour (colour, cream, 0.05f));
        }
    }
}

} // namespace birds3d
