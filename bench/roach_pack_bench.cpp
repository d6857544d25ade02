// Packs of the game's roaches (the shipped "Roach" template) each round a human that does not
// die, on one open floor: every roach runs its state machine, chases, bites, backs off and
// circles, with path following, avoidance and collide-and-slide moves. One frame of the whole
// level per iteration; the per-roach time shows how the cost grows with the pack.
#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/GameConstants.h"
#include "entities/EntityStats.h"
#include "entities/HumanBehaviour.h"
#include "level/LevelManager.h"
#include "platform/data/Content.h"
#include "platform/data/Reflection.h"
#include "platform/data/SceneData.h"
#include "platform/math/Random.h"
#include "platform/navigation/SceneNavMesh.h"
#include "platform/object/Instantiate.h"
#include "platform/object/Layers.h"
#include "platform/object/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/services/Log.h"

using namespace engine;

namespace {

constexpr int PackSize = 25;

// A designer field by its data name, as a scene would set it.
template <class V>
void SetDesignerField(Component& c, std::string_view name, const V& value) {
    const TypeInfo* t = c.GetTypeInfo();
    const FieldInfo* f = t ? t->FindField(name) : nullptr;
    if (!f) throw std::runtime_error("no designer field " + std::string(name));
    void* member = f->address(t->fromComponent(&c));
    if (f->kind == FieldKind::Enum)
        f->setEnum(member, static_cast<int>(value));
    else
        *static_cast<V*>(member) = value;
}
constexpr float PackSpacing = 24;  // units between the humans, so packs do not mix

void BuildPacks(World& world, int roaches) {
    LoadLayerTable(ContentRoot() / "layers.json");
    const int packs = (roaches + PackSize - 1) / PackSize;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(packs))));
    const float extent = side * PackSpacing;
    GameObject* floor = CreateGameObject("Floor");
    floor->SetLayer(game::GameConstants::SolidLayerIndex);
    floor->transform().SetPosition({extent / 2, -0.5f, extent / 2});
    floor->AddComponent<BoxCollider>()->size = {extent, 1, extent};
    if (!BakeSceneNavMesh(world.scene())) throw std::runtime_error("no navigation mesh");
    auto* level = CreateGameObject("LevelManager")->AddComponent<game::LevelManager>();
    game::LevelManagerAccess::SetStarted(*level);

    const GameObject* roach = LoadPrefab("Roach");
    int made = 0;
    for (int p = 0; p < packs; ++p) {
        const Vector3 centre((p % side + 0.5f) * PackSpacing, 0, (p / side + 0.5f) * PackSpacing);
        GameObject* human = CreateGameObject("Human");
        human->SetActive(false);
        human->SetLayer(game::GameConstants::AllyLayerIndex);
        human->transform().SetPosition(centre);
        human->AddComponent<CharacterController>()->center = {0, 1, 0};
        auto* stats = human->AddComponent<game::EntityStats>();
        SetDesignerField(*stats, "_type", game::EntityType::Player);
        SetDesignerField(*stats, "_maxHealth", 1e9f);
        auto* h = human->AddComponent<game::HumanBehaviour>();
        SetDesignerField(*h, "_maxAttackersCount", PackSize * 2);
        human->SetActive(true);
        // The pack on a ring round its human, within its chasing radius.
        for (int i = 0; i < PackSize && made < roaches; ++i, ++made) {
            float a = 6.2831853f * static_cast<float>(i) / PackSize;
            float r = 5 + static_cast<float>(i % 3);
            Instantiate(*roach, centre + Vector3(std::cos(a) * r, 0, std::sin(a) * r),
                        IdentityRotation());
        }
    }
}

void BM_RoachPackFrame(benchmark::State& state) {
    Log::SetQuiet(true);
    const int count = static_cast<int>(state.range(0));
    Random::InitState(1);
    World world;
    try {
        BuildPacks(world, count);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    // Past the first seconds, where every roach finds its human and the packs close in.
    for (int i = 0; i < 180; ++i) world.Step(1.0f / 60);
    for (auto _ : state) world.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["roaches"] = count;
    state.counters["us_per_roach"] = benchmark::Counter(
        static_cast<double>(count) * 1e-6,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Log::SetQuiet(false);
    LayerTable::Get().ResetToDefaults();
}

}  // namespace

BENCHMARK(BM_RoachPackFrame)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);
