/*
 * Times two hot paths of the animation code: parameter writes for a crowd of animators, and the
 * evaluation of a curve. Both build their data before the timed loop, so only the writes or the
 * lookup are measured. Their inputs change from one iteration to the next.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/animation/Animator.h"
#include "platform/math/AnimationCurve.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"

using namespace engine;

// One frame of a crowd: every humanoid writes its movement and aim parameters by id, three
// of them damped, as the movement and aiming steps do.
static void BM_AnimatorCrowdFrame(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    std::vector<Animator*> animators;
    for (int i = 0; i < count; ++i)
        animators.push_back(CreateGameObject("human")->AddComponent<Animator>());
    // Hashed once, outside the loop, so the timing holds no string hashing.
    const int names[] = {
        Animator::StringToHash("WeaponType"),      Animator::StringToHash("VelocityMagnitude"),
        Animator::StringToHash("ForwardVelocity"), Animator::StringToHash("HorizontalVelocity"),
        Animator::StringToHash("AimVertical"),     Animator::StringToHash("AimHorizontal"),
        Animator::StringToHash("IsDead")};
    float t = 0;
    for (auto _ : state) {
        // The moving t gives two of the damped parameters a new target every frame.
        t += 0.01f;
        for (Animator* a : animators) {
            a->SetFloat(names[0], 1.0f);
            a->SetFloat(names[1], 0.8f, 0.1f, 1.0f / 60);
            a->SetFloat(names[2], t, 0.1f, 1.0f / 60);
            a->SetFloat(names[3], -t, 0.1f, 1.0f / 60);
            a->SetFloat(names[4], 10.0f);
            a->SetFloat(names[5], -4.0f);
            a->SetBool(names[6], false);
        }
        benchmark::ClobberMemory();
    }
    // An item is one character's whole set of seven writes, not a single write.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AnimatorCrowdFrame)->Arg(300);

static void BM_AnimationCurveEvaluate(benchmark::State& state) {
    AnimationCurve curve;
    for (int i = 0; i < state.range(0); ++i) curve.AddKey(Keyframe{float(i), float(i % 3), 1, -1});
    float t = 0;
    for (auto _ : state) {
        t += 0.37f;
        // Keys sit at 0 to n-1 but t may run up to n, so the stretch past the last key is measured
        // too: with 3 keys, 2.22, 2.59 and 2.96 lie beyond the key at 2.
        if (t > float(state.range(0))) t = 0;
        benchmark::DoNotOptimize(curve.Evaluate(t));
    }
}
BENCHMARK(BM_AnimationCurveEvaluate)->Arg(3)->Arg(16);
