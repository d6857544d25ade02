#include <gtest/gtest.h>

#include "platform/math/Random.h"
#include "platform/object/SceneHash.h"
#include "platform/object/World.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"

namespace {

using engine::Vector3;

// Wanders with random steps, spawns and destroys followers, and waits random times in a
// routine: every source of variation a level has, driven by the one random source.
struct Wanderer : engine::Component {
    engine::Routine Life() {
        for (;;) {
            co_await engine::WaitSeconds(engine::Random::Range(0.05f, 0.3f));
            auto* f = engine::CreateGameObject("follower");
            f->transform().SetPosition(transform().position() + engine::Random::InsideUnitSphere());
            if (engine::Random::Value() < 0.5f) engine::Destroy(f);
        }
    }
    void Start() override { StartCoroutine(Life()); }
    void Update() override {
        transform().Translate(engine::Random::OnUnitSphere() * engine::Time::deltaTime());
    }
};

std::uint64_t RunWorld(std::uint64_t seed) {
    engine::Random::InitState(seed);
    engine::World world;
    for (int i = 0; i < 5; ++i) engine::CreateGameObject("w")->AddComponent<Wanderer>();
    for (int i = 0; i < 300; ++i) world.Step(1.0f / 60);
    return engine::SceneHash(world.scene());
}

TEST(Determinism, TheSameSeedGivesTheSameRunAndAnotherSeedAnother) {
    std::uint64_t a = RunWorld(7);
    EXPECT_EQ(RunWorld(7), a);
    EXPECT_NE(RunWorld(8), a);
}

}  // namespace
