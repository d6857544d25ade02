#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>

#include "entities/EntityPathfinder.h"
#include "platform/camera/FollowCamera.h"
#include "platform/data/Content.h"
#include "platform/data/SceneData.h"
#include "platform/math/Random.h"
#include "platform/navigation/NavMesh.h"
#include "platform/object/Instantiate.h"
#include "platform/object/Layers.h"
#include "platform/object/SceneHash.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"

using namespace engine;

namespace {

// The engine library is linked as an ordinary archive: without a use, the follow camera's
// object file (and its registration with the scene loader) would be left out of this program.
void (FollowCamera::*const LinkFollowCamera)() = &FollowCamera::Snap;

// The demo scene from the data folder, its dozen chasers topped up with copies of one of them
// to `count`, spread over the open floor (path refresh every 0.5 s, avoidance on).
void BuildDemoCrowd(World& world, int count) {
    benchmark::DoNotOptimize(LinkFollowCamera);
    LoadLayerTable(ContentRoot() / "layers.json");
    world.SetBuildList(LoadBuildList(ContentRoot() / "scenes.json"));
    world.LoadSceneNow(*world.BuildIndexOf("Demo"));
    GameObject* original = world.scene().FindObjectByName("Chaser 1");
    NavMesh* mesh = NavMesh::Current();
    if (!original || !mesh) throw std::runtime_error("the demo scene lacks its chasers or mesh");
    int made = 12;
    // One unit apart on the floor, wherever the mesh is right below (not on the platform).
    for (float z = -19; z < 19 && made < count; z += 1.0f) {
        for (float x = -19; x < 19 && made < count; x += 1.0f) {
            NavMeshHit hit;
            if (!mesh->SamplePosition({x, 0, z}, hit, 0.3f) || hit.position.y > 0.5f) continue;
            if (std::abs(hit.position.x - x) > 1e-3f || std::abs(hit.position.z - z) > 1e-3f)
                continue;
            Instantiate(*original, Vector3(x, 0.05f, z), IdentityRotation());
            ++made;
        }
    }
    if (made < count) throw std::runtime_error("the floor has no room for that many chasers");
}

long long AvoidPushes(World& world) {
    long long pushes = 0;
    for (const game::EntityPathfinder* p :
         world.scene().FindObjectsOfType<game::EntityPathfinder>())
        pushes += p->AvoidPushes();
    return pushes;
}

// The cost of a frame; pushes_per_frame counts the avoidance pushes (one controller move
// each) and s_per_push the frame time spread over them, which stays about the same as the
// crowd grows denser when a push costs what it should.
void BM_DemoSceneFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    const int count = static_cast<int>(state.range(0));
    World world;
    try {
        BuildDemoCrowd(world, count);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    // Past the first frames, where every chaser starts and asks for its first path at once.
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60);
    const long long pushesBefore = AvoidPushes(world);
    for (auto _ : state) world.Step(1.0f / 60);
    const double pushes = static_cast<double>(AvoidPushes(world) - pushesBefore);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["chasers"] = count;
    state.counters["pushes_per_frame"] =
        benchmark::Counter(pushes, benchmark::Counter::kAvgIterations);
    state.counters["s_per_push"] =
        benchmark::Counter(pushes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Log::SetQuiet(false);
    LayerTable::Get().ResetToDefaults();
}

// Not a timing: the state fingerprint after a fixed 300 frames of the crowd, as a label, so
// that a faster build can be seen to play the same game.
void BM_DemoSceneFingerprint(benchmark::State& state) {
    Log::SetQuiet(true);
    for (auto _ : state) {
        Random::InitState(1);
        World world;
        try {
            BuildDemoCrowd(world, static_cast<int>(state.range(0)));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        for (int i = 0; i < 300; ++i) world.Step(1.0f / 60);
        char label[64];
        std::snprintf(label, sizeof label, "state %016llx pushes %lld",
                      static_cast<unsigned long long>(SceneHash(world.scene())),
                      AvoidPushes(world));
        state.SetLabel(label);
    }
    Log::SetQuiet(false);
    LayerTable::Get().ResetToDefaults();
}

}  // namespace

BENCHMARK(BM_DemoSceneFrame)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoSceneFingerprint)
    ->Arg(300)
    ->Arg(1000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
