/*
 * Times four small math calls: a bounded random integer, a random point on the unit sphere, a turn
 * towards a look direction and a world to screen projection. The two random benchmarks seed the
 * generator first, so every run starts from the same state. Results pass through DoNotOptimize,
 * which keeps the compiler from dropping the work.
 */
#include <benchmark/benchmark.h>

#include "platform/camera/CameraProjection.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"

using namespace engine;

static void BM_RandomRangeInt(benchmark::State& state) {
    Random::InitState(1);
    for (auto _ : state) benchmark::DoNotOptimize(Random::Range(0, 1000));
}
BENCHMARK(BM_RandomRangeInt);

static void BM_RandomOnUnitSphere(benchmark::State& state) {
    Random::InitState(1);
    for (auto _ : state) benchmark::DoNotOptimize(Random::OnUnitSphere());
}
BENCHMARK(BM_RandomOnUnitSphere);

// The turning step every actor takes each frame.
static void BM_LookRotationRotateTowards(benchmark::State& state) {
    Quaternion current = IdentityRotation();
    Vector3 direction(0.3f, 0, -1);
    for (auto _ : state) {
        // The result feeds the next turn, so later iterations time a rotation that has already
        // reached the fixed direction.
        current = Mathf::RotateTowards(current, Mathf::LookRotation(direction), 0.5f);
        benchmark::DoNotOptimize(current);
    }
}
BENCHMARK(BM_LookRotationRotateTowards);

// What a health bar or target pointer pays per tracked object.
static void BM_WorldToScreenPoint(benchmark::State& state) {
    CameraProjection camera;
    camera.rotation = Mathf::Euler(30, 20, 0);
    Vector3 point(3, 1, 12);
    for (auto _ : state) {
        benchmark::DoNotOptimize(camera.WorldToScreenPoint(point));
        // Moving the point keeps the projection from being computed once and reused. Floats near 3
        // are about 2.4e-7 apart, so the step is not lost in rounding.
        point.x += 1e-6f;
    }
}
BENCHMARK(BM_WorldToScreenPoint);
