/*
 * Steps particle systems frame by frame and checks how many particles live, how they move and what
 * is written out for drawing. System builds a component with a fixed lifetime of 0.5 s, and each
 * test sets the rest before stepping or emitting. The last tests check that effects draw from a
 * random stream apart from the game's.
 */
#include "platform/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace {

using namespace engine;
constexpr float Frame = 1.0f / 60;

class ParticleSystemTest : public ::testing::Test {
protected:
    // The object is inactive during setup, so playOnAwake and the lifetime are already in place
    // when SetActive(true) wakes the component.
    ParticleSystem* System(bool playOnAwake = true) {
        GameObject* go = CreateGameObject("fx");
        go->SetActive(false);
        auto* p = go->AddComponent<ParticleSystem>();
        p->playOnAwake = playOnAwake;
        p->startLifetimeMin = p->startLifetimeMax = 0.5f;
        go->SetActive(true);
        return p;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(Frame);
    }
    World world;
};

TEST_F(ParticleSystemTest, BurstsAndRateEmitOverTheCycleAndParticlesRunOut) {
    ParticleSystem* p = System();
    p->duration = 1;
    p->bursts = {{0, 20}, {0.5f, 5}};
    p->rateOverTime = 60;
    Frames(1);
    EXPECT_EQ(p->particleCount(), 21);  // the burst at 0 and one from the rate
    Frames(30);                         // past 0.5 s: the second burst
    // The first burst is expiring by now, but the rate alone keeps about 30 particles alive, so
    // with the second burst's 5 the total still passes 25.
    EXPECT_GE(p->particleCount(), 20 + 5);
    Frames(40);  // the cycle is over and not looping: no more births
    EXPECT_FALSE(p->isEmitting());
    Frames(31);  // every particle lived 0.5 s
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleSystemTest, StopEndsBirthsRestartStartsOverAndEmitWorksWhileStopped) {
    ParticleSystem* p = System();
    p->looping = true;
    p->rateOverTime = 120;
    Frames(10);
    int live = p->particleCount();
    EXPECT_GT(live, 0);
    p->Stop();
    Frames(1);
    int stopped = p->particleCount();
    // An emitter still running would have added two in this frame (120 / 60).
    EXPECT_LE(stopped, live);  // running out, none born
    p->Emit(7);
    EXPECT_EQ(p->particleCount(), stopped + 7);
    p->Restart();
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FLOAT_EQ(p->time(), 0);
    EXPECT_TRUE(p->isEmitting());
}

TEST_F(ParticleSystemTest, GravityPullsAndTheCapHolds) {
    ParticleSystem* p = System(false);
    p->startSpeedMin = p->startSpeedMax = 0;
    p->gravityModifier = 1;
    p->maxParticles = 5;
    p->Emit(10);
    // Emit drops what exceeds the cap: ten asked for, five born.
    EXPECT_EQ(p->particleCount(), 5);
    Frames(15);
    // Starting from rest, 0.25 s of falling must pass -2. The particles live 0.5 s, so the loop
    // still has some to check.
    for (const Particle& q : p->particles()) EXPECT_LT(q.velocity.y, -2);
}

TEST_F(ParticleSystemTest, InstancesCarryWorldPlacesFadingColourAndStretchAlongTheVelocity) {
    ParticleSystem* p = System(false);
    p->simulationSpace = ParticleSpace::Local;
    p->renderMode = ParticleRenderMode::Stretched;
    p->startSpeedMin = p->startSpeedMax = 10;
    p->coneAngle = 0;
    p->color = Color(1, 0, 0, 1);
    p->endColor = Color(1, 0, 0, 0);
    p->transform().SetPosition({5, 0, 0});
    p->Emit(1);
    Frames(15);  // half its life
    std::vector<ParticleInstance> out;
    ASSERT_EQ(p->WriteInstances(out), 1u);
    EXPECT_NEAR(out[0].position.x, 5, 1e-4f);
    // Along z: 10 units/s for 0.25 s gives 2.5. The x of 5 comes from the system's own position,
    // added to the local one.
    EXPECT_NEAR(out[0].position.z, 2.5f, 1e-3f);
    EXPECT_NEAR(out[0].color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(out[0].axis.z, 10 * p->lengthScale, 1e-4f);
}

TEST_F(ParticleSystemTest, EffectsDrawNothingFromTheGamesRandomSource) {
    Random::InitState(5);
    // Taken before the system exists, so draws made during its setup would be noticed too.
    RandomState before = Random::State();
    ParticleSystem* p = System();
    p->rateOverTime = 500;
    p->looping = true;
    Frames(30);
    // Makes sure particles were really born; otherwise the unchanged state would prove nothing.
    EXPECT_GT(p->particleCount(), 0);
    EXPECT_EQ(Random::State(), before);
}

}  // namespace

namespace {

TEST(RandomEffectScope, EffectDrawsLeaveTheGamesSequenceAsItWas) {
    using engine::Random;
    Random::InitState(11);
    float first = Random::Value();
    Random::InitState(11);
    {
        Random::EffectScope effect;
        for (int i = 0; i < 5; ++i) Random::Range(0, 10);
        // Closes before the outer scope does, and the game's stream must still come back intact
        // after both.
        Random::EffectScope nested;
        Random::Value();
    }
    EXPECT_EQ(Random::Value(), first);
    // The effects' own stream is seeded too: the same seed gives the same effect draws.
    Random::InitState(11);
    float a, b;
    {
        Random::EffectScope effect;
        a = Random::Value();
    }
    Random::InitState(11);
    {
        Random::EffectScope effect;
        b = Random::Value();
    }
    EXPECT_EQ(a, b);
    // Same seed, different first value: the effect stream is not a copy of the game's.
    EXPECT_NE(a, first);
}

}  // namespace
