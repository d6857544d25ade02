/*
 * Tests a roach that attacks by blowing itself up: whom the burst hurts, what the roach ignores
 * while exploding, when it sprints, and how it returns from the pool. The fixture seeds the random
 * numbers and keeps a disarmed player far off, so the allies near the origin are the ones it
 * meets. Each test places allies, bakes the navigation mesh, spawns the teen and starts the level
 * before running frames.
 */
#include "enemies/TeenRoachBehaviour.h"

#include <gtest/gtest.h>

#include "enemies/RoachFixture.h"
#include "platform/camera/CameraImpulse.h"
#include "platform/math/Random.h"

namespace game {
namespace {

using engine::Vector3;
using hbtest::SetField;

class TeenRoachTest : public enemies_test::RoachFixture {
protected:
    void SetUp() override {
        engine::Random::InitState(1);
        MakePlayer({}, {40, 0, 40});
        DisarmPlayer();
    }

    // Health is 30 and damage 20, the numbers behind the health checks below. The teen starts its
    // attack within 1.2 units, but the burst reaches 4.
    TeenRoachBehaviour* Teen(const Vector3& at) {
        return Enemy<TeenRoachBehaviour>(
            at, 30,
            [&](TeenRoachBehaviour& r) {
                SetField(r, "_rageChance", 0.0f);
                SetField(r, "_attackRadius", 1.2f);
                SetField(r, "_attackRate", 0.0f);
                SetField(r, "_damage", 20.0f);
                SetField(r, "_chasingRadius", 10.0f);
                SetField(r, "_explodeRadius", 4.0f);
            },
            "Teen");
    }
};

// The teen stops about 1.2 from the target, near z = 1.2. Beside is then about 2.8 away, inside
// the radius of 4, while Away is about 7.2 away and keeps its full health.
TEST_F(TeenRoachTest, TheExplosionHurtsEveryHumanInItsRadiusOnceAndKillsTheTeen) {
    HumanBehaviour* target = Ally({0, 0, 0}, 5, "Target");
    HumanBehaviour* beside = Ally({2.5f, 0, 0}, 5, "Beside");
    HumanBehaviour* away = Ally({0, 0, -6}, 5, "Away");
    Bake();
    TeenRoachBehaviour* teen = Teen({0, 0, 4});
    int jolts = 0;
    engine::CameraImpulse::OnJolt.Subscribe([&](const engine::CameraJolt&) { ++jolts; }, this);
    Start();
    ASSERT_TRUE(RunUntilState(teen, "RoachAttack", 4));
    EXPECT_TRUE(teen->Exploding());
    EXPECT_EQ(jolts, 0);

    // Hits and pushes during the explosion do nothing.
    teen->TakeDamage(AttackInfo(25, target, false));
    teen->TakeRecoil({0, 0, 300});
    EXPECT_EQ(teen->CurrentHealth(), 30);
    Seconds(0.3f);
    auto* physics = teen->gameObject().GetComponent<ControllerPhysics>();
    EXPECT_EQ(glm::length(physics->ForceVelocity()), 0);

    Seconds(0.3f);
    EXPECT_TRUE(teen->IsDead());
    EXPECT_EQ(target->CurrentHealth(), 80);
    EXPECT_EQ(beside->CurrentHealth(), 80) << "not its target, but within the radius";
    EXPECT_EQ(away->CurrentHealth(), 100);
    Seconds(1);
    EXPECT_EQ(target->CurrentHealth(), 80) << "once";
    EXPECT_EQ(jolts, 1) << "the burst shakes the camera once";
    // The handler captures a local counter by reference and the event is static, so the
    // subscription must end with the test.
    engine::CameraImpulse::OnJolt.UnsubscribeOwner(this);
    EXPECT_FALSE(teen->gameObject().activeSelf()) << "the burst body goes soon";
}

TEST_F(TeenRoachTest, ATeenSprintsOnlyNearItsTarget) {
    Ally({0, 0, 0});
    Bake();
    TeenRoachBehaviour* teen = Teen({0, 0, 9});
    Start();
    ASSERT_TRUE(RunUntilState(teen, "RoachChasing", 1));
    Seconds(0.5f);
    EXPECT_NEAR(teen->CurrentSpeed(), 2.25f, 0.01f);
    while (teen->DistanceToTarget() > 4.5f && StateOf(teen) == "RoachChasing") Frames(1);
    Frames(2);
    EXPECT_NEAR(teen->CurrentSpeed(), 4.5f, 0.01f);
}

TEST_F(TeenRoachTest, ATeenFromThePoolIsNoLongerImmune) {
    Ally({0, 0, 0});
    Bake();
    TeenRoachBehaviour* teen = Teen({0, 0, 2});
    Start();
    ASSERT_TRUE(RunUntilState(teen, "RoachAttack", 3));
    Seconds(1);
    ASSERT_TRUE(teen->IsDead());

    teen->gameObject().SetActive(true);
    teen->OnObjectSpawn();
    EXPECT_FALSE(teen->Exploding());
    EXPECT_EQ(StateOf(teen), "RoachIdle");
    teen->TakeDamage(AttackInfo(10, behaviour, false));
    // The respawn restored the full 30 health, so a hit of 10 leaves 20. Had the immunity stayed
    // on, it would still read 30.
    EXPECT_EQ(teen->CurrentHealth(), 20);
}

}  // namespace
}  // namespace game
