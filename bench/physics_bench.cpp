// A crowd of capsule controllers on a floor: each frame every controller moves, asks for its
// neighbours with a sphere overlap and casts one ray ahead.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"

using namespace engine;

namespace {

// Walks its object in a circle: the heading turns 0.02 radians per update while the step is 3/60 =
// 0.05 units, which gives a radius of about 2.5 when nothing is in the way. Needs a
// CharacterController on the same object.
class Crowd : public Component {
public:
    float phase = 0;
    // A fixed buffer, so the overlap query needs no allocation per frame; it holds at most 32
    // colliders.
    Collider* neighbours[32] = {};

protected:
    void Update() override {
        auto* cc = gameObject().GetComponent<CharacterController>();
        phase += 0.02f;
        Vector3 dir(std::cos(phase), 0, std::sin(phase));
        cc->Move(dir * (3.0f / 60.0f) + Vector3(0, -0.05f / 60.0f, 0));
        Vector3 p = transform().position();
        benchmark::DoNotOptimize(Physics::OverlapSphereNonAlloc(p, 2, neighbours, 32));
        RaycastHit hit;
        benchmark::DoNotOptimize(Physics::Raycast(p + Vector3(0, 1, 0), dir, 25, hit));
    }
};

void BM_ControllerCrowdFrame(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    GameObject* floor = CreateGameObject("floor");
    floor->SetLayer(7);
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {400, 1, 400};
    // The side of the smallest square grid that holds the crowd: 1000 controllers give 32 columns,
    // 1.5 apart, from -24 to 22.5. Columns come from i % side and rows from the whole-number
    // division i / side.
    const int side = static_cast<int>(std::ceil(std::sqrt(count)));
    for (int i = 0; i < count; ++i) {
        GameObject* go = CreateGameObject("mob");
        go->SetLayer(9);
        go->transform().SetPosition(
            {(i % side) * 1.5f - side * 0.75f, 0.1f, (i / side) * 1.5f - side * 0.75f});
        go->AddComponent<CharacterController>();
        // The index as starting phase sends neighbours off in different directions.
        go->AddComponent<Crowd>()->phase = static_cast<float>(i);
    }
    // Ten untimed steps keep the cost of the first frames out of the measurement.
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    // Items are controllers rather than frames, so the rates of the two crowd sizes can be
    // compared.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ControllerCrowdFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RaycastAmongStaticBoxes(benchmark::State& state) {
    World world;
    for (int i = 0; i < 2000; ++i) {
        GameObject* go = CreateGameObject("box");
        go->transform().SetPosition({(i % 50) * 4.0f - 100, 0, (i / 50) * 4.0f - 80});
        go->AddComponent<BoxCollider>();
    }
    // No world step runs in this benchmark, so the box placements are handed to the physics scene
    // here, before the first ray.
    Physics::SyncTransforms();
    float a = 0;
    for (auto _ : state) {
        // The ray turns by 0.01 radians each pass, so a full sweep takes about 628 rays and the
        // cost averages over many directions.
        a += 0.01f;
        RaycastHit hit;
        benchmark::DoNotOptimize(
            Physics::Raycast({0, 0, 0}, {std::cos(a), 0, std::sin(a)}, 50, hit));
    }
}
BENCHMARK(BM_RaycastAmongStaticBoxes);

}  // namespace
