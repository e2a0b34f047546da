#include "SceneTestSupport.h"

#include <algorithm>
#include <cmath>

using birds3d::Mesh;
using birds3d::Ring;
using birds3d::Vec;
using sceneTests::expectNear;

namespace
{

constexpr float pi = 3.14159265358979f;

Vec normalOf (const birds3d::Triangle& t)
{
    return birds3d::cross (t.b - t.a, t.c - t.a);
}
Vec centroidOf (const birds3d::Triangle& t)
{
    return (t.a + t.b + t.c) * (1.0f / 3.0f);
}

} // namespace

TEST (MeshPrimitives, anEllipsoidIsAUnitSphereOf168TrianglesFromSouthToNorthPole)
{
    Mesh mesh;
    mesh.ellipsoid ({}, { 1.0f, 1.0f, 1.0f }, 0x123456, 0.0f);

    ASSERT_EQ (mesh.triangles.size(), 168u);
    float highest = -2.0f;
    for (const auto& t : mesh.triangles)
    {
        EXPECT_EQ (t.colour, 0x123456u);
        for (Vec v : { t.a, t.b, t.c })
        {
            EXPECT_NEAR (birds3d::length (v), 1.0f, 1.0e-5f);
            highest = std::max (highest, v.y);
        }
    }
    expectNear (mesh.triangles.front().a, { 0.0f, -1.0f, 0.0f });
    EXPECT_NEAR (highest, 1.0f, 1.0e-6f);
}

TEST (MeshPrimitives, aPitchOfAQuarterTurnStandsTheLongAxisUp)
{
    Mesh flat;
    Mesh upright;
    flat.ellipsoid ({}, { 2.0f, 1.0f, 1.0f }, 0, 0.0f);
    upright.ellipsoid ({}, { 2.0f, 1.0f, 1.0f }, 0, pi / 2.0f);

    ASSERT_EQ (flat.triangles.size(), upright.triangles.size());
    for (std::size_t i = 0; i < flat.triangles.size(); ++i)
    {
        const Vec p = flat.triangles[i].a;
        expectNear (upright.triangles[i].a, { -p.y, p.x, p.z });
    }
}

TEST (MeshPrimitives, aLoftAddsTwentyTrianglesPerSegmentAndNoCaps)
{
    Mesh mesh;
    mesh.loft<2> ({ Ring { { 0, 0, 0 }, 1, 1 }, Ring { { 1, 0, 0 }, 1, 1 } }, 1);
    EXPECT_EQ (mesh.triangles.size(), 20u);
    mesh.loft<3> ({ Ring { { 0, 0, 0 }, 1, 1 }, Ring { { 1, 0, 0 }, 1, 1 }, Ring { { 2, 1, 0 }, 1, 1 } }, 1);
    EXPECT_EQ (mesh.triangles.size(), 60u);
    mesh.loft<4> ({ Ring { { 0, 0, 0 }, 1, 1 }, Ring { { 1, 0, 0 }, 1, 1 }, Ring { { 2, 1, 0 }, 1, 1 },
                    Ring { { 3, 1, 1 }, 1, 1 } },
                  1);
    EXPECT_EQ (mesh.triangles.size(), 120u);
}

TEST (MeshPrimitives, aTubeAlongXStartsEachRingAtTheTopAndSpansItsHalfExtents)
{
    Mesh mesh;
    mesh.loft<2> ({ Ring { { 0, 0, 0 }, 1.0f, 0.5f }, Ring { { 1, 0, 0 }, 1.0f, 0.5f } }, 7);

    expectNear (sceneTests::loftRingPoint (mesh, 0, 0, 0), { 0, 1, 0 });
    expectNear (sceneTests::loftRingPoint (mesh, 0, 1, 0), { 1, 1, 0 });
    float minY = 0, maxY = 0, minZ = 0, maxZ = 0;
    for (const auto& t : mesh.triangles)
        for (Vec v : { t.a, t.b, t.c })
        {
            minY = std::min (minY, v.y), maxY = std::max (maxY, v.y);
            minZ = std::min (minZ, v.z), maxZ = std::max (maxZ, v.z);
        }
    EXPECT_NEAR (maxY, 1.0f, 1e-6f);
    EXPECT_NEAR (minY, -1.0f, 1e-6f);
    // Ten points at 36 degree steps meet the lateral axis no nearer than 72 degrees.
    EXPECT_NEAR (maxZ, 0.5f * 0.95105654f, 1e-6f);
    EXPECT_NEAR (minZ, -0.5f * 0.95105654f, 1e-6f);
}

TEST (MeshPrimitives, degenerateTubesCollapseToPointsInsteadOfFailing)
{
    Mesh sameCentre;
    sameCentre.loft<2> ({ Ring { { 1, 2, 3 }, 0.5f, 0.5f }, Ring { { 1, 2, 3 }, 0.5f, 0.5f } }, 0);
    for (const auto& t : sameCentre.triangles)
        for (Vec v : { t.a, t.b, t.c })
            expectNear (v, { 1, 2, 3 });

    Mesh alongZ;
    alongZ.loft<2> ({ Ring { { 0, 0, 0 }, 0.5f, 0.5f }, Ring { { 0, 0, 1 }, 0.5f, 0.5f } }, 0);
    for (const auto& t : alongZ.triangles)
        for (Vec v : { t.a, t.b, t.c })
        {
            EXPECT_FALSE (std::isnan (v.x) || std::isnan (v.y) || std::isnan (v.z));
            EXPECT_NEAR (v.x, 0.0f, 1e-6f);
            EXPECT_NEAR (v.y, 0.0f, 1e-6f);
        }

    Mesh cone;
    cone.loft<2> ({ Ring { { 0, 0, 0 }, 0.5f, 0.5f }, Ring { { 2, 0, 0 }, 0.0f, 0.0f } }, 0);
    for (std::size_t k = 0; k < 10; ++k)
        expectNear (sceneTests::loftRingPoint (cone, 0, 1, k), { 2, 0, 0 });
}

TEST (MeshPrimitives, aTriangleIsAppendedExactlyAsGivenEvenWhenDegenerate)
{
    Mesh mesh;
    mesh.tri ({ 1, 2, 3 }, { 1, 2, 3 }, { 4, 5, 6 }, 0xabcdef);
    ASSERT_EQ (mesh.triangles.size(), 1u);
    expectNear (mesh.triangles[0].a, { 1, 2, 3 }, 0.0f);
    expectNear (mesh.triangles[0].b, { 1, 2, 3 }, 0.0f);
    expectNear (mesh.triangles[0].c, { 4, 5, 6 }, 0.0f);
    EXPECT_EQ (mesh.triangles[0].colour, 0xabcdefu);
}

TEST (MeshPrimitives, ellipsoidTrianglesFaceOutwards)
{
    const Vec centre { 0.3f, 0.2f, -0.1f };
    Mesh mesh;
    mesh.ellipsoid (centre, { 0.5f, 0.3f, 0.2f }, 0, 0.4f);
    int checked = 0;
    for (const auto& t : mesh.triangles)
    {
        const Vec n = normalOf (t);
        if (birds3d::length (n) < 1e-6f)
            continue; // the pole triangles have no area
        EXPECT_GT (birds3d::dot (n, centroidOf (t) - centre), 0.0f);
        ++checked;
    }
    EXPECT_EQ (checked, 168 - 24);
}

TEST (MeshPrimitives, loftTrianglesFaceAwayFromTheCentreLine)
{
    const Vec start { 0.1f, -0.2f, 0.3f };
    const Vec direction = birds3d::normalised ({ 1.0f, 0.5f, 0.2f });
    Mesh mesh;
    mesh.loft<3> ({ Ring { start, 0.3f, 0.2f }, Ring { start + direction, 0.25f, 0.3f },
                    Ring { start + direction * 2.0f, 0.1f, 0.1f } },
                  0);
    for (const auto& t : mesh.triangles)
    {
        const Vec offset = centroidOf (t) - start;
        const Vec radial = offset - direction * birds3d::dot (offset, direction);
        EXPECT_GT (birds3d::dot (normalOf (t), radial), 0.0f);
    }
}
