// One iteration is one frame: every owner's task table is updated once with a 60 Hz delta.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/TaskManager.h"

namespace {

constexpr int OwnerCount = 1000;
constexpr float FrameDelta = 1.0f / 60.0f;

// Shaped like the AI code: a few activities flagged by name, some with a per-frame action,
// re-added from the owner's own step once they have expired.
struct Owner {
    game::TaskManager Tasks;
    int ActionCalls = 0;
    float Offset = 0.0f;  // staggers lifetimes so owners do not expire in lockstep

    void Act() { ++ActionCalls; }

    void Refill() {
        if (!Tasks.ContainsTask("Attack"))
            Tasks.AddTask("Attack", 0.5f + Offset, [this] { Act(); });
        if (!Tasks.ContainsTask("Chasing"))
            Tasks.AddTask("Chasing", 1.0f + Offset, [this] { Act(); });
        if (!Tasks.ContainsTask("Emote")) Tasks.AddTask("Emote", 2.0f + Offset);
        if (!Tasks.ContainsTask("Jump")) Tasks.AddTask("Jump", 0.25f + Offset);
        if (!Tasks.ContainsTask("AllyAvoiding")) {
            Tasks.AddTask("AllyAvoiding", 0.75f + Offset, [this] {
                Act();
                // Ends another activity from inside a method, as avoidance does.
                if (ActionCalls % 7 == 0) Tasks.RemoveTask("Chasing");
            });
        }
    }
};

std::vector<std::unique_ptr<Owner>> MakeOwners() {
    std::vector<std::unique_ptr<Owner>> owners;
    owners.reserve(OwnerCount);
    for (int i = 0; i < OwnerCount; ++i) {
        auto owner = std::make_unique<Owner>();
        owner->Offset = static_cast<float>(i % 10) * 0.05f;
        owner->Refill();
        owners.push_back(std::move(owner));
    }
    return owners;
}

void BM_TaskFrameWithChurn(benchmark::State& state) {
    auto owners = MakeOwners();
    for (auto _ : state) {
        for (auto& owner : owners) {
            owner->Tasks.UpdateTasks(FrameDelta);
            owner->Refill();
        }
    }
    benchmark::DoNotOptimize(owners.front()->ActionCalls);
    state.counters["owners"] = OwnerCount;
}
BENCHMARK(BM_TaskFrameWithChurn)->Unit(benchmark::kMicrosecond);

void BM_TaskFrameSteadyState(benchmark::State& state) {
    std::vector<std::unique_ptr<Owner>> owners;
    owners.reserve(OwnerCount);
    for (int i = 0; i < OwnerCount; ++i) {
        auto owner = std::make_unique<Owner>();
        Owner* self = owner.get();
        owner->Tasks.AddTask("Attack", 1e9f, [self] { self->Act(); });
        owner->Tasks.AddTask("Chasing", 1e9f, [self] { self->Act(); });
        owner->Tasks.AddTask("Emote", 1e9f);
        owner->Tasks.AddTask("Jump", 1e9f);
        owner->Tasks.AddTask("PlayerAvoiding", 1e9f, [self] { self->Act(); });
        owners.push_back(std::move(owner));
    }
    for (auto _ : state) {
        for (auto& owner : owners) owner->Tasks.UpdateTasks(FrameDelta);
    }
    benchmark::DoNotOptimize(owners.front()->ActionCalls);
    state.counters["owners"] = OwnerCount;
}
BENCHMARK(BM_TaskFrameSteadyState)->Unit(benchmark::kMicrosecond);

}  // namespace
