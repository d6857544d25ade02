#include "enemies/TestRoachBehaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "enemies/RoachFixture.h"
#include "enemies/states/RoachCirclingState.h"
#include "platform/math/Random.h"

namespace game {
namespace {

using engine::Vector3;
using hbtest::SetField;

// The ordinary roach against one ally on an open floor; the player stands far off, out of
// every roach's reach, unarmed.
class RoachTest : public enemies_test::RoachFixture {
protected:
    void SetUp() override {
        engine::Random::InitState(1);
        MakePlayer({}, {40, 0, 40});
        DisarmPlayer();
    }

    TestRoachBehaviour* Roach(const Vector3& at, float attackRate = 1, float rageChance = 0) {
        return Enemy<TestRoachBehaviour>(
            at, 30,
            [&](TestRoachBehaviour& r) {
                SetField(r, "_rageChance", rageChance);
                SetField(r, "_attackRadius", 1.2f);
                SetField(r, "_attackRate", attackRate);
                SetField(r, "_damage", 7.0f);
                SetField(r, "_chasingRadius", 10.0f);
                SetField(r, "_safeRadius", 3.0f);
                SetField(r, "EnableAvoiding", true);
            },
            "Roach");
    }
};

TEST_F(RoachTest, ARoachChasesBitesInReachThenBacksOffUntilItsNextBite) {
    HumanBehaviour* ally = Ally({0, 0, 0});
    Bake();
    TestRoachBehaviour* roach = Roach({0, 0, 6});
    Start();

    ASSERT_TRUE(RunUntilState(roach, "RoachChasing", 1)) << "found the ally on its scan";
    ASSERT_TRUE(RunUntilState(roach, "RoachAttack", 5));
    EXPECT_LT(roach->DistanceToTarget(), 1.2f);
    EXPECT_FALSE(roach->EnableAvoiding) << "no avoiding while biting";
    Seconds(0.45f);
    EXPECT_EQ(ally->CurrentHealth(), 100) << "the bite lands after its delay";
    Seconds(0.1f);
    EXPECT_EQ(ally->CurrentHealth(), 93);

    // Between bites, too close: it has backed away facing its target, and chases for the
    // next bite once that is allowed.
    EXPECT_EQ(StateOf(roach), "RoachRetreating");
    EXPECT_TRUE(roach->EnableAvoiding) << "back on after the bite";
    auto states = StatesDuring(roach, 2);
    ASSERT_GE(states.size(), 3u) << ::testing::PrintToString(states);
    EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + 3),
              (std::vector<std::string>{"RoachRetreating", "RoachChasing", "RoachAttack"}));
}

TEST_F(RoachTest, ARetreatingRoachChasesAgainOnceItsTargetLeavesTheSafeRadius) {
    HumanBehaviour* ally = Ally({0, 0, 0});
    Bake();
    TestRoachBehaviour* roach = Roach({0, 0, 1.2f}, 100);  // its bite never comes
    SetField(*roach, "_safeRadius", 6.0f);                 // beyond the 4 it backs off to
    SetStateField(*roach, "_retreatingState", "_retreatingTime", engine::Vector2(30, 30));
    Start();
    ASSERT_TRUE(RunUntilState(roach, "RoachRetreating", 1));
    Seconds(1);
    EXPECT_EQ(StateOf(roach), "RoachRetreating");
    EXPECT_GT(roach->DistanceToTarget(), 3.5f) << "backed away";
    EXPECT_LT(roach->DistanceToTarget(), 4.5f) << "but not beyond its retreating radius";

    ally->TeleportTo({0, 0, -4});
    Frames(1);
    EXPECT_EQ(StateOf(roach), "RoachChasing") << "at once, long before its retreat time";
}

TEST_F(RoachTest, ACirclingRoachGoesSidewaysAndReversesAtAnObstacle) {
    Ally({0, 0, 0});
    Bake();
    TestRoachBehaviour* roach = Roach({0, 0, 2.5f}, 100);
    SetField(*roach, "_safeRadius", 10.0f);
    SetStateField(*roach, "_circlingState", "_circlingRange", 0.0f);
    Start();
    ASSERT_TRUE(RunUntilState(roach, "RoachRetreating", 1));
    Seconds(0.5f);  // it now faces the ally, along -z: its right is -x
    Wall({-1.3f, 1, 2.5f}, {0.5f, 2, 6});
    auto* circling =
        dynamic_cast<AI::RoachCirclingState*>(roach->StateMachine().GetState("RoachCircling"));
    ASSERT_NE(circling, nullptr);
    // Enter until it sets off towards the wall; its first side probe sees the wall.
    for (int i = 0; i < 50 && (i == 0 || circling->Direction() != 1); ++i)
        roach->StateMachine().Initialize(circling);
    ASSERT_EQ(circling->Direction(), 1);
    const float x = roach->transform().position().x;
    Frames(1);
    EXPECT_EQ(circling->Direction(), -1);
    Seconds(1);
    EXPECT_EQ(StateOf(roach), "RoachCircling");
    EXPECT_GT(roach->transform().position().x, x + 0.5f) << "went sideways, away from the wall";
}

struct RageCase {
    float chance;
    bool rages;
};

class RoachRageTest : public RoachTest, public ::testing::WithParamInterface<RageCase> {};

TEST_P(RoachRageTest, TheRageChanceDecidesOnEveryNewTarget) {
    const RageCase c = GetParam();
    HumanBehaviour* first = Ally({0, 0, 0}, 5, "First");
    HumanBehaviour* second = Ally({3, 0, 0}, 5, "Second");
    Bake();
    TestRoachBehaviour* roach = Roach({0, 0, 5}, 1, c.chance);
    Start();
    // The scan finds the first ally inside the group check: a rage there wins over the
    // group's own change to chasing.
    ASSERT_TRUE(RunUntilState(roach, c.rages ? "RoachRage" : "RoachChasing", 1));
    EXPECT_EQ(roach->Target(), first);
    if (c.rages) {
        ASSERT_TRUE(RunUntilState(roach, "RoachChasing", 3)) << "the rage ends";
    }
    Frames(2);
    roach->SetTarget(second);  // between phases that changed nothing
    EXPECT_EQ(StateOf(roach), c.rages ? "RoachRage" : "RoachChasing");
}

INSTANTIATE_TEST_SUITE_P(Chances, RoachRageTest,
                         ::testing::Values(RageCase{0, false}, RageCase{100, true}),
                         [](const auto& info) {
                             return std::string(info.param.rages ? "Always" : "Never");
                         });

TEST_F(RoachTest, ABiteWhoseTargetDiedDuringItsDelayDealsNothing) {
    HumanBehaviour* ally = Ally({0, 0, 0});
    Bake();
    TestRoachBehaviour* roach = Roach({0, 0, 1.1f});
    Start();
    ASSERT_TRUE(RunUntilState(roach, "RoachAttack", 3));
    ally->TakeDamage(AttackInfo(1000, behaviour, false));
    ASSERT_TRUE(ally->Stats()->IsDead());
    Seconds(1);
    EXPECT_EQ(ally->LastAttackInfo().Attacker(), behaviour) << "the roach's bite never landed";
    EXPECT_EQ(StateOf(roach), "RoachIdle");
}

TEST_F(RoachTest, ARoachFromThePoolComesBackWholeChasingThePlayer) {
    HumanBehaviour* ally = Ally({0, 0, 0});
    Bake();
    TestRoachBehaviour* roach = Roach({0, 0, 5});
    Start();
    ASSERT_TRUE(RunUntilState(roach, "RoachChasing", 3));
    Frames(3);  // phases that change nothing: a change on the re-spawn's new target may happen
    roach->TakeDamage(AttackInfo(100, ally, false));
    ASSERT_TRUE(roach->IsDead());
    Frames(2);
    EXPECT_EQ(StateOf(roach), "RoachChasing") << "the dead keep their state, already left";

    SetField(*roach, "_rageChance", 100.0f);  // the new target's roll must leave nothing behind
    roach->OnObjectSpawn();
    EXPECT_FALSE(roach->IsDead());
    EXPECT_EQ(Fired(roach, engine::Animator::StringToHash("Rage")), 1) << "it did roll a rage";
    EXPECT_TRUE(roach->EnableAvoiding);
    EXPECT_EQ(roach->Target(), behaviour);
    EXPECT_EQ(StateOf(roach), "RoachIdle");
    Frames(1);
    EXPECT_EQ(StateOf(roach), "RoachChasing");
    EXPECT_EQ(roach->gameObject().layer(), GameConstants::EnemyLayerIndex);
}

}  // namespace
}  // namespace game
