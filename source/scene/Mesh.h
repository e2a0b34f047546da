#pragma once

#include "scene/Vec.h"

#include <array>
#include <cstddef>
#include <vector>

namespace birds3d
{

// One cross-section of a lofted tube: half-extents along the ring's side axis (height) and
// second axis (width).
struct Ring
{
    Vec centre;
    float height = 0.0f;
    float width = 0.0f;
};

// Three corners and a colour 0x00RRGGBB; no normals, no sharing.
struct Triangle
{
    Vec a;
    Vec b;
    Vec c;
    unsigned colour = 0;
};

// A flat-shaded triangle soup. Clearing keeps the capacity so a rebuild per repaint does not allocate.
struct Mesh
{
    std::vector<Triangle> triangles;

    void tri (Vec a, Vec b, Vec c, unsigned colour);

    // 168 triangles: a unit sphere of 8 latitude rings x 12 points, scaled by the radii, turned
    // about z by pitch (positive lifts the +x end) and moved to the centre.
    void ellipsoid (Vec centre, Vec radii, unsigned colour, float pitch);

    // The same, with its lowest `lowerBands` of seven latitude bands (24 triangles each, listed
    // first) in lowerColour: a two-tone body whose colours part along a smooth line.
    void ellipsoid (Vec centre, Vec radii, unsigned colour, float pitch, unsigned lowerColour, int lowerBands);

    // The same, each of its seven latitude bands in its own colour, from below.
    static constexpr int bands = 7;
    void ellipsoid (Vec centre, Vec radii, float pitch, const std::array<unsigned, bands>& bandColours);

    // An open tube through N rings (N = 2, 3, 4), 20 triangles per segment, no end caps.
    template <std::size_t N> void loft (const std::array<Ring, N>& rings, unsigned colour);
};

extern template void Mesh::loft<2> (const std::array<Ring, 2>&, unsigned);
extern template void Mesh::loft<3> (const std::array<Ring, 3>&, unsigned);
extern template void Mesh::loft<4> (const std::array<Ring, 4>&, unsigned);

} // namespace birds3d
