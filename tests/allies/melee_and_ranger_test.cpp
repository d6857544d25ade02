#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "allies/AllyFixture.h"
#include "platform/math/Random.h"

namespace game {
namespace {

using allies_test::AllyFixture;
using allies_test::StandingEnemy;
using engine::Vector3;
using hbtest::Frame;
using hbtest::SetField;

// The level waits for its start unless a test starts it: the allies' machines stand still,
// so only the attack under test acts.
class MeleeAndRangerTest : public AllyFixture {
protected:
    void SetUp() override { MakeSquadPlayer(); }
};

// Every enemy in the strike's sphere is pushed the same way, from the ally towards its
// target, and slowed for one second; the target itself may be out of the sphere.
TEST_F(MeleeAndRangerTest, TheMeleeStrikePushesEveryEnemyAlongOneVectorAndSlowsItForASecond) {
    engine::GameObject* point = engine::CreateGameObject("DamagePoint");
    point->transform().SetPosition({10, 0, 1});
    MeleeAllyBehaviour* ally = Melee({10, 0, 0}, [point](MeleeAllyBehaviour& a) {
        SetField(a, "_damagePoint", engine::Ref<engine::GameObject>(point));
        SetField(a, "_applyDamageRadius", 1.0f);
    });
    StandingEnemy* target = Standing({13, 0, 3});  // off to the right, out of the sphere
    std::vector<StandingEnemy*> struck{Standing({10, 0, 1.2f}), Standing({10.6f, 0, 1}),
                                       Standing({9.5f, 0, 1.5f})};
    ally->SetTarget(target);
    ally->StartAttack();
    Seconds(0.3f + Frame);
    const Vector3 push = glm::normalize(Vector3(3, 0, 3)) * 100.0f;
    for (StandingEnemy* e : struck) {
        auto* physics = e->gameObject().GetComponent<ControllerPhysics>();
        // The controller physics has drained one frame of drag since the push.
        Vector3 pushed = glm::normalize(physics->ForceVelocity());
        EXPECT_NEAR(glm::dot(pushed, glm::normalize(push)), 1, 1e-3f);
        EXPECT_FLOAT_EQ(e->SpeedMultiplyer(), 0.75f);
        EXPECT_FLOAT_EQ(e->CurrentHealth(), 1000 - 20);
    }
    EXPECT_FLOAT_EQ(target->CurrentHealth(), 1000) << "out of the sphere";
    Seconds(1);
    for (StandingEnemy* e : struck) EXPECT_FLOAT_EQ(e->SpeedMultiplyer(), 1);
}

TEST_F(MeleeAndRangerTest, AStrikeWhoseTargetDiedInTheDelayHitsNothing) {
    MeleeAllyBehaviour* ally = Melee({10, 0, 0});
    StandingEnemy* target = Standing({10, 0, 0.8f});
    StandingEnemy* beside = Standing({10.5f, 0, 0.5f});
    ally->SetTarget(target);
    ally->StartAttack();
    target->Stats()->InstaDeath();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(beside->CurrentHealth(), 1000);
}

TEST_F(MeleeAndRangerTest, ThreeZeroSpreadShotsHitTheSameEnemyThreeTimesAndSlowItThrice) {
    RangerAllyBehaviour* ranger = Ranger({10, 0, 0}, [](RangerAllyBehaviour& a) {
        SetField(a, "_bulletCount", 3);
        SetField(a, "_spreadHorizontal", 0.0f);
        SetField(a, "_spreadVertical", 0.0f);
    });
    StandingEnemy* target = Standing({10, 0, 6});
    int hits = 0;
    target->Stats()->OnDamageTaken.Subscribe([&] { ++hits; });
    ranger->SetTarget(target);
    ranger->StartAttack();
    Seconds(0.2f + Frame);
    EXPECT_EQ(hits, 3);
    EXPECT_FLOAT_EQ(target->CurrentHealth(), 1000 - 3 * 5);
    EXPECT_NEAR(target->SpeedMultiplyer(), 0.75f * 0.75f * 0.75f, 1e-5f);
    Seconds(1.5f);
    EXPECT_NEAR(target->SpeedMultiplyer(), 1, 1e-5f);
}

TEST_F(MeleeAndRangerTest, TheSpreadTurnsAboutFixedWorldAxes) {
    RangerAllyBehaviour* ranger = Ranger({10, 0, 0}, [](RangerAllyBehaviour& a) {
        SetField(a, "_spreadHorizontal", 0.0f);
        SetField(a, "_spreadVertical", 0.3f);
    });
    // Straight along z the first turn changes nothing, and without a horizontal spread the
    // second does not either.
    Vector3 z = ranger->GetSpreadDirection({0, 0, 1});
    EXPECT_NEAR(glm::length(z - Vector3(0, 0, 1)), 0, 1e-6f);
    // Along x it tilts down by the drawn share of the vertical spread, staying a unit vector.
    engine::RandomState s = engine::Random::State();
    float r1 = engine::Random::Range(0.0f, 1.0f);
    engine::Random::SetState(s);
    Vector3 x = ranger->GetSpreadDirection({1, 0, 0});
    float v = 0.3f * r1;
    EXPECT_NEAR(x.x, std::cos(v), 1e-5f);
    EXPECT_NEAR(x.y, -std::sin(v), 1e-5f);
    EXPECT_NEAR(x.z, 0, 1e-6f);
}

// A ranger walking back from beyond the leash still fires at an enemy in reach and in front,
// and goes on walking back.
TEST_F(MeleeAndRangerTest, ARangerBeyondTheLeashFiresOnItsWayBack) {
    Start();
    RangerAllyBehaviour* ranger = Ranger({1.5f, 0, -14}, [](RangerAllyBehaviour& a) {
        SetField(a, "_attackRadius", 6.0f);
        SetField(a, "_spreadHorizontal", 0.0f);  // every shot on the target
        SetField(a, "_spreadVertical", 0.0f);
        SetField(a, "_chasingRadius", -1.0f);
    });
    ranger->transform().SetRotation(glm::angleAxis(glm::radians(180.0f), engine::Vectors::up));
    StandingEnemy* e = Standing({1.5f, 0, -18});
    Frames(2);
    ASSERT_EQ(StateOf(ranger), "MoveToPlayerState");
    ranger->SetTarget(e);
    std::vector<std::string> states;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        if (states.empty() || states.back() != StateOf(ranger)) states.push_back(StateOf(ranger));
    }
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states[0], "MoveToPlayerState");
    EXPECT_EQ(states[1], "AttackState");
    EXPECT_EQ(states[2], "MoveToPlayerState");
    Seconds(0.3f);
    EXPECT_LT(e->CurrentHealth(), 1000) << "the burst landed";
}

}  // namespace
}  // namespace game
