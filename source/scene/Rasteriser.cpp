/*
 * Draws a mesh into a pixel buffer with a depth buffer, one flat-coloured triangle at a time. Each
 * corner is posed, turned into camera space and projected; the triangle then gets one shade from
 * its camera-space normal and is filled row by row. Nearer points have larger depth values, so the
 * caller must start the depth buffer below any value a visible point can have, such as 0. The
 * returned box covers the rectangles of the triangles filled, and so may be larger than the set of
 * pixels changed.
 */
#include "scene/Rasteriser.h"

#include <algorithm>
#include <cmath>

namespace birds3d
{

namespace
{

constexpr float eyeDistance = 7.5f;
// In square pixels. Skipping smaller triangles drops those seen edge-on and the flat ones at an
// ellipsoid's poles, and keeps the division by the area in fill bounded.
constexpr float smallestDoubledArea = 0.009f;
// Slightly below zero, so that rounding does not leave gaps along an edge shared by two triangles.
constexpr float insideTolerance = -0.00002f;
// One light from the upper left, in front: a unit vector in camera space.
constexpr float lightU = -0.35436323f;
constexpr float lightV = 0.78534555f;
constexpr float lightD = 0.5076014f;

struct Projected
{
    Vec camera; // U right, V up, D towards the viewer
    float x;    // screen
    float y;
    float p; // perspective factor, larger = nearer
};

// Takes the sines and cosines once per frame, since the call operator runs three times for each
// triangle.
struct Projector
{
    float cosPitch, sinPitch, cosRoll, sinRoll, bob;
    float cosYaw, sinYaw, cosElevation, sinElevation;
    float focal, centreX, centreY;

    Projector (const Pose& pose, const Camera& camera)
        : cosPitch (std::cos (pose.pitch)),
          sinPitch (std::sin (pose.pitch)),
          cosRoll (std::cos (pose.roll)),
          sinRoll (std::sin (pose.roll)),
          bob (pose.bob),
          cosYaw (std::cos (camera.yaw)),
          sinYaw (std::sin (camera.yaw)),
          cosElevation (std::cos (camera.elevation)),
          sinElevation (std::sin (camera.elevation)),
          focal (eyeDistance * camera.scale),
          centreX (camera.centreX),
          centreY (camera.centreY)
    {}

    // The order matters: pitch and roll turn the bird about its own origin, bob then lifts it
    // straight up, and yaw and elevation apply the camera. Because focal is eyeDistance * scale,
    // one unit at d = 0 covers scale pixels; with a scale of 100, at d = 1.5 it covers 750 / 6 =
    // 125. Points must stay nearer the origin than the eye, d < 7.5.
    Projected operator() (Vec v) const
    {
        const float x1 = v.x * cosPitch - v.y * sinPitch;
        const float y1 = v.x * sinPitch + v.y * cosPitch;
        const float y2 = y1 * cosRoll - v.z * sinRoll + bob;
        const float z2 = y1 * sinRoll + v.z * cosRoll;
        const float u = x1 * cosYaw - z2 * sinYaw;
        const float w = x1 * sinYaw + z2 * cosYaw;
        const float up = y2 * cosElevation - w * sinElevation;
        const float d = w * cosElevation + y2 * sinElevation;
        const float p = 1.0f / (eyeDistance - d);
        return { { u, up, d }, centreX + focal * u * p, centreY - focal * up * p, p };
    }
};

std::uint32_t shadedColour (unsigned colour, float shade)
{
    auto channel = [shade] (unsigned value) {
        // The shade can reach 1.06, so a full channel of 255 would come to 270 and spill into its
        // neighbour without the limit.
        return static_cast<std::uint32_t> (std::min (255.0f, static_cast<float> (value & 0xffu) * shade));
    };
    return 0xff000000u | (channel (colour >> 16) << 16) | (channel (colour >> 8) << 8) | channel (colour);
}

float shadeOf (const Projected& a, const Projected& b, const Projected& c)
{
    Vec n = cross (b.camera - a.camera, c.camera - a.camera);
    n = normalised (n);
    if (n.z < 0.0f)
        n = n * -1.0f; // both sides are lit alike
    // The result lies between 0.57 and 1.06. A face turned straight to the viewer gets 0.71 + 0.35
    // * 0.5076, about 0.89.
    return 0.71f + 0.35f * std::max (-0.4f, lightU * n.x + lightV * n.y + lightD * n.z);
}

void fill (const Projected& a, const Projected& b, const Projected& c, std::uint32_t colour, const RasterTarget& target,
           int waterRow, PixelBox& touched)
{
    // The area is signed. Dividing by it below makes the weights positive inside the triangle for
    // either winding, so corners need no fixed order.
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);

    const int x0 = std::max (0, static_cast<int> (std::floor (std::min ({ a.x, b.x, c.x }))));
    const int x1 = std::min (target.width - 1, static_cast<int> (std::ceil (std::max ({ a.x, b.x, c.x }))));
    const int y0 = std::max (0, static_cast<int> (std::floor (std::min ({ a.y, b.y, c.y }))));
    const int y1 = std::min (
        { target.height - 1, static_cast<int> (std::ceil (std::max ({ a.y, b.y, c.y }))), waterRow - 1 });
    if (x0 > x1 || y0 > y1)
        return;
    if (touched.isEmpty())
        touched = { x0, y0, x1, y1 };
    else
        touched = { std::min (touched.left, x0), std::min (touched.top, y0), std::max (touched.right, x1),
                    std::max (touched.bottom, y1) };

    // Barycentric weights as linear functions of the pixel centre's offset from corner a,
    // w = dx * ox + dy * oy + k. Offsets are as small as the triangle, so the weights keep their
    // precision however far from the image origin it lies; products of whole screen coordinates
    // would cancel to an error larger than the depth gaps between the eyes' layers.
    const float inv = 1.0f / area;
    const float wadx = (b.y - c.y) * inv, wady = (c.x - b.x) * inv;
    const float wbdx = (c.y - a.y) * inv, wbdy = (a.x - c.x) * inv;
    const float wcdx = (a.y - b.y) * inv, wcdy = (b.x - a.x) * inv;

    for (int py = y0; py <= y1; ++py)
    {
        const float oy = static_cast<float> (py) + 0.5f - a.y;
        const float ra = wady * oy + 1.0f;
        const float rb = wbdy * oy;
        const float rc = wcdy * oy;

        // Narrow the row to where every weight can pass, a pixel wider on each side so that the
        // exact test below alone decides the edge pixels.
        float left = static_cast<float> (x0);
        float right = static_cast<float> (x1);
        bool empty = false;
        // Solves dx * ox + rest >= insideTolerance for the column. Going from pixel centre to
        // index takes off 0.5, and the spare pixel makes that -1.5 on the left and +0.5 on the
        // right. With dx = 0 the weight is constant along the row, which passes or fails as a
        // whole.
        auto clip = [&] (float dx, float rest) {
            if (dx > 0.0f)
                left = std::max (left, a.x + (insideTolerance - rest) / dx - 1.5f);
            else if (dx < 0.0f)
                right = std::min (right, a.x + (insideTolerance - rest) / dx + 0.5f);
            else if (rest < insideTolerance)
                empty = true;
        };
        clip (wadx, ra);
        clip (wbdx, rb);
        clip (wcdx, rc);
        // After this test both ends lie between x0 and x1, so the casts to int below cannot
        // overflow.
        if (empty || ! (left <= right))
            continue;
        const int first = std::max (x0, static_cast<int> (std::floor (left)));
        const int last = std::min (x1, static_cast<int> (std::ceil (right)));

        // Pixel rows are stride apart while depth rows are width apart, so the two buffers need
        // separate offsets.
        std::uint32_t* line = target.pixels + static_cast<std::ptrdiff_t> (py) * target.stride;
        float* depthLine = target.depth + static_cast<std::ptrdiff_t> (py) * target.width;
        for (int px = first; px <= last; ++px)
        {
            const float ox = static_cast<float> (px) + 0.5f - a.x;
            const float wa = wadx * ox + ra;
            const float wb = wbdx * ox + rb;
            const float wc = wcdx * ox + rc;
            if (std::min ({ wa, wb, wc }) < insideTolerance)
                continue;
            // The perspective factor varies linearly across the screen, so blending it with
            // screen-space weights is exact.
            const float depth = wa * a.p + wb * b.p + wc * c.p;
            if (depth > depthLine[px])
            {
                depthLine[px] = depth;
                line[px] = colour;
            }
        }
    }
}

} // namespace

PixelBox rasterise (const Mesh& mesh, const Pose& pose, const Camera& camera, const RasterTarget& target)
{
    PixelBox touched;
    const Projector project (pose, camera);
    // Rows from waterRow down are left undrawn: a waterline of 100.3 gives 101, and row 100 is the
    // last one filled. The cap keeps a huge value within int.
    const int waterRow = static_cast<int> (std::ceil (std::min (camera.waterline, 1.0e9f)));
    for (const Triangle& t : mesh.triangles)
    {
        const Projected a = project (t.a);
        const Projected b = project (t.b);
        const Projected c = project (t.c);
        const float doubledArea = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::abs (doubledArea) < smallestDoubledArea)
            continue;
        fill (a, b, c, shadedColour (t.colour, shadeOf (a, b, c)), target, waterRow, touched);
    }
    return touched;
}

} // namespace birds3d
