// One frame of a level in full fight: the player and both allies in the middle of fifty
// cannibals closing in, every system running (AI, state machines, paths, physics, shots).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "allies/BaseAllyBehaviour.h"
#include "economy/Inventory.h"
#include "enemies/EnemyBehaviour.h"
#include "entities/EntityStats.h"
#include "entities/PlayerBehaviour.h"
#include "level/LevelManager.h"
#include "platform/data/Content.h"
#include "platform/data/DataPaths.h"
#include "platform/data/Reflection.h"
#include "platform/data/SceneData.h"
#include "platform/math/Random.h"
#include "platform/object/Instantiate.h"
#include "platform/object/Layers.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"

namespace {

// The total wanted, the level's own cannibals included; the setup spawns only the shortfall.
constexpr int Enemies = 50;
constexpr float Frame = 1.0f / 60.0f;

// Health high enough that nobody dies while the benchmark runs: the fight stays the same size.
void Toughen(game::EntityStats& stats, float health) {
    // The maximum is a private field, so it is found by name through the type's reflection table
    // and written through a raw pointer. The cast holds only while _maxHealth is a float. The
    // reset follows the write so that it works from the new maximum.
    const engine::TypeInfo* t = stats.GetTypeInfo();
    const engine::FieldInfo* f = t->FindField("_maxHealth");
    *static_cast<float*>(f->address(t->fromComponent(&stats))) = health;
    stats.ResetHealth();
}

void BM_LevelFrameWithAlliesAndFiftyEnemies(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / "hivebreak-ally-fight-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::SetDataDir(dir);
    engine::LoadLayerTable(engine::ContentRoot() / "layers.json");
    game::Inventory::ResetForTests();
    game::LevelManager::CurrentLevelIndex = 0;
    engine::Random::InitState(1);
    auto world = std::make_unique<engine::World>();
    world->SetBuildList(engine::LoadBuildList(engine::ContentRoot() / "scenes.json"));
    world->LoadSceneNow(*world->BuildIndexOf("Level1"));
    // One step runs before the level manager, the player and its stats are looked up and used.
    world->Step(Frame);
    game::LevelManagerAccess::SetStarted(*game::LevelManager::Instance);

    auto* player = engine::FindObjectOfType<game::PlayerBehaviour>();
    Toughen(*player->Stats(), 1e9f);
    const engine::Vector3 centre = player->transform().position() + engine::Vector3(0, 0, 8);
    int count = static_cast<int>(engine::FindObjectsOfType<game::EnemyBehaviour>().size());
    const engine::GameObject* cannibal = engine::LoadPrefab("Cannibal");
    // Two counters on purpose: count starts at the enemies already in the level, while i starts at
    // 0 and drives only the placing. A level with fifty or more gets no extra ones.
    for (int i = 0; count < Enemies; ++i, ++count) {
        float a = 0.6f * static_cast<float>(i);
        // The radius grows from 5 to 9.75 and starts over every 20 spawns, while the angle keeps
        // turning by 0.6 rad. Spawn 10 stands at 6 rad and radius 7.5.
        float r = 5 + 0.25f * static_cast<float>(i % 20);
        engine::Instantiate(*cannibal,
                            centre + engine::Vector3(std::cos(a) * r, 0, std::sin(a) * r),
                            engine::IdentityRotation(), nullptr);
    }
    // Searched again after the spawning, so the level's own enemies and the added ones are both
    // covered.
    for (game::EnemyBehaviour* e : engine::FindObjectsOfType<game::EnemyBehaviour>())
        if (e->Stats()) Toughen(*e->Stats(), 1e9f);
    for (int i = 0; i < 120; ++i) world->Step(Frame);  // the packs close in

    // Each iteration is the next frame of the same fight, not a fresh start.
    for (auto _ : state) world->Step(Frame);

    // Taken after the timing, as a sign of whether the allies still had targets at the end.
    int fighting = 0;
    for (game::BaseAllyBehaviour* a : engine::FindObjectsOfType<game::BaseAllyBehaviour>())
        if (a->TargetExist()) ++fighting;
    state.counters["enemies"] =
        static_cast<double>(engine::FindObjectsOfType<game::EnemyBehaviour>().size());
    state.counters["allies_fighting"] = fighting;
    world.reset();
    game::Inventory::ResetForTests();
}

BENCHMARK(BM_LevelFrameWithAlliesAndFiftyEnemies)->Unit(benchmark::kMicrosecond);

}  // namespace
