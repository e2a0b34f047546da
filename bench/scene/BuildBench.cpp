// Cost of building one bird mesh at a mid-flight pose, per species: the time column is the cost of
// one bird in microseconds, the counter its triangle count.
#include "scene/BirdGeometry.h"

#include <benchmark/benchmark.h>

namespace
{

birds3d::Pose midFlight()
{
    birds3d::Pose pose;
    pose.activity = 1.0f;
    pose.flap = 0.5f;
    pose.phase = 0.6f;
    pose.stride = 0.56f;
    return pose;
}

void buildSpecies (benchmark::State& state)
{
    const auto& profile = birds3d::profiles[static_cast<std::size_t> (state.range (0))];
    state.SetLabel (profile.scientific);
    birds3d::Mesh mesh;
    mesh.triangles.reserve (7200);
    birds3d::Pose const pose = midFlight();
    for (auto _ : state)
    {
        birds3d::build (mesh, profile, pose);
        benchmark::DoNotOptimize (mesh.triangles.data());
        benchmark::ClobberMemory();
    }
    state.counters["triangles"] = static_cast<double> (mesh.triangles.size());
}

} // namespace

BENCHMARK (buildSpecies)->DenseRange (0, static_cast<int> (birds3d::profileCount) - 1)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
