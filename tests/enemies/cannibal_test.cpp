/*
 * Times what cannibals do against a clock that advances with the stepped frames: scans, strikes
 * and their delayed damage, hit reactions, the roar, waking from dormancy and reuse from a pool.
 * Run steps the world and records when the enemy's shoot trigger fires, while a subscription on
 * the player's stats records when damage arrives, and the tests compare the two lists. Frames
 * stepped directly, through Frames or Seconds, do not advance that clock, so tests that compare
 * times step with Run. The player is disarmed so that it does not kill the cannibal under test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/ObjectPooler.h"
#include "enemies/EnemyFixture.h"
#include "enemies/SpawnedEnemyBehaviour.h"
#include "enemies/TestEnemyBehaviour.h"
#include "enemies/TransformedEnemyBehaviour.h"
#include "enemies/TriggerableCannibalBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/math/Random.h"

namespace game {
namespace {

using enemies_test::EnemyFixture;
using engine::Vector3;
using hbtest::Frame;
using hbtest::SetField;

class CannibalTest : public EnemyFixture {
protected:
    void SetUp() override {
        MakePlayer();
        DisarmPlayer();
        // The callback runs inside a frame, before Run advances the clock, so a hit is stamped one
        // frame earlier than a strike noted in that same frame.
        damageSubscription = stats->OnDamageTaken.Subscribe([this] { playerHits.push_back(now); });
    }
    // The callback holds this fixture's pointer, so it must be removed before the fixture goes.
    void TearDown() override { stats->OnDamageTaken.Unsubscribe(damageSubscription); }

    // Steps frames, noting when the enemy strikes.
    void Run(EntityBehaviour* e, float seconds) {
        // Adding a half rounds to the nearest frame. Without it a product just under a whole
        // number would lose a frame, and Run(e, Frame) could step none at all.
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i) {
            Frames(1);
            now += Frame;
            if (Fired(e, EnemyBehaviour::ShootTriggerParam())) strikes.push_back(now);
        }
    }

    float now = 0;
    std::vector<float> strikes, playerHits;
    engine::Event<>::Id damageSubscription = 0;
};

TEST_F(CannibalTest, AnIdleCannibalFarFromThePlayerNeverLooksForTargets) {
    Start();
    // The two distances lie on either side of the scan distance. An ally stands 2 from the
    // cannibal in both rounds, so it is the player's distance that decides whether a scan happens.
    for (float distance : {16.5f, 15.5f}) {
        SCOPED_TRACE(testing::Message() << "player " << distance << " away");
        auto* e = Enemy<TestEnemyBehaviour>({distance, 0, 0});
        Ally({distance, 0, 2});  // right beside it
        Seconds(1.5f);
        EXPECT_EQ(e->Target() != nullptr, distance <= TestEnemyBehaviour::ScanDistance);
    }
}

TEST_F(CannibalTest, StrikesLandAfterTheirDelayOncePerTaskAndRate) {
    Start();
    auto* e = Enemy<TestEnemyBehaviour>({0, 0, 0.95f});
    e->SetTarget(behaviour);
    Run(e, 4);
    ASSERT_GE(strikes.size(), 2u);
    // A strike in the last 0.35 s may not have dealt its damage yet, so one fewer hit is expected
    // in that case.
    ASSERT_EQ(playerHits.size(), strikes.size() - (strikes.back() > now - 0.35f ? 1 : 0));
    for (std::size_t i = 0; i < playerHits.size(); ++i)
        EXPECT_NEAR(playerHits[i] - strikes[i], TestEnemyBehaviour::DamageDeley, 1.5f * Frame);
    EXPECT_NEAR(strikes[0], 1, 3 * Frame) << "the attack timer runs from 0";
    // The timer stands while the task is pending, then runs the full rate again.
    EXPECT_NEAR(strikes[1] - strikes[0], TestEnemyBehaviour::AttackTaskTime + 1, 3 * Frame);
    // Each landed strike costs exactly one health point.
    EXPECT_FLOAT_EQ(stats->MaxHealth() - stats->CurrentHealth(), playerHits.size());
}

TEST_F(CannibalTest, HitReactionsComeAtMostOncePerSecondAndPostponeTheStrike) {
    Start();
    auto* e = Enemy<TestEnemyBehaviour>({0, 0, 0.95f}, 1000);
    e->SetTarget(behaviour);
    Run(e, 0.5f);
    e->TakeDamage(AttackInfo(1, behaviour, false));
    EXPECT_EQ(Fired(e, EnemyBehaviour::OnHittedTriggerParam()), 0) << "not before a second";
    // This brings the clock to 2.2 s. The first strike came at about 1 s, so the reaction timer
    // has run for about 1.2 s and the next hit may cause a reaction.
    Run(e, 1.7f);  // the first strike, about 1 s in, also restarts the reaction timer
    ASSERT_EQ(strikes.size(), 1u);
    const float hit = now;
    e->TakeDamage(AttackInfo(1, behaviour, false));
    EXPECT_EQ(Fired(e, EnemyBehaviour::OnHittedTriggerParam()), 1);
    // The second hit comes 0.3 s after the first. If it also postponed the strike, the strike
    // would come 1.3 s after the first hit, well outside the three-frame margin checked below.
    Run(e, 0.3f);
    e->TakeDamage(AttackInfo(1, behaviour, false));
    EXPECT_EQ(Fired(e, EnemyBehaviour::OnHittedTriggerParam()), 0) << "within a second";
    Run(e, 1.5f);
    ASSERT_EQ(strikes.size(), 2u);
    EXPECT_GE(strikes[1], hit + 1 - Frame) << "a full rate after the reaction";
    EXPECT_LE(strikes[1], hit + 1 + 3 * Frame) << "the second hit did not reset it";
}

TEST_F(CannibalTest, NoDamageWhenTheTargetOrTheStrikerIsGoneBeforeItLands) {
    Start();
    for (bool strikerDies : {true, false}) {
        SCOPED_TRACE(strikerDies ? "striker dies" : "target leaves");
        // The pair stands 20 from the player, so the fight is between the cannibal and the ally.
        HumanBehaviour* ally = Ally({20, 0, 0});
        auto* e = Enemy<TestEnemyBehaviour>({20, 0, 0.95f});
        e->SetTarget(ally);
        // Strikes of the previous round must go, or the loop below would end before this round's
        // cannibal had struck.
        strikes.clear();
        while (strikes.empty()) Run(e, Frame);
        if (strikerDies)
            e->Stats()->InstaDeath();
        else
            ally->gameObject().SetActive(false);
        // Half a second is longer than the 0.35 s within which a pending hit is expected to land,
        // so damage that was still coming would have arrived.
        Run(e, 0.5f);
        ally->gameObject().SetActive(true);
        EXPECT_FLOAT_EQ(ally->CurrentHealth(), 100);
    }
}

TEST_F(CannibalTest, TheFirstSightRoarHappensAtMostOnceAndHoldsTheCannibalStill) {
    Start();
    // Seeds decide the 25 % roll; the roll may fail, so try fresh cannibals until one roars.
    TestEnemyBehaviour* roarer = nullptr;
    // There are up to 39 tries. With a 25 % chance each, all of them fail about once in 75,000
    // runs, and since the seeds are fixed the outcome does not vary between runs.
    for (std::uint64_t seed = 1; seed < 40 && !roarer; ++seed) {
        engine::Random::InitState(seed);
        auto* e = Enemy<TestEnemyBehaviour>({4, 0, 4});
        // Waits up to 70 frames, a little over a second, for the first scan to find the player.
        // The frame after that is when the roar shows.
        for (int i = 0; i < 70 && !e->TargetExist(); ++i) Frames(1);
        Frames(1);
        if (e->IsEmoting())
            roarer = e;
        else
            e->gameObject().SetActive(false);
    }
    ASSERT_NE(roarer, nullptr);
    Vector3 at = roarer->transform().position();
    // The roar still runs after 1.0 s and is over after 1.3 s, so these two waits bracket its
    // length.
    Seconds(1.0f);
    EXPECT_TRUE(roarer->IsEmoting());
    EXPECT_NEAR(glm::length(roarer->transform().position() - at), 0, 1e-3f) << "stands";
    EXPECT_TRUE(roarer->IsRaged());
    Seconds(0.3f);
    EXPECT_FALSE(roarer->IsEmoting());
    EXPECT_GT(glm::length(roarer->transform().position() - at), 0.1f) << "walks again";

    // Losing and finding the target again never roars a second time.
    behaviour->gameObject().SetActive(false);
    // Two frames without an active player let the cannibal lose its target. The 200 frames after
    // its return, over 3 s, leave time to find it again.
    Frames(2);
    behaviour->gameObject().SetActive(true);
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        EXPECT_FALSE(roarer->IsEmoting());
    }
}

class DormantCannibalTest : public CannibalTest {};

TEST_F(DormantCannibalTest, AnImmortalSleeperTakesNothingUntilItHasWokenUp) {
    auto immortal = [](TriggerableCannibalBehaviour& t) {
        SetField(t, "_immortalOnTriggering", true);
    };
    // It has no target during the single frame below, so it stays asleep. No frame runs between
    // the hits and the checks, so the target gained by retaliation cannot wake it early.
    auto* e = Enemy<TriggerableCannibalBehaviour>({0, 0, 4}, 100, immortal);
    int started = 0;
    e->OnTriggerStarted.AddListener([&] { ++started; });
    auto* physics = e->gameObject().GetComponent<ControllerPhysics>();
    Frames(1);
    EXPECT_EQ(e->gameObject().layer(), 0) << "out of the enemy queries";
    // Critical hits are tried as well, since they could otherwise get past a plain damage check.
    for (bool critical : {false, true}) {
        e->TakeDamage(AttackInfo(50, behaviour, critical));
        e->TakeRecoil({10, 0, 0});
    }
    EXPECT_FLOAT_EQ(e->CurrentHealth(), 100);
    EXPECT_FLOAT_EQ(glm::length(physics->ForceVelocity()), 0);
    EXPECT_EQ(e->Target(), behaviour) << "it turned on its attacker";

    Start();
    Run(e, Frame);  // a target is all it needs to wake
    ASSERT_EQ(started, 1);
    EXPECT_EQ(Fired(e, TriggerableCannibalBehaviour::Trigger1Param()), 1);
    Vector3 at = e->transform().position();
    // One frame and 0.85 s into waking it is still immortal and standing; 0.1 s later it is awake.
    // The waking time therefore lies between about 0.87 s and 0.97 s.
    Run(e, 0.85f);
    EXPECT_FALSE(e->IsTriggered()) << "still waking";
    EXPECT_NEAR(glm::length(e->transform().position() - at), 0, 1e-3f);
    e->TakeDamage(AttackInfo(50, behaviour, false));
    EXPECT_FLOAT_EQ(e->CurrentHealth(), 100);

    Run(e, 0.1f);
    EXPECT_TRUE(e->IsTriggered());
    EXPECT_EQ(e->gameObject().layer(), GameConstants::EnemyLayerIndex);
    e->TakeDamage(AttackInfo(10, behaviour, false));
    e->TakeRecoil({10, 0, 0});
    EXPECT_FLOAT_EQ(e->CurrentHealth(), 90);
    EXPECT_GT(physics->ForceVelocity().x, 0);
    // A target taken by retaliation gets its path at the next rescan, two seconds in.
    Run(e, 2);
    EXPECT_LT(glm::length(e->transform().position() - behaviour->transform().position()), 3.5f)
        << "chases once awake";
    EXPECT_EQ(started, 1);
}

TEST_F(DormantCannibalTest, ASleeperWakesAtItsFirstScanThatFindsAHuman) {
    Start();
    auto* e = Enemy<TriggerableCannibalBehaviour>({0, 0, 4});
    // Stops just short of the first scan, a second in. The next 0.2 s step past it.
    Run(e, 0.9f);
    EXPECT_FALSE(e->TargetExist());
    EXPECT_EQ(Fired(e, TriggerableCannibalBehaviour::Trigger1Param()), 0);
    Run(e, 0.2f);  // the scan a second in finds the player within its range
    EXPECT_EQ(e->Target(), behaviour);
    EXPECT_EQ(Fired(e, TriggerableCannibalBehaviour::Trigger1Param()), 1);
    Run(e, 1);
    EXPECT_TRUE(e->IsTriggered());
}

class PooledCannibalTest : public CannibalTest {
protected:
    // Registers the enemy as the template of a pool of size one, so that a second spawn has to
    // reuse what the first left behind.
    template <class E>
    engine::GameObject* PoolOf(E* templateEnemy) {
        auto* pooler = engine::CreateGameObject("Pool")->AddComponent<ObjectPooler>();
        pooler->AddPool("TestEnemy", &templateEnemy->gameObject(), 1);
        return &templateEnemy->gameObject();
    }
    engine::GameObject* Spawn() {
        return ObjectPooler::Instance->SpawnObjectFromPool("TestEnemy", {0, 0, 6},
                                                           engine::IdentityRotation());
    }
};

TEST_F(PooledCannibalTest, ARespawnedCannibalChasesThePlayerAndRescansAtOnce) {
    Start();
    PoolOf(Enemy<SpawnedEnemyBehaviour>({0, 0, 6}, 100, {}, "Spawned", false));
    // The second life matters most: death moved the enemy to layer 0 and released its slot on the
    // player, and the spawn must undo all of that.
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(testing::Message() << "life " << life);
        auto* e = Spawn()->GetComponent<SpawnedEnemyBehaviour>();
        EXPECT_EQ(e->Target(), behaviour);
        EXPECT_FLOAT_EQ(e->CurrentHealth(), 100);
        EXPECT_EQ(e->gameObject().layer(), GameConstants::EnemyLayerIndex);
        EXPECT_TRUE(e->Controller()->enabled());
        // The scan timer starts out well past its interval, so the first frame scans and sets it
        // back to near 0.
        EXPECT_GE(e->ScanWatch().Time(), 10);
        Frames(1);
        EXPECT_LT(e->ScanWatch().Time(), 1) << "rescanned in its first frame";
        EXPECT_EQ(behaviour->AttackersCount(), 1);
        e->Stats()->InstaDeath();
        EXPECT_EQ(e->gameObject().layer(), 0);
        EXPECT_EQ(behaviour->AttackersCount(), 0);
        Frames(1);
    }
}

TEST_F(PooledCannibalTest, ARespawnedSleeperIsOnTheEnemyLayerButUnhurtUntilItWakes) {
    Start();
    PoolOf(Enemy<TransformedEnemyBehaviour>(
        {0, 0, 6}, 100,
        [](TransformedEnemyBehaviour& t) { SetField(t, "_immortalOnTriggering", true); },
        "Transformed", false));
    // The first life is there to leave a woken and killed enemy behind. The checks on the second
    // spawn then show that it is asleep again.
    auto* e = Spawn()->GetComponent<TransformedEnemyBehaviour>();
    Seconds(1.5f);
    ASSERT_TRUE(e->IsTriggered());
    e->Stats()->InstaDeath();
    Frames(1);

    e = Spawn()->GetComponent<TransformedEnemyBehaviour>();
    EXPECT_EQ(e->gameObject().layer(), GameConstants::EnemyLayerIndex);
    EXPECT_FALSE(e->IsTriggered());
    EXPECT_TRUE(e->RequireTriggering());
    // Being on the enemy layer, this sleeper can be found by enemy queries, so its immortality
    // alone has to stop the damage.
    e->TakeDamage(AttackInfo(30, behaviour, false));
    EXPECT_FLOAT_EQ(e->CurrentHealth(), 100);
    Frames(1);
    EXPECT_FALSE(e->RequireTriggering()) << "it has the player and wakes at once";
    Seconds(1);
    EXPECT_TRUE(e->IsTriggered());
    e->TakeDamage(AttackInfo(30, behaviour, false));
    EXPECT_FLOAT_EQ(e->CurrentHealth(), 70);
}

}  // namespace
}  // namespace game
