// Counts every heap allocation of this program, so that a rebuild can be shown to allocate nothing.
#include "SceneTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long> allocations { 0 };
}

void* operator new (std::size_t size)
{
    allocations.fetch_add (1, std::memory_order_relaxed);
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc ();
}
void* operator new[] (std::size_t size) { return operator new (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

TEST (MeshRebuild, RebuildingAnySpeciesAfterTheFirstBuildAllocatesNothing)
{
    birds3d::Mesh mesh;
    birds3d::Pose pose = sceneTests::activePose (1.0f, 0.6f, 0.9f);
    long const fresh = allocations.load ();
    for (auto const& row : birds3d::profiles)
        birds3d::build (mesh, row, pose);
    ASSERT_GT (allocations.load () - fresh, 0) << "the first builds grow the mesh, so the counter must see them";
    auto const capacity = mesh.triangles.capacity ();

    long const before = allocations.load ();
    for (float activity : { 0.0f, 0.4f, 1.0f })
        for (auto const& row : birds3d::profiles)
            birds3d::build (mesh, row, sceneTests::activePose (activity, 0.3f, 2.0f));
    long const after = allocations.load ();

    EXPECT_EQ (after - before, 0);
    EXPECT_EQ (mesh.triangles.capacity (), capacity);
}

TEST (MeshRebuild, AMeshWithRoomFor7200TrianglesNeverGrows)
{
    birds3d::Mesh mesh;
    mesh.triangles.reserve (7200);
    long const before = allocations.load ();
    for (auto const& row : birds3d::profiles)
        birds3d::build (mesh, row, sceneTests::activePose (1.0f, -0.5f, 4.0f));
    EXPECT_EQ (allocations.load () - before, 0);
}
