/*
 * Builds the triangles of a bird from two kinds of solid, ellipsoids and open tubes, and appends
 * them to one list. The simpler ellipsoid overloads only work out a colour for each latitude band
 * and pass it on to the last one, which scales, turns and moves a shared unit sphere. Both solids
 * keep just two rings of points, the previous and the current, and join them with pairs of
 * triangles.
 */
#include "scene/Mesh.h"

#include <algorithm>
#include <cmath>

namespace birds3d
{

namespace
{

constexpr int latitudes = 8;
constexpr int longitudes = 12;
constexpr int ringPoints = 10;

using SpherePoints = std::array<Vec, latitudes * longitudes>;
static_assert (Mesh::bands == latitudes - 1, "one colour per band between two latitude rings");

// The unit sphere is computed once; each ellipsoid then costs one sine/cosine pair.
const SpherePoints& unitSphere()
{
    static const SpherePoints sphere = [] {
        SpherePoints points;
        float const pi = 3.14159265358979f;
        for (int j = 0; j < latitudes; ++j)
        {
            // Runs from -90 to +90 degrees, so ring 0 is the bottom pole and ring 7 the top one;
            // the band colours rely on this order.
            float const phi = (static_cast<float> (j) / static_cast<float> (latitudes - 1) - 0.5f) * pi;
            for (int i = 0; i < longitudes; ++i)
            {
                // The step of 30 degrees is 360 / 12 and must change together with longitudes, or
                // the ring no longer closes.
                float const theta = static_cast<float> (i) * 30.0f * pi / 180.0f;
                points[static_cast<std::size_t> (j * longitudes + i)] = { std::cos (phi) * std::cos (theta),
                                                                          std::sin (phi),
                                                                          std::cos (phi) * std::sin (theta) };
            }
        }
        return points;
    }();
    return sphere;
}

// cos and sin of 36 k degrees, k = 0..9.
constexpr float cos36 = 0.809017f;
constexpr float sin36 = 0.58778524f;
constexpr float cos72 = 0.30901697f;
constexpr float sin72 = 0.95105654f;
constexpr std::array<float, ringPoints> ringCos { 1.0f,  cos36,  cos72,  -cos72, -cos36,
                                                  -1.0f, -cos36, -cos72, cos72,  cos36 };
constexpr std::array<float, ringPoints> ringSin {
    0.0f, sin36, sin72, sin72, sin36, 0.0f, -sin36, -sin72, -sin72, -sin36
};

} // namespace

void Mesh::tri (Vec a, Vec b, Vec c, unsigned colour)
{
    triangles.push_back ({ a, b, c, colour });
}

void Mesh::ellipsoid (Vec centre, Vec radii, unsigned colour, float pitch)
{
    ellipsoid (centre, radii, colour, pitch, colour, 0);
}

void Mesh::ellipsoid (Vec centre, Vec radii, unsigned colour, float pitch, unsigned lowerColour, int lowerBands)
{
    std::array<unsigned, bands> colours;
    // Band 0 is the lowest. With lowerBands = 3, bands 0 to 2 take lowerColour and 3 to 6 take
    // colour; 0 gives a single colour.
    for (int j = 0; j < bands; ++j)
        colours[static_cast<std::size_t> (j)] = j < lowerBands ? lowerColour : colour;
    ellipsoid (centre, radii, pitch, colours);
}

void Mesh::ellipsoid (Vec centre, Vec radii, float pitch, const std::array<unsigned, bands>& bandColours)
{
    const SpherePoints& sphere = unitSphere();
    const float cp = std::cos (pitch);
    const float sp = std::sin (pitch);

    std::array<Vec, longitudes> previous;
    std::array<Vec, longitudes> current;
    for (int j = 0; j < latitudes; ++j)
    {
        for (int i = 0; i < longitudes; ++i)
        {
            const Vec unit = sphere[static_cast<std::size_t> (j * longitudes + i)];
            // Scaling comes before the turn, so the radii are measured along the ellipsoid's own
            // axes and not the model's.
            const float qx = unit.x * radii.x;
            const float qy = unit.y * radii.y;
            const float qz = unit.z * radii.z;
            current[static_cast<std::size_t> (i)] = { qx * cp - qy * sp + centre.x, qx * sp + qy * cp + centre.y,
                                                      qz + centre.z };
        }
        if (j > 0)
        {
            const unsigned band = bandColours[static_cast<std::size_t> (j - 1)];
            // At a pole the twelve points of a ring coincide, so one triangle of each pair there
            // has next to no area. It is still added, which keeps every band at 24 triangles.
            for (std::size_t i = 0; i < longitudes; ++i)
            {
                std::size_t const n = (i + 1) % longitudes;
                tri (previous[i], current[i], current[n], band);
                tri (previous[i], current[n], previous[n], band);
            }
        }
        previous = current;
    }
}

template <std::size_t N> void Mesh::loft (const std::array<Ring, N>& rings, unsigned colour)
{
    std::array<Vec, ringPoints> previous;
    std::array<Vec, ringPoints> current;
    for (std::size_t i = 0; i < N; ++i)
    {
        // The tube's direction at a ring comes from its neighbours on both sides, which bends the
        // tube smoothly; the clamped indices make the first and last ring use their single
        // segment.
        const Vec d = normalised (rings[std::min (i + 1, N - 1)].centre - rings[i > 0 ? i - 1 : 0].centre);
        // The side axis lies in the x-y plane, at right angles to d. For a tube along x, height
        // therefore runs along y and width along z. A tube parallel to z would leave this vector
        // zero, so the rings must not be stacked that way.
        const Vec s = normalised ({ -d.y, d.x, 0.0f });
        const Vec u = normalised (cross (d, s));
        const Ring& ring = rings[i];
        for (std::size_t k = 0; k < ringPoints; ++k)
            current[k] = ring.centre + s * (ring.height * ringCos[k]) + u * (ring.width * ringSin[k]);
        if (i > 0)
        {
            for (std::size_t k = 0; k < ringPoints; ++k)
            {
                std::size_t const n = (k + 1) % ringPoints;
                tri (previous[k], previous[n], current[n], colour);
                tri (previous[k], current[n], current[k], colour);
            }
        }
        previous = current;
    }
}

// The template's body is visible only in this source, so another ring count needs a line here and
// a matching extern declaration in the header.
template void Mesh::loft<2> (const std::array<Ring, 2>&, unsigned);
template void Mesh::loft<3> (const std::array<Ring, 3>&, unsigned);
template void Mesh::loft<4> (const std::array<Ring, 4>&, unsigned);

} // namespace birds3d
