#include <benchmark/benchmark.h>

#include <vector>

#include "platform/animation/Animator.h"
#include "platform/graphics/CharacterRenderer.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"

using namespace engine;

// What the renderer does for each walking, aiming character every frame: the world step
// advances the posing state, then the culling box and the part matrices are taken.
static void BM_CharacterPoseFrame(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    std::vector<CharacterRenderer*> figures;
    for (int i = 0; i < count; ++i) {
        GameObject* human = CreateGameObject("human");
        human->transform().SetPosition(Vector3(i % 10, 0, i / 10));
        auto* animator = human->AddComponent<Animator>();
        animator->SetFloat("VelocityMagnitude", 0.8f);
        animator->SetFloat("ForwardVelocity", 1.0f);
        animator->SetFloat("AimVertical", 12.0f);
        animator->SetFloat("WeaponType", 1.0f);
        figures.push_back(human->AddComponent<CharacterRenderer>());
    }
    std::vector<PosedPart> parts;
    for (auto _ : state) {
        world.Step(1.0f / 60);
        for (CharacterRenderer* f : figures) {
            benchmark::DoNotOptimize(f->bounds());
            f->Pose(parts);
            benchmark::DoNotOptimize(parts.data());
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CharacterPoseFrame)->Arg(10)->Arg(100);
