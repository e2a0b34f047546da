#include "scene/BirdGeometry.h"

namespace birds3d
{

namespace
{

constexpr unsigned darkBill = 0x2e2c2a;

struct BillShape
{
    unsigned colour = 0x646051;
    float baseHeight = 0.075f;
    float baseWidth = 0.073f;
    float droop = -0.025f;
    float gapeGain = 0.05f;
    bool curved = false;
    bool hooked = false;
};

BillShape shapeFor (const Profile& profile)
{
    const int plan = profile.plan;
    BillShape b;
    if (plan == Toucan || plan == Raptor)
        b.colour = 0xd59851;

    switch (plan)
    {
    case Flamingo:
        b.colour = 0xefbcad;
        b.baseHeight = 0.11f;
        b.baseWidth = 0.105f;
        break;
    case Toucan:
        b.droop = -0.15f;
        b.baseHeight = 0.19f;
        b.baseWidth = 0.14f;
        break;
    case Ibis:
        b.colour = 0x5c5351;
        b.droop = -0.25f;
        b.baseHeight = 0.063f;
        b.baseWidth = 0.064f;
        b.gapeGain = 0.021f;
        break;
    case Raptor:
        b.droop = -0.15f;
        b.baseHeight = 0.102f;
        b.baseWidth = 0.073f;
        break;
    case Macaw:
    case Cockatoo:
        b.colour = plan == Macaw ? 0x565953 : 0x797c70;
        b.droop = -0.245f;
        b.baseHeight = 0.144f;
        b.baseWidth = 0.113f;
        break;
    case Swan:
        b.colour = 0xca895b;
        b.droop = -0.025f;
        b.baseHeight = 0.079f;
        b.baseWidth = 0.106f;
        break;
    default:
        break;
    }

    if (has (profile, DaggerBill))
    {
        b.colour = 0x4e595d;
        b.baseHeight = 0.046f;
        b.baseWidth = 0.052f;
    }

    if (plan == Finch)
        b.baseHeight = b.baseWidth = 0.102f;
    if (plan == Sparrow)
        b.baseHeight = b.baseWidth = 0.073f;

    if (plan == Flycatcher || plan == Nightjar)
    {
        b.baseHeight = 0.05f;
        b.baseWidth = 0.102f;
    }
    if (plan == Goose)
    {
        b.baseHeight = 0.056f;
        b.baseWidth = 0.115f;
    }
    if (plan == Hummingbird)
    {
        b.baseHeight = 0.028f;
        b.baseWidth = 0.027f;
        b.droop = 0.0f; // a straight needle
    }

    if (plan == Penguin)
        b.colour = 0x5e5450;
    if (has (profile, DarkBill))
        b.colour = darkBill;
    b.curved = plan == Flamingo || plan == Toucan || plan == Ibis || plan == Raptor || plan == Macaw || plan == Cockatoo
               || has (profile, FacialDisc);
    b.hooked = plan == Macaw || plan == Cockatoo || has (profile, FacialDisc);
    return b;
}

Ring ringAt (Vec anchor, float dx, float dy, float height, float width)
{
    return { anchor + Vec { dx, dy, 0.0f }, height, width };
}

// The flamingo's bill is one tapering piece: pale and thick at the base, bent sharply down at its
// middle and black towards the tip. The bend lies inside the first part and everything beyond it
// runs straight, so each part starts on exactly the ring the last one ends on; the rings only
// narrow, so the bill shows no open end or cup. It has no gape.
void flamingoBill (Mesh& mesh, const BillShape& b, Vec a, float tx)
{
    const float hb = b.baseHeight;
    const float wb = b.baseWidth;
    const Vec bend { 0.47f * tx, 0.012f, 0.0f };
    const Vec tip { 0.86f * tx, -0.2f, 0.0f };
    auto beyondBend = [&] (float f, float size) { return Ring { a + bend + (tip - bend) * f, size * hb, size * wb }; };
    const Ring pale = beyondBend (0.2f, 0.66f);
    const Ring black = beyondBend (0.5f, 0.5f);
    mesh.loft<4> ({ ringAt (a, 0.0f, 0.0f, 0.86f * hb, 0.88f * wb),
                    ringAt (a, 0.26f * tx, 0.026f, 0.84f * hb, 0.84f * wb), Ring { a + bend, 0.74f * hb, 0.74f * wb },
                    pale },
                  b.colour);
    mesh.loft<3> ({ pale, beyondBend (0.35f, 0.58f), black }, mixColour (b.colour, cream, 0.35f));
    mesh.loft<2> ({ black, beyondBend (1.0f, 0.12f) }, nearBlack);
}

} // namespace

void bill (Mesh& mesh, const Profile& profile, Vec anchor, const Pose& pose)
{
    const BillShape b = shapeFor (profile);
    const float tx = profile.billLength;
    const float ty = b.droop;
    const float hb = b.baseHeight;
    const float wb = b.baseWidth;
    const Vec a = anchor;

    if (profile.plan == Flamingo)
    {
        flamingoBill (mesh, b, a, tx);
        return;
    }

    const Ring middle = b.curved ? ringAt (a, 0.77f * tx, 0.28f * ty, 0.64f * hb, 0.65f * wb)
                                 : ringAt (a, 0.77f * tx, 0.0f, 0.3f * hb, 0.28f * wb);
    mesh.loft<3> ({ ringAt (a, 0.0f, 0.0f, hb, wb),
                    ringAt (a, 0.32f * tx, b.curved ? 0.024f : 0.0f, (b.curved ? 1.12f : 0.78f) * hb, 0.89f * wb),
                    middle },
                  b.colour);
    mesh.loft<2> ({ middle, ringAt (a, tx, ty, 0.025f * hb, 0.025f * wb) },
                  b.curved ? mixColour (b.colour, nearBlack, 0.78f) : b.colour);

    // The bill is closed while the voice is silent; the lower mandible drops open with the song,
    // except on the parrots' hooked bills.
    const float gape = b.gapeGain * pose.voice;
    const unsigned lowerColour = mixColour (b.colour, nearBlack, b.hooked ? 0.28f : 0.32f);
    if (b.hooked)
    {
        mesh.loft<3> ({ ringAt (a, 0.0f, -0.07f, 0.55f * hb, 0.72f * wb),
                        ringAt (a, 0.34f * tx, -0.095f, 0.59f * hb, 0.79f * wb),
                        ringAt (a, 0.6f * tx, -0.12f, 0.23f * hb, 0.4f * wb) },
                      lowerColour);
    }
    else
    {
        // Shut, the lower tip lies just inside the upper bill's underside where it ends.
        const float along = (0.94f - 0.77f) / (1.0f - 0.77f);
        const float upperCentre = middle.centre.y - a.y + along * (ty - (middle.centre.y - a.y));
        const float upperHalf = middle.height + along * (0.025f * hb - middle.height);
        mesh.loft<3> ({ ringAt (a, 0.0f, -0.59f * hb, 0.42f * hb, 0.87f * wb),
                        ringAt (a, 0.42f * tx, -0.59f * hb - gape, 0.3f * hb, 0.67f * wb),
                        ringAt (a, 0.94f * tx, upperCentre - 0.5f * upperHalf - gape, 0.006f, 0.003f) },
                      lowerColour);
    }
}

} // namespace birds3d
