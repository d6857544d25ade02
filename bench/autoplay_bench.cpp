// Whole levels played by the autoplay bot at the headless run's fixed frame: how much faster
// than real time a level runs, bot, AI, physics and all.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "LevelWorld.h"
#include "app/AutoplayBot.h"
#include "app/AutoplayRun.h"
#include "platform/object/World.h"

namespace {

void BM_AutoplayLevel(benchmark::State& state, const std::string& level) {
    const auto dir = bench::PrepareLevelBench("hivebreak-autoplay-bench");
    // Both totals run over all iterations and are turned into counters at the end.
    double gameSeconds = 0;
    long frames = 0;
    for (auto _ : state) {
        // Emptying the folder and loading the level stay out of the timing; only the play itself
        // counts.
        state.PauseTiming();
        auto world = bench::FreshLevelWorld(dir, level);
        if (!world) {
            state.SkipWithError("the level is not in the build list");
            return;
        }
        state.ResumeTiming();
        game::AutoplayResult r = game::RunAutoplay(*world, {});
        // A run that ends any other way stops the benchmark with an error, so the figures come
        // from won levels only.
        if (r.outcome != game::AutoplayOutcome::Victory) {
            state.SkipWithError("the bot did not win");
            return;
        }
        gameSeconds += r.gameSeconds;
        frames += r.frames;
        // Tearing the world down is not timed either.
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    // Game seconds divided by measured seconds: 300 seconds of play in 2 measured seconds would
    // show as 150. The frames counter is instead the average per iteration.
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
