/*
 * Times the bake, the path query and the position sample of a navigation mesh on one generated
 * world. CrowdWorld and RandomFloorPoints each start their own Lcg from a fixed seed, so the
 * benchmarks share the same boxes and query points from run to run. The two query benchmarks bake
 * before the timed loop and stop with an error if that fails.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/navigation/NavMesh.h"
#include "platform/services/Log.h"

using namespace engine;

namespace {

// The crowd scenario's LCG: each draw advances the state, then reads it as a fraction.
struct Lcg {
    std::uint64_t s;
    float Next() {
        // The state stays below 2^31, so the product stays below 2^62 and cannot overflow 64 bits.
        // From seed 12345 the first state is 1406932606, which reads as about 0.655 and puts the
        // first box at x = 8.38.
        s = (1103515245ULL * s + 12345ULL) % (1ULL << 31);
        return static_cast<float>(static_cast<double>(s) / static_cast<double>(1ULL << 31));
    }
};

// The crowd scenario's world: a 60 x 60 floor with its top at y = 0 and 40 boxes 2 high.
std::vector<NavMeshBuildSource> CrowdWorld() {
    std::vector<NavMeshBuildSource> sources;
    sources.push_back(
        NavMeshBuildSource::Box(glm::translate(Matrix4(1), Vector3(0, -0.5f, 0)), {60, 1, 60}));
    Lcg lcg{12345};
    for (int i = 0; i < 40; ++i) {
        // Separate statements fix the order of the draws; as arguments of one call their order
        // would be unspecified and the world could differ between compilers. A centre lies at most
        // 27 from the middle and a box is at most 3 wide, so boxes end by 28.5, inside the floor
        // edge at 30.
        const float cx = -27 + 54 * lcg.Next();
        const float cz = -27 + 54 * lcg.Next();
        const float sx = 1 + 2 * lcg.Next();
        const float sz = 1 + 2 * lcg.Next();
        sources.push_back(
            NavMeshBuildSource::Box(glm::translate(Matrix4(1), Vector3(cx, 1, cz)), {sx, 2, sz}));
    }
    return sources;
}

const NavMeshBuildSettings CrowdSettings{};  // the defaults are the scenario's parameters

std::vector<Vector3> RandomFloorPoints(int count) {
    Lcg lcg{777};
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i) {
        // Points keep 1 unit from the floor edge, but nothing keeps them out of the boxes.
        const float x = -29 + 58 * lcg.Next();
        const float z = -29 + 58 * lcg.Next();
        points.emplace_back(x, 0, z);
    }
    return points;
}

}  // namespace

static void BM_NavMeshBakeCrowdWorld(benchmark::State& state) {
    Log::SetQuiet(true);
    const std::vector<NavMeshBuildSource> world = CrowdWorld();
    NavMesh mesh;
    for (auto _ : state) benchmark::DoNotOptimize(mesh.Bake(world, CrowdSettings));
    // Every pass bakes into the same mesh, so the counters describe the last bake.
    state.counters["bake_ms"] = mesh.bakeMilliseconds();
    state.counters["verts"] = mesh.vertexCount();
    state.counters["polys"] = mesh.polygonCount();
}
BENCHMARK(BM_NavMeshBakeCrowdWorld)->Unit(benchmark::kMillisecond);

// The ordinary path query between two random floor points of the crowd world.
static void BM_NavMeshPathCrowdWorld(benchmark::State& state) {
    Log::SetQuiet(true);
    NavMesh mesh;
    if (!mesh.Bake(CrowdWorld(), CrowdSettings)) {
        state.SkipWithError("the crowd world did not bake");
        return;
    }
    const std::vector<Vector3> points = RandomFloorPoints(2048);
    NavMeshPath path;
    std::size_t i = 0;
    std::int64_t corners = 0, complete = 0;
    for (auto _ : state) {
        // Points are used in pairs: i stays even and wraps from 2046 to 0, so i + 1 stays in range
        // and 1024 different queries repeat.
        mesh.CalculatePath(points[i], points[i + 1], path);
        corners += static_cast<std::int64_t>(path.corners.size());
        complete += path.status == NavMeshPathStatus::PathComplete;
        i = (i + 2) % points.size();
    }
    // kAvgIterations divides the totals by the iteration count, so "complete" reads as the share
    // of queries, 0 to 1, that found a full path.
    state.counters["corners_per_path"] =
        benchmark::Counter(static_cast<double>(corners), benchmark::Counter::kAvgIterations);
    state.counters["complete"] =
        benchmark::Counter(static_cast<double>(complete), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NavMeshPathCrowdWorld)->Unit(benchmark::kMicrosecond);

// The on-mesh check every pathfinding actor makes at each path refresh.
static void BM_NavMeshSamplePositionCrowdWorld(benchmark::State& state) {
    Log::SetQuiet(true);
    NavMesh mesh;
    if (!mesh.Bake(CrowdWorld(), CrowdSettings)) {
        state.SkipWithError("the crowd world did not bake");
        return;
    }
    const std::vector<Vector3> points = RandomFloorPoints(2048);
    NavMeshHit hit;
    std::size_t i = 0;
    for (auto _ : state) {
        // The query starts 0.95 above the floor point, so the sample has to bridge a height gap.
        benchmark::DoNotOptimize(mesh.SamplePosition(points[i] + Vector3(0, 0.95f, 0), hit, 3));
        i = (i + 1) % points.size();
    }
}
BENCHMARK(BM_NavMeshSamplePositionCrowdWorld)->Unit(benchmark::kMicrosecond);
