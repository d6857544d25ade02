/*
 * Puts an escorting ally into small staged scenes and checks which task it picks, when it gives
 * ground, what damage it deals and takes, and what its death and its change into a monster do.
 * Every test gets its ally from Escort, which ties it to the fixture's player. The combat tests
 * then hand it a target and step a few frames. Where one test runs several cases in the same
 * world, each pass switches its objects off so that they cannot affect the next.
 */
#include <gtest/gtest.h>

#include "allies/AllyBehaviour.h"
#include "allies/AllyFixture.h"
#include "allies/AllyMutationHandler.h"
#include "allies/AllyStats.h"
#include "combat/ShootingBehaviour.h"
#include "combat/WeaponObject.h"
#include "enemies/HeadCrabBehaviour.h"
#include "enemies/TestEnemyBehaviour.h"

namespace game {
namespace {

using allies_test::AllyFixture;
using allies_test::StandingEnemy;
using engine::Vector3;
using hbtest::Frame;
using hbtest::SetField;

// The task-driven ally escorting the player, sticking within 3 units (5 before a standing ally
// walks back), with a plain rifle.
class AllyBehaviourTest : public AllyFixture {
protected:
    // The player has to exist before any ally, because Escort stores `behaviour` as the one to
    // follow. The level is started too, since the allies' machines stand still until then.
    void SetUp() override {
        MakeSquadPlayer();
        Start();
    }

    // The default scan radius of 2 suits the tests that set no target: the nearest enemy there
    // stands about 12 away. The others pass a radius that covers their enemy.
    AllyBehaviour* Escort(const Vector3& feet, float scanRadius = 2) {
        return Ally<AllyBehaviour>(
            feet, hbtest::PlainRifle(),
            [this, scanRadius](AllyBehaviour& a) {
                SetField(a, "_mainAlly", engine::Ref<EntityBehaviour>(behaviour));
                SetField(a, "_stickRange", 3.0f);
                SetField(a, "_stickSafeRange", 2.0f);
                SetField(a, "_scanRadius", scanRadius);
            },
            "Escort");
    }
};

TEST_F(AllyBehaviourTest, WithATargetTheTaskFollowsTheDistancesToTheEscortAndTheTarget) {
    struct Case {
        const char* what;
        Vector3 ally, enemy;
        const char* task;
    };
    // In the first case the ally is 7 from the escort, past the limit of 5, so it returns although
    // its target is only 1 away. In the second it is 3 from the escort, within the limit, and goes
    // after the target at 7.5 - 3 = 4.5.
    for (Case c : {Case{"7 from the escort", {0, 0, 7}, {0, 0, 8}, "Returning"},
                   Case{"target 4.5 away", {0, 0, 3}, {0, 0, 7.5f}, "Chasing"}}) {
        SCOPED_TRACE(c.what);
        AllyBehaviour* ally = Escort(c.ally, 10);
        StandingEnemy* e = Standing(c.enemy);
        ally->SetTarget(e);
        Frames(1);
        EXPECT_EQ(ally->TaskList.size(), 0u) << "added this frame, live from the next";
        Frames(1);
        ASSERT_EQ(ally->TaskList.size(), 1u);
        EXPECT_EQ(ally->TaskList[0], c.task);
        ally->gameObject().SetActive(false);
        e->gameObject().SetActive(false);
    }
}

TEST_F(AllyBehaviourTest, AWallBehindMakesAnAllyTooCloseToItsTargetWalkBackInstead) {
    for (bool wall : {false, true}) {
        SCOPED_TRACE(wall ? "wall behind" : "open behind");
        AllyBehaviour* ally = Escort({0, 0, 3}, 10);
        StandingEnemy* e = Standing({0, 0, 4.5f});
        // The wall's centre is 1.9 behind the ally, on the side away from the enemy, which stands
        // 1.5 in front.
        engine::GameObject* w = wall ? Wall({0, 1, 1.1f}, {4, 2, 0.2f}) : nullptr;
        ally->SetTarget(e);
        Frames(2);
        EXPECT_EQ(ally->_isReturning(), wall);
        if (!wall) {
            EXPECT_LT(ally->transform().position().z, 3) << "it backs off";
        }
        ally->gameObject().SetActive(false);
        e->gameObject().SetActive(false);
        if (w) w->SetActive(false);
    }
}

// A shot that finds nothing (here the rays see only walls) still lands on a target within
// one unit of the muzzle, and only there.
TEST_F(AllyBehaviourTest, AMissCloseToTheMuzzleStillDamagesTheTarget) {
    for (float z : {3.9f, 4.6f}) {
        SCOPED_TRACE(testing::Message() << "target at z " << z);
        AllyBehaviour* ally = Escort({0, 0, 3}, 3);
        ally->HumanBehaviour::Shooting()->Weapon()->transform().SetLocalPosition({0, 0.2f, 0.3f});
        // With only the solid layer in the mask the rays pass through the enemy, so any health it
        // loses comes from the rule for close targets.
        SetField(*ally->HumanBehaviour::Shooting(), "_shootingMask",
                 1 << GameConstants::SolidLayerIndex);
        StandingEnemy* e = Standing({0, 0, z});
        ally->SetTarget(e);
        Frames(3);
        // From the muzzle, z 3.9 is 0.6 ahead and 0.2 down, about 0.63 away and within one unit.
        // For z 4.6 the distance is about 1.32, so that target must keep its 1000.
        EXPECT_EQ(e->CurrentHealth() < 1000, z < 4) << "muzzle at z 3.3, 0.2 up";
        ally->gameObject().SetActive(false);
        e->gameObject().SetActive(false);
    }
}

TEST_F(AllyBehaviourTest, AHitLandsFromAHeadCrabLateOrFromAnyoneOnceTheEscortIsDead) {
    AllyBehaviour* ally = Escort({0, 0, 3});
    auto* cannibal = Enemy<TestEnemyBehaviour>({10, 0, 10});
    auto* crab = Enemy<HeadCrabBehaviour>({12, 0, 10});
    ally->TakeDamage(AttackInfo(10, cannibal, false));
    ally->TakeDamage(AttackInfo(10, crab, false));  // progress 0, below its 0.5
    EXPECT_FLOAT_EQ(ally->CurrentHealth(), 100);
    // Progress becomes 5 / 10 = 0.5, exactly the ally's threshold, which already lets the crab's
    // hit through.
    LevelManagerAccess::SetCounts(*level, 10, 5, 0, 0);
    ally->TakeDamage(AttackInfo(10, crab, false));
    EXPECT_FLOAT_EQ(ally->CurrentHealth(), 90);
    stats->InstaDeath();
    ally->TakeDamage(AttackInfo(10, cannibal, false));
    EXPECT_FLOAT_EQ(ally->CurrentHealth(), 80);
}

TEST_F(AllyBehaviourTest, AnAllysHealthTakesHitsEvenWhenDeadAndDiesAgain) {
    AllyBehaviour* ally = Escort({0, 0, 3});
    EntityStats* s = ally->Stats();
    int damaged = 0, died = 0;
    s->OnDamageTaken.Subscribe([&] { ++damaged; });
    s->OnDiedCB.Subscribe([&](EntityStats*) { ++died; });
    // Calling the stats directly skips the behaviour's check of the attacker. The 105 is taken
    // from 100 without stopping at zero, and the next hit raises both events again.
    s->TakeDamage(105);
    EXPECT_FLOAT_EQ(s->CurrentHealth(), -5);
    s->TakeDamage(1);
    EXPECT_EQ(damaged, 2);
    EXPECT_EQ(died, 2);
    // The dead ally leaves the entity layers and stops colliding.
    EXPECT_EQ(ally->gameObject().layer(), 0);
    EXPECT_FALSE(ally->Controller()->enabled());
}

TEST_F(AllyBehaviourTest, TheMutationSwapsTheDesignersObjectsWhenTheAllyBecomesAMonster) {
    AllyBehaviour* ally = Escort({0, 0, 3});
    engine::GameObject* human = engine::CreateGameObject("HumanLook", &ally->transform());
    engine::GameObject* monster = engine::CreateGameObject("MonsterLook", &ally->transform());
    monster->SetActive(false);
    engine::GameObject* holder = engine::CreateGameObject("Mutation");
    // The holder stays inactive while the handler is added and filled in, so its references are
    // set before it is switched on.
    holder->SetActive(false);
    auto* handler = holder->AddComponent<AllyMutationHandler>();
    SetField(*handler, "_stats", engine::Ref<EntityStats>(ally->Stats()));
    SetField(
        *handler, "_objectsToEnable",
        std::vector<engine::Ref<engine::GameObject>>{engine::Ref<engine::GameObject>(monster)});
    SetField(*handler, "_objectsToDisable",
             std::vector<engine::Ref<engine::GameObject>>{engine::Ref<engine::GameObject>(human)});
    holder->SetActive(true);
    ally->Stats()->BecomeMonster();
    EXPECT_TRUE(monster->activeSelf());
    EXPECT_FALSE(human->activeSelf());
}

}  // namespace
}  // namespace game
