#pragma once

#include "scene/BirdGeometry.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace sceneTests
{

inline const birds3d::Profile& profileNamed (const std::string& scientific)
{
    for (const birds3d::Profile& row : birds3d::profiles)
        if (scientific == row.scientific)
            return row;
    ADD_FAILURE() << "no profile named " << scientific;
    return birds3d::profiles[0];
}

inline void expectNear (birds3d::Vec actual, birds3d::Vec expected, float tolerance = 1.0e-5f)
{
    EXPECT_NEAR (actual.x, expected.x, tolerance);
    EXPECT_NEAR (actual.y, expected.y, tolerance);
    EXPECT_NEAR (actual.z, expected.z, tolerance);
}

// The ten points of ring `ring` of a loft whose first triangle is `first`: ring 0 is read from the
// first corners of the first segment, later rings from the corners each segment adds.
inline birds3d::Vec loftRingPoint (const birds3d::Mesh& mesh, std::size_t first, std::size_t ring, std::size_t k)
{
    if (ring == 0)
        return mesh.triangles.at (first + 2 * k).a;
    return mesh.triangles.at (first + 20 * (ring - 1) + 2 * k + 1).c;
}

inline birds3d::Vec loftRingCentre (const birds3d::Mesh& mesh, std::size_t first, std::size_t ring)
{
    birds3d::Vec sum;
    for (std::size_t k = 0; k < 10; ++k)
        sum = sum + loftRingPoint (mesh, first, ring, k);
    return sum * 0.1f;
}

// An ellipsoid's centre is halfway between its poles: the first corner of its first triangle and
// the second corner of its last.
inline birds3d::Vec ellipsoidCentre (const birds3d::Mesh& mesh, std::size_t first)
{
    return (mesh.triangles.at (first).a + mesh.triangles.at (first + 167).b) * 0.5f;
}

inline birds3d::Pose activePose (float activity, float flap, float phase)
{
    birds3d::Pose pose;
    pose.activity = activity;
    pose.flap = flap;
    pose.phase = phase;
    return pose;
}

} // namespace sceneTests
