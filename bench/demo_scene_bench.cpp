#include <benchmark/benchmark.h>

#include <stdexcept>

#include "platform/camera/FollowCamera.h"
#include "platform/data/Content.h"
#include "platform/data/SceneData.h"
#include "platform/navigation/NavMesh.h"
#include "platform/object/Instantiate.h"
#include "platform/object/Layers.h"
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
    for (auto _ : state) world.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["chasers"] = count;
    Log::SetQuiet(false);
    LayerTable::Get().ResetToDefaults();
}

}  // namespace

BENCHMARK(BM_DemoSceneFrame)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
