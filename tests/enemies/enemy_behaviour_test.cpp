/*
 * Exercises the behaviour shared by enemies through a bare subclass that does nothing by itself,
 * so each effect comes from a call in the test. Damage, retaliation, attacker slots, slow-downs,
 * recoil and the animator's speed values are covered. Many checks read state straight after the
 * call with no frame between, which pins down that the effect is immediate; where a frame is
 * stepped, the effect is due on the next update. An enemy's target and the slot it holds on that
 * human are checked together, since a slot left behind would keep other enemies away.
 */
#include "enemies/EnemyBehaviour.h"

#include <gtest/gtest.h>

#include "enemies/EnemyFixture.h"
#include "platform/animation/Animator.h"

namespace game {
namespace {

using enemies_test::EnemyFixture;
using engine::Vector3;
using hbtest::SetField;

// The base alone: nothing looks for targets or moves unless the test says so.
class PlainEnemy : public EnemyBehaviour {
public:
    using EnemyBehaviour::StartSlowDown;
};

class EnemyBehaviourTest : public EnemyFixture {
protected:
    PlainEnemy* Plain(const Vector3& feet, float health = 100,
                      const std::function<void(PlainEnemy&)>& configure = {}) {
        return Enemy<PlainEnemy>(feet, health, configure);
    }
};

TEST_F(EnemyBehaviourTest, HitsGrowByAFifthPerDeadAllyAndCriticalsMayBeIgnored) {
    struct Case {
        int deadAllies;
        bool critical, ignoreCritical;
        float lost;
    };
    HumanBehaviour* allies[] = {Ally({-6, 0, 0}), Ally({-8, 0, 0})};
    MakePlayer();
    Frames(1);  // the aiming loop counts the allies on its first frame
    int dead = 0;
    // Allies that died stay dead, so the rows must be ordered by their number of dead allies. Each
    // dead ally adds a fifth of the base damage: 10, then 10 + 2 = 12, then 10 + 4 = 14. A
    // critical hit that counts costs 999, with no bonus for the dead on top.
    for (Case c : {Case{0, false, false, 10}, Case{1, false, false, 12}, Case{2, false, false, 14},
                   Case{2, true, true, 14}, Case{2, true, false, 999}}) {
        SCOPED_TRACE(testing::Message() << c.deadAllies << " dead, critical " << c.critical
                                        << ", ignored " << c.ignoreCritical);
        while (dead < c.deadAllies) allies[dead++]->Stats()->InstaDeath();
        ASSERT_EQ(aim->DeadAllyCount(), c.deadAllies);
        // A new enemy for each row keeps the loss to that one hit, and 2000 health survives the
        // 999 of a critical.
        PlainEnemy* e = Plain({0, 0, 6}, 2000);
        e->IgnoreCriticalDamage = c.ignoreCritical;
        e->TakeDamage(AttackInfo(10, behaviour, c.critical));
        EXPECT_NEAR(e->MaxHealth() - e->CurrentHealth(), c.lost, 1e-4f);
        EXPECT_EQ(e->LastAttackInfo().IsCritical(), c.critical && !c.ignoreCritical);
    }
}

TEST_F(EnemyBehaviourTest, AnEnemyWithoutTargetTurnsOnWhoeverHitsItFromTheOtherSide) {
    MakePlayer();
    // Serves later as an attacker from the enemies' own side.
    PlainEnemy* other = Plain({3, 0, 6});

    PlainEnemy* e = Plain({0, 0, 6});
    e->TakeDamage(AttackInfo(1, behaviour, false));
    EXPECT_EQ(e->Target(), behaviour);
    EXPECT_EQ(e->CurrentHuman(), behaviour);
    EXPECT_EQ(behaviour->AttackersCount(), 1);

    // One of its own side is no target; an enemy that may not find targets keeps none.
    PlainEnemy* friendly = Plain({0, 0, 9});
    friendly->TakeDamage(AttackInfo(1, other, false));
    EXPECT_EQ(friendly->Target(), nullptr);
    PlainEnemy* blind = Plain({0, 0, 12}, 100, [](PlainEnemy& p) { p.CanFindTarget = false; });
    blind->TakeDamage(AttackInfo(1, behaviour, false));
    EXPECT_EQ(blind->Target(), nullptr);
    // Still the single slot of the first enemy: neither the friendly nor the blind one claimed
    // any.
    EXPECT_EQ(behaviour->AttackersCount(), 1);
}

TEST_F(EnemyBehaviourTest, TheKillingHitClaimsNoSlotOnTheKiller) {
    MakePlayer();
    // The hit takes exactly the health it has, so retaliation and death meet in one call.
    PlainEnemy* e = Plain({0, 0, 6}, 10);
    e->TakeDamage(AttackInfo(10, behaviour, false));
    ASSERT_TRUE(e->Stats()->IsDead());
    EXPECT_EQ(behaviour->AttackersCount(), 0);
    // Two more frames show that the claim is not merely delayed.
    Frames(2);
    EXPECT_EQ(behaviour->AttackersCount(), 0);
}

TEST_F(EnemyBehaviourTest, GetHumanTakesTheNearestClaimableHumanElseThePlayer) {
    MakePlayer({}, {40, 0, 0});  // far out of every range below
    PlainEnemy* e = Plain({0, 0, 0});
    PlainEnemy* blind = Plain({0, 0, -2}, 100, [](PlainEnemy& p) { p.CanFindTarget = false; });

    // The player exists but is 40 away, and it is not offered when the range holds no human at
    // all. It becomes the fallback further down, where humans are in range but fully claimed.
    EXPECT_EQ(e->GetHuman(5), nullptr) << "no human in range";

    // Each ally has room for one attacker, so a single AddAttacker fills it.
    HumanBehaviour* farAlly = Ally({0, 0, 4}, 1, "far");
    HumanBehaviour* nearAlly = Ally({0, 0, 2}, 1, "near");
    EXPECT_EQ(e->GetHuman(5), nearAlly);
    EXPECT_EQ(blind->GetHuman(5), nullptr);

    nearAlly->AddAttacker(blind);
    EXPECT_EQ(e->GetHuman(5), farAlly) << "the nearer one is fully claimed";
    farAlly->AddAttacker(blind);
    EXPECT_EQ(e->GetHuman(5), behaviour) << "all claimed: the player, however far";
}

TEST_F(EnemyBehaviourTest, GetHumanBreaksTiesByQueryOrder) {
    MakePlayer({}, {40, 0, 0});
    PlainEnemy* e = Plain({0, 0, 0});
    // Both allies are exactly 3 away and have free slots, so only the order can decide, and the
    // one created first is expected.
    HumanBehaviour* first = Ally({3, 0, 0}, 5, "first");
    Ally({-3, 0, 0}, 5, "second");
    EXPECT_EQ(e->GetHuman(5), first);
}

TEST_F(EnemyBehaviourTest, AnEnemyHoldsOneSlotAndGivesItUpOnRetargetLossAndDeath) {
    MakePlayer();
    HumanBehaviour* ally = Ally({4, 0, 0});
    PlainEnemy* e = Plain({0, 0, 4});

    e->SetTarget(ally);
    e->SetTarget(ally);
    EXPECT_EQ(ally->AttackersCount(), 1) << "re-targeting the same human takes no second slot";

    e->SetTarget(behaviour);
    EXPECT_EQ(ally->AttackersCount(), 0);
    EXPECT_EQ(behaviour->AttackersCount(), 1);

    // A bare nullptr has no type to choose an overload by, so the cast names the one for entities.
    e->SetTarget(static_cast<EntityBehaviour*>(nullptr));
    EXPECT_EQ(behaviour->AttackersCount(), 0) << "none releases the slot";
    EXPECT_EQ(e->Target(), behaviour) << "and leaves the target";

    e->SetTarget(ally);
    ally->Stats()->InstaDeath();
    Frames(1);  // the dead target is dropped
    EXPECT_EQ(e->Target(), nullptr);
    EXPECT_EQ(ally->AttackersCount(), 0);

    e->SetTarget(behaviour);
    // Its own death releases the slot within the call, with no frame needed, unlike the death of
    // its target above.
    e->Stats()->InstaDeath();
    EXPECT_EQ(behaviour->AttackersCount(), 0);
    EXPECT_TRUE(AnimatorOf(e)->GetBool(EnemyBehaviour::IsDeadParam()));
    EXPECT_TRUE(AnimatorOf(e)->GetTrigger(EnemyBehaviour::OnDeadTriggerParam()));
    EXPECT_EQ(e->gameObject().layer(), 0);
}

TEST_F(EnemyBehaviourTest, OverlappingSlowDownsMultiplyAndEndInEitherOrder) {
    MakePlayer();
    for (bool shortFirst : {true, false}) {
        SCOPED_TRACE(shortFirst ? "first one ends first" : "second one ends first");
        PlainEnemy* e = Plain({0, 0, 6});
        // Each slow-down gives back the amount it took, not a factor. From 1 the first takes 0.5
        // and the second 0.25, leaving 0.25. When the first ends the speed is 0.25 + 0.5 = 0.75;
        // when the second ends first it is 0.25 + 0.25 = 0.5.
        e->TakeSlowDown(shortFirst ? 0.5f : 1.0f, 0.5f);
        EXPECT_FLOAT_EQ(e->SpeedMultiplyer(), 0.5f);
        e->TakeSlowDown(shortFirst ? 1.0f : 0.5f, 0.5f);
        EXPECT_FLOAT_EQ(e->SpeedMultiplyer(), 0.25f);
        Seconds(0.75f);
        // The first took 0.5 away, the second 0.25.
        EXPECT_FLOAT_EQ(e->SpeedMultiplyer(), shortFirst ? 0.75f : 0.5f);
        Seconds(0.5f);
        EXPECT_FLOAT_EQ(e->SpeedMultiplyer(), 1.0f);
    }
}

TEST_F(EnemyBehaviourTest, APooledEnemyPutAwayWhileSlowedComesBackAtFullSpeed) {
    MakePlayer();
    PlainEnemy* e = Plain({0, 0, 6});
    // Two halvings leave a quarter of the speed, and both still have well over a second to run
    // when the enemy is put away.
    e->TakeSlowDown(1.5f, 0.5f);
    e->TakeSlowDown(1.5f, 0.5f);
    Frames(10);
    e->gameObject().SetActive(false);
    e->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(e->SpeedMultiplyer(), 1.0f);
    // By now both would have ended. A slow-down that survived the deactivation would give its
    // share back on top of full speed and lift the multiplier above 1.
    Seconds(2);
    EXPECT_FLOAT_EQ(e->SpeedMultiplyer(), 1.0f);
}

TEST_F(EnemyBehaviourTest, MovementMagnitudeFollowsTheWalkAndRunSpeeds) {
    struct Case {
        float speed, magnitude;
    };
    MakePlayer();
    PlainEnemy* e = Plain({0, 0, 4}, 100, [](PlainEnemy& p) {
        SetField(p, "_walkingSpeedAnim", 2.0f);
        SetField(p, "_runningSpeedAnim", 5.0f);
    });
    engine::Animator* animator = AnimatorOf(e);
    // Up to the walking speed of 2 the value rises to 0.5, so speed 1 gives 0.25. Above it the
    // expected values match 0.5 + 0.5 * speed / 5: 2.5 gives 0.75 and 5 gives 1. The value
    // therefore steps up just past walking speed, and 6 is capped at 1.
    for (Case c :
         {Case{0, 0}, Case{1, 0.25f}, Case{2, 0.5f}, Case{2.5f, 0.75f}, Case{5, 1}, Case{6, 1}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        // Put back each frame, so that the fast cases stay on the floor.
        for (int i = 0; i < 120; ++i) {
            e->TeleportTo({0, 0, 4});
            e->MoveInDirection({0, 0, 1}, c.speed);
            Frames(1);
        }
        EXPECT_NEAR(animator->GetFloat(EnemyBehaviour::VelocityMagnitudeParam()), c.magnitude,
                    2e-3f);
        // The forward value shows direction alone, so it is 1 even in the row where the speed is
        // 0.
        EXPECT_NEAR(animator->GetFloat(EnemyBehaviour::ForwardVelocityParam()), 1, 2e-3f);
    }
}

TEST_F(EnemyBehaviourTest, SlowDownsScaleTheSpeedOfEveryMove) {
    MakePlayer();
    PlainEnemy* e = Plain({0, 0, 4});
    // Lasts 10 s, so it is certainly active when the speed is read: 3 * 0.5 = 1.5.
    e->TakeSlowDown(10, 0.5f);
    e->MoveInDirection({1, 0, 0}, 3);
    EXPECT_FLOAT_EQ(e->CurrentSpeed(), 1.5f);
}

TEST_F(EnemyBehaviourTest, RecoilOnlyTopsUpThePushStillRunning) {
    MakePlayer();
    PlainEnemy* e = Plain({0, 0, 6});
    auto* physics = e->gameObject().GetComponent<ControllerPhysics>();
    engine::Animator* animator = AnimatorOf(e);

    e->TakeRecoil({10, 0, 0});
    EXPECT_NEAR(physics->ForceVelocity().x, 0.2f, 1e-5f);  // a force of 10 for one 0.02 s step
    EXPECT_TRUE(animator->GetTrigger(EnemyBehaviour::OnHittedTriggerParam()));

    // |pending| = 0.2: a recoil of 0.1 or 0.2 adds nothing, not a push backwards.
    for (float weak : {0.1f, 0.2f}) {
        e->TakeRecoil({weak, 0, 0});
        EXPECT_NEAR(physics->ForceVelocity().x, 0.2f, 1e-5f) << weak;
    }
    // A stronger one adds only what the running push lacks.
    e->TakeRecoil({0, 0, 10});
    // The strength of the running push is subtracted whatever its direction. The new push is along
    // z, yet it loses the 0.2 pending along x: (10 - 0.2) * 0.02 = 0.196, and x stays as it was.
    EXPECT_NEAR(physics->ForceVelocity().x, 0.2f, 1e-5f);
    EXPECT_NEAR(physics->ForceVelocity().z, (10 - 0.2f) * 0.02f, 1e-5f);
}

}  // namespace
}  // namespace game
