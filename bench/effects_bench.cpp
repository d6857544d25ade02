// The cost of the effects: one particle system of 100,000 live particles updated and written
// for drawing each frame, and a frame of level 1 played by the bot with every effect on
// against the same frames with the effects switched off (headless, and drawn off screen).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "LevelWorld.h"
#include "app/AutoplayBot.h"
#include "core/GameSettings.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"

namespace {

void BM_ParticlesUpdateAndWrite(benchmark::State& state) {
    engine::World world;
    auto* p = engine::CreateGameObject("fx")->AddComponent<engine::ParticleSystem>();
    const int count = static_cast<int>(state.range(0));
    p->maxParticles = count;
    p->startLifetimeMin = p->startLifetimeMax = 1e6f;  // none dies: the count stays put
    p->gravityModifier = 0.5f;
    p->drag = 0.1f;
    p->renderMode = engine::ParticleRenderMode::Stretched;
    p->coneAngle = 180;
    p->Emit(count);
    std::vector<engine::ParticleInstance> out;
    for (auto _ : state) {
        p->Simulate(1.0f / 60);
        p->WriteInstances(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["particles"] = static_cast<double>(p->particleCount());
    state.counters["ns_per_particle"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticlesUpdateAndWrite)->Arg(100000)->Unit(benchmark::kMillisecond);

// Frames 150 to 750 of level 1 (the fighting after the start; 150 to 270 when drawn), per
// frame. Off is the player's own setting, as the settings screen switches it.
void BM_LevelFrame(benchmark::State& state, bool effects, bool draw) {
    const auto dir = bench::PrepareLevelBench("hivebreak-effects-bench");
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::SceneRenderer> renderer;
    if (draw) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = std::make_unique<engine::Window>(engine::WindowSettings{
            .title = "bench", .width = 1280, .height = 720, .hidden = true, .resizable = false});
        renderer = std::make_unique<engine::SceneRenderer>();
    }
    // Drawing runs on the software rasteriser here: fewer frames.
    const int Warmup = 150, Measured = draw ? 120 : 600;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Held in memory: the fresh save below does not take it back.
        game::GameSettings::SetEffects(effects);
        auto world = bench::FreshLevelWorld(dir, "Level1");
        if (!world) {
            state.SkipWithError("Level1 is not in the build list");
            return;
        }
        auto bot = std::make_shared<game::AutoplayBot>();
        engine::Input::SetSource(bot);
        for (int i = 0; i < Warmup; ++i) world->Step(1.0f / 60);
        state.ResumeTiming();
        for (int i = 0; i < Measured; ++i) {
            world->Step(1.0f / 60);
            if (renderer) {
                renderer->Render(*world, window->drawableWidth(), window->drawableHeight());
                window->SwapBuffers();
            }
        }
        frames += Measured;
        state.PauseTiming();
        engine::Input::SetSource(nullptr);
        world.reset();
        state.ResumeTiming();
    }
    game::GameSettings::SetEffects(true);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["s_per_frame"] = benchmark::Counter(
        static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_LevelFrame, HeadlessEffectsOn, true, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_LevelFrame, HeadlessEffectsOff, false, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_LevelFrame, DrawnEffectsOn, true, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_LevelFrame, DrawnEffectsOff, false, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
