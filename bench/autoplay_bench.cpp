// Whole levels played by the autoplay bot at the headless run's fixed frame: how much faster
// than real time a level runs, bot, AI, physics and all.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AutoplayBot.h"
#include "app/AutoplayRun.h"
#include "economy/Inventory.h"
#include "level/LevelManager.h"
#include "platform/data/Content.h"
#include "platform/data/DataPaths.h"
#include "platform/data/SceneData.h"
#include "platform/math/Random.h"
#include "platform/object/Layers.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"

namespace {

void BM_AutoplayLevel(benchmark::State& state, const std::string& level) {
    engine::Log::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / "hivebreak-autoplay-bench";
    std::filesystem::create_directories(dir);
    engine::SetDataDir(dir);
    engine::LoadLayerTable(engine::ContentRoot() / "layers.json");
    double gameSeconds = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        game::Inventory::ResetForTests();
        game::LevelManager::CurrentLevelIndex = 0;
        engine::Random::InitState(1);
        auto world = std::make_unique<engine::World>();
        world->SetBuildList(engine::LoadBuildList(engine::ContentRoot() / "scenes.json"));
        auto index = world->BuildIndexOf(level);
        if (!index) {
            state.SkipWithError("the level is not in the build list");
            return;
        }
        world->LoadSceneNow(*index);
        state.ResumeTiming();
        game::AutoplayResult r = game::RunAutoplay(*world, {});
        if (r.outcome != game::AutoplayOutcome::Victory) {
            state.SkipWithError("the bot did not win");
            return;
        }
        gameSeconds += r.gameSeconds;
        frames += r.frames;
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(BM_AutoplayLevel, Level1, std::string("Level1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AutoplayLevel, Level2, std::string("Level2"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AutoplayLevel, Graveyard, std::string("Graveyard"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AutoplayLevel, Nest, std::string("Nest"))->Unit(benchmark::kMillisecond);

}  // namespace
