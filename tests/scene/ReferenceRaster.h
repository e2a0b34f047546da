#pragma once

// The bird's rasterising rules worked through in double precision: the yardstick the single-precision
// rasteriser's pixels are held against. Written out here, apart from the code under test, so that a
// precision fault there cannot hide in the yardstick too.

#include "scene/Mesh.h"
#include "scene/Profiles.h"
#include "scene/SceneCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace reference
{

struct Raster
{
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    std::vector<double> depth;

    Raster (int w, int h)
        : width (w),
          height (h),
          pixels (static_cast<std::size_t> (w * h), 0u),
          depth (static_cast<std::size_t> (w * h), 0.0)
    {}
};

struct Corner
{
    double u, v, d; // camera space: right, up, towards the viewer
    double x, y;    // screen
    double p;       // perspective factor
};

inline Corner project (const birds3d::Vec& m, const birds3d::Pose& pose, const birds3d::Camera& camera)
{
    const double pitch = pose.pitch, roll = pose.roll, yaw = camera.yaw, elevation = camera.elevation;
    const double x1 = m.x * std::cos (pitch) - m.y * std::sin (pitch);
    const double y1 = m.x * std::sin (pitch) + m.y * std::cos (pitch);
    const double y2 = y1 * std::cos (roll) - m.z * std::sin (roll) + pose.bob;
    const double z2 = y1 * std::sin (roll) + m.z * std::cos (roll);
    const double u = x1 * std::cos (yaw) - z2 * std::sin (yaw);
    const double w = x1 * std::sin (yaw) + z2 * std::cos (yaw);
    const double v = y2 * std::cos (elevation) - w * std::sin (elevation);
    const double d = w * std::cos (elevation) + y2 * std::sin (elevation);
    const double p = 1.0 / (7.5 - d);
    const double focal = 7.5 * camera.scale;
    return { u, v, d, camera.centreX + focal * u * p, camera.centreY - focal * v * p, p };
}

inline std::uint32_t shaded (unsigned colour, const Corner& a, const Corner& b, const Corner& c)
{
    const double eu = b.u - a.u, ev = b.v - a.v, ed = b.d - a.d;
    const double fu = c.u - a.u, fv = c.v - a.v, fd = c.d - a.d;
    double nu = ev * fd - ed * fv, nv = ed * fu - eu * fd, nd = eu * fv - ev * fu;
    const double length = std::sqrt (std::max (nu * nu + nv * nv + nd * nd, 1.0e-8));
    const double side = nd < 0.0 ? -1.0 : 1.0;
    nu *= side / length;
    nv *= side / length;
    nd *= side / length;
    const double shade = 0.71 + 0.35 * std::max (-0.4, -0.35436323 * nu + 0.78534555 * nv + 0.5076014 * nd);
    auto channel = [shade] (unsigned value) {
        return static_cast<std::uint32_t> (std::min (255.0, static_cast<double> (value & 0xffu) * shade));
    };
    return 0xff000000u | (channel (colour >> 16) << 16) | (channel (colour >> 8) << 8) | channel (colour);
}

inline void rasterise (const birds3d::Mesh& mesh, const birds3d::Pose& pose, const birds3d::Camera& camera, Raster& out)
{
    for (const birds3d::Triangle& t : mesh.triangles)
    {
        const Corner a = project (t.a, pose, camera), b = project (t.b, pose, camera), c = project (t.c, pose, camera);
        const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::abs (area) < 0.009)
            continue;
        const std::uint32_t colour = shaded (t.colour, a, b, c);
        const int x0 = std::max (0, static_cast<int> (std::floor (std::min ({ a.x, b.x, c.x }))));
        const int x1 = std::min (out.width - 1, static_cast<int> (std::ceil (std::max ({ a.x, b.x, c.x }))));
        const int y0 = std::max (0, static_cast<int> (std::floor (std::min ({ a.y, b.y, c.y }))));
        const int y1 = std::min ({ out.height - 1, static_cast<int> (std::ceil (std::max ({ a.y, b.y, c.y }))),
                                   static_cast<int> (std::ceil (std::min (camera.waterline, 1.0e9f))) - 1 });
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px)
            {
                const double sx = px + 0.5, sy = py + 0.5;
                const double wa = ((b.x - sx) * (c.y - sy) - (c.x - sx) * (b.y - sy)) / area;
                const double wb = ((c.x - sx) * (a.y - sy) - (a.x - sx) * (c.y - sy)) / area;
                const double wc = ((a.x - sx) * (b.y - sy) - (b.x - sx) * (a.y - sy)) / area;
                if (std::min ({ wa, wb, wc }) < -0.00002)
                    continue;
                const double depth = wa * a.p + wb * b.p + wc * c.p;
                const auto at = static_cast<std::size_t> (py * out.width + px);
                if (depth > out.depth[at])
                {
                    out.depth[at] = depth;
                    out.pixels[at] = colour;
                }
            }
    }
}

// Pixels whose colour differs by more than one step in any channel: shading in double and single
// precision may round a channel apart by one, which no one can see.
inline int differingPixels (const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs (static_cast<int> ((a[i] >> shift) & 0xffu) - static_cast<int> ((b[i] >> shift) & 0xffu)) > 1)
            {
                ++count;
                break;
            }
    return count;
}

} // namespace reference
