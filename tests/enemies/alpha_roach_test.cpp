/*
 * Steps an alpha roach through its charge, frame by frame, and checks which states it enters,
 * where it stops and whom it pushes aside. Other tests cover its choice of target, its immunity to
 * slow-downs and recoil, and its retreat between bites. In each test the navigation mesh is baked
 * before the alpha is made, and walls have to stand before the bake to be part of it. Tests that
 * need the alpha to act then call Start and step until a named state appears. The layer table is
 * shared by the whole process, so it is loaded before each test and reset after it.
 */
#include "enemies/AlphaRoach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <glm/geometric.hpp>

#include "enemies/RoachFixture.h"
#include "enemies/TestRoachBehaviour.h"
#include "platform/math/Random.h"
#include "platform/object/Layers.h"

namespace game {
namespace {

using engine::Vector3;
using hbtest::SetField;
using States = std::vector<std::string>;

bool Went(const States& states, const char* state) {
    return std::find(states.begin(), states.end(), state) != states.end();
}

// The player at the origin, unarmed; the alpha somewhere along +z.
class AlphaRoachTest : public enemies_test::RoachFixture {
protected:
    void SetUp() override {
        // The shipped layers: the charging alpha passes through entities.
        engine::LoadLayerTable(std::filesystem::path(HB_SOURCE_DATA_DIR) / "layers.json");
        // A fixed seed gives each test the same random sequence on every run.
        engine::Random::InitState(1);
        MakePlayer();
        DisarmPlayer();
    }
    void TearDown() override { engine::LayerTable::Get().ResetToDefaults(); }

    // Builds an alpha with 300 health and known tuning. The distance to ram is what the tests
    // vary: the default 6 lets a far alpha charge, 1 permits a charge from only 2 away, and 50
    // rules the charge out.
    AlphaRoach* Alpha(const Vector3& at, float distanceToRam = 6) {
        return Enemy<AlphaRoach>(
            at, 300,
            [&](AlphaRoach& a) {
                SetField(a, "_rageChance", 0.0f);
                SetField(a, "_chasingRadius", 20.0f);
                SetField(a, "_distanceToRam", distanceToRam);
                SetField(a, "_attackRadius", 1.2f);
                SetStateField(a, "_ramState", "_checkObstacleOffset", Vector3(0, 0.6f, 0));
                SetStateField(a, "_preparingState", "_preparingTime", 0.5f);
                SetStateField(a, "_ramState", "_ramMaxSpeed", 10.0f);
            },
            "Alpha");
    }
};

TEST_F(AlphaRoachTest, AChargeThatMeetsAWallEndsInTheStun) {
    // The wall is 0.5 deep around z = 7, so its face towards the alpha lies at z = 7.25, the bound
    // checked at the end. It stands across the straight line from the alpha to the player.
    Wall({0, 1, 7}, {10, 2, 0.5f});
    Bake();
    AlphaRoach* alpha = Alpha({0, 0, 15});
    Start();
    States states = StatesDuring(alpha, 4);
    EXPECT_TRUE(Went(states, "Ram")) << ::testing::PrintToString(states);
    EXPECT_TRUE(Went(states, "RamObstacleHit")) << ::testing::PrintToString(states);
    EXPECT_FALSE(Went(states, "AlphaRamAttack"));
    EXPECT_GT(alpha->transform().position().z, 7.25f) << "stopped at the wall";
    EXPECT_EQ(alpha->gameObject().layer(), GameConstants::EnemyLayerIndex) << "back after";
    EXPECT_FALSE(alpha->IsRamAttack);
}

TEST_F(AlphaRoachTest, AChargeAtANearTargetStillRunsTheMinimumDistance) {
    Bake();
    AlphaRoach* alpha = Alpha({0, 0, 2}, 1);
    Start();
    // Stepping stops once the charge has begun, so the position taken next is where the run
    // starts.
    ASSERT_TRUE(RunUntilState(alpha, "Ram", 2));
    const Vector3 start = alpha->transform().position();
    EXPECT_EQ(alpha->gameObject().layer(), GameConstants::IgnoreEntityLayerIndex);
    ASSERT_TRUE(RunUntilState(alpha, "AlphaRamAttack", 3)) << "arrived, no stun";
    const Vector3 run = alpha->transform().position() - start;
    // Height is left out, so only ground distance counts. The alpha sets off about 2 from the
    // player and runs 3, which ends the charge roughly 1 beyond it.
    EXPECT_NEAR(glm::length(Vector3(run.x, 0, run.z)), 3, 0.25f) << "through the player";
    EXPECT_LT(run.z, -2.7f) << "along the way it set off";
}

TEST_F(AlphaRoachTest, TheChargePushesHumansItRunsThroughButNotEnemies) {
    Bake();
    // The ally stands 0.3 to the +x side of the alpha's line and the roach 0.3 to the other side,
    // so the charge passes close to both and the ally's sideways push must point along +x.
    HumanBehaviour* ally = PushableAlly({0.3f, 0, 7});
    // Unable to find a target, this roach has no reason to walk, so movement would have to come
    // from the charge.
    auto* bystander = Enemy<TestRoachBehaviour>(
        {-0.3f, 0, 9}, 30, [](TestRoachBehaviour& r) { r.CanFindTarget = false; }, "Bystander");
    AlphaRoach* alpha = Alpha({0, 0, 14});
    Start();
    ASSERT_TRUE(RunUntilState(alpha, "Ram", 3));
    const Vector3 allyBefore = ally->transform().position();
    const Vector3 bystanderBefore = bystander->transform().position();
    float pushed = 0;
    // At most 120 frames, or 2 s, and the loop ends as soon as the alpha leaves the charge.
    for (int i = 0; i < 120 && StateOf(alpha) == "Ram"; ++i) {
        Frames(1);
        auto* physics = ally->gameObject().GetComponent<ControllerPhysics>();
        // The largest value over the charge is kept. One push of 400 over a 0.02 s step gives 8,
        // and a second one stacked on it would exceed the tolerance of 0.5.
        pushed = std::max(pushed, glm::length(physics->ForceVelocity()));
        EXPECT_EQ(
            glm::length(bystander->gameObject().GetComponent<ControllerPhysics>()->ForceVelocity()),
            0);
    }
    EXPECT_EQ(StateOf(alpha), "AlphaRamAttack");
    EXPECT_NEAR(pushed, 400 * 0.02f, 0.5f) << "one push of the recoil strength";
    Seconds(0.5f);
    const Vector3 moved = ally->transform().position() - allyBefore;
    EXPECT_GT(moved.x, 0.2f) << "aside, away from the alpha's line";
    EXPECT_LT(moved.z, -0.2f) << "and on, the way the alpha ran";
    EXPECT_LT(glm::length(bystander->transform().position() - bystanderBefore), 0.05f);
}

TEST_F(AlphaRoachTest, WithThePlayerInRangeTheAlphaPicksItOverANearerAlly) {
    // Both humans are inside the chasing radius of 20, the player at 8 and the ally at 3, so
    // distance alone would choose the ally.
    player->GetComponent<EntityBehaviour>()->TeleportTo({0, 0, 8});
    HumanBehaviour* ally = Ally({0, 0, 3});
    Bake();
    AlphaRoach* alpha = Alpha({0, 0, 0}, 50);  // no charge in the way
    Start();
    ASSERT_TRUE(RunUntilState(alpha, "RoachChasing", 1));
    EXPECT_EQ(alpha->Target(), behaviour);
    player->GetComponent<EntityBehaviour>()->TeleportTo({0, 0, 30});
    // Called directly, so that the choice is made now and not at some later scan.
    alpha->UpdateTarget();
    EXPECT_EQ(alpha->Target(), ally) << "the nearest when the player is out of range";
    ally->TeleportTo({0, 0, -30});
    alpha->UpdateTarget();
    EXPECT_EQ(alpha->Target(), ally) << "no one in range: it keeps its target";
}

TEST_F(AlphaRoachTest, SlowDownsAndRecoilDoNothingToTheAlpha) {
    Bake();
    AlphaRoach* alpha = Alpha({0, 0, 5});
    alpha->TakeSlowDown(1.5f, 0.5f);
    alpha->TakeRecoil({0, 0, 400});
    Frames(2);
    EXPECT_EQ(alpha->SpeedMultiplyer(), 1);
    EXPECT_EQ(glm::length(alpha->gameObject().GetComponent<ControllerPhysics>()->ForceVelocity()),
              0);
}

// The charge allowed but the target too near to charge: the alpha backs off between bites
// instead of flipping between chasing and retreating every frame.
TEST_F(AlphaRoachTest, AnAllowedChargeAtANearTargetDoesNotCallARetreatBack) {
    Bake();
    AlphaRoach* alpha = Alpha({0, 0, 1.5f});
    SetField(*alpha, "_safeRadius", 8.0f);
    SetField(*alpha, "_attackRate", 30.0f);
    Start();
    ASSERT_TRUE(RunUntilState(alpha, "RoachRetreating", 1));
    // The charge timer must already permit a charge here. Otherwise staying in the retreat for the
    // next half second would prove nothing.
    ASSERT_TRUE(alpha->RamWatch.Check(alpha->RamRate()));
    States states = StatesDuring(alpha, 0.5f);
    EXPECT_EQ(states, States{"RoachRetreating"});
}

}  // namespace
}  // namespace game
