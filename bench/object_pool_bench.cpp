// Handing out pooled copies: one queue rotation, two activation changes and a placement.
#include <benchmark/benchmark.h>

#include "core/IPooledObject.h"
#include "core/ObjectPooler.h"
#include "platform/object/Scene.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"

namespace {

void BM_PoolSpawn(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::World world;
    engine::Scene templates("templates", -1, true);
    // A small effect: a root with three children, like a blood decal or a hit spark.
    engine::GameObject* prefab = templates.CreateObject("Spark");
    for (int i = 0; i < 3; ++i) templates.CreateObject("Part", &prefab->transform());
    auto* pooler = engine::CreateGameObject("Pooler")->AddComponent<game::ObjectPooler>();
    pooler->AddPool("Spark", prefab, static_cast<int>(state.range(0)));
    float x = 0;
    for (auto _ : state) {
        auto* go = pooler->SpawnObjectFromPool("Spark", {x, 0, 0}, engine::IdentityRotation());
        benchmark::DoNotOptimize(go);
        x += 0.01f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoolSpawn)->Arg(16)->Arg(256);

}  // namespace
