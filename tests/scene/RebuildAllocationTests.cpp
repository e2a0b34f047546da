// Rebuilding a mesh whose capacity is already there allocates nothing.
#include "SceneTestSupport.h"
#include "support/AllocationCounter.h"

TEST (MeshRebuild, rebuildingAnySpeciesAfterTheFirstBuildAllocatesNothing)
{
    birds3d::Mesh mesh;
    birds3d::Pose pose = sceneTests::activePose (1.0f, 0.6f, 0.9f);
    const long fresh = allocationCount();
    for (const auto& row : birds3d::profiles)
        birds3d::build (mesh, row, pose);
    ASSERT_GT (allocationCount() - fresh, 0) << "the first builds grow the mesh, so the counter must see them";
    const auto capacity = mesh.triangles.capacity();

    const long before = allocationCount();
    for (float activity : { 0.0f, 0.4f, 1.0f })
        for (const auto& row : birds3d::profiles)
            birds3d::build (mesh, row, sceneTests::activePose (activity, 0.3f, 2.0f));
    const long after = allocationCount();

    EXPECT_EQ (after - before, 0);
    EXPECT_EQ (mesh.triangles.capacity(), capacity);
}

TEST (MeshRebuild, aMeshWithRoomFor7200TrianglesNeverGrows)
{
    birds3d::Mesh mesh;
    mesh.triangles.reserve (7200);
    const long before = allocationCount();
    for (const auto& row : birds3d::profiles)
        birds3d::build (mesh, row, sceneTests::activePose (1.0f, -0.5f, 4.0f));
    EXPECT_EQ (allocationCount() - before, 0);
}
