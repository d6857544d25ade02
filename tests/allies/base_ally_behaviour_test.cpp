#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "allies/AllyFixture.h"
#include "allies/AllyNonCombatGroup.h"
#include "enemies/HeadCrabBehaviour.h"
#include "enemies/HeadCrabStats.h"
#include "enemies/TestEnemyBehaviour.h"
#include "enemies/TestRoachBehaviour.h"

namespace game {
namespace {

using allies_test::AllyFixture;
using allies_test::StandingEnemy;
using engine::Vector3;
using hbtest::Frame;
using hbtest::SetField;

class BaseAllyTest : public AllyFixture {
protected:
    void SetUp() override { MakeSquadPlayer(); }
};

// With the defaults (search radius 10, chasing stop radius 10, leash 12) the radius is 10 up
// to 11 units from the player and shrinks by one per unit beyond, reaching 0 at 21.
TEST_F(BaseAllyTest, TheSearchRadiusShrinksWithTheDistanceFromThePlayer) {
    struct Case {
        float fromPlayer, radius, enemyAt;  // enemyAt: distance of an enemy beyond the ally
        bool found;
    };
    for (Case c : {Case{5, 10, 9.5f, true}, Case{15, 6, 5.5f, true}, Case{15, 6, 6.5f, false},
                   Case{21, 0, 0.5f, false}, Case{24, -3, 0.5f, false}}) {
        SCOPED_TRACE(testing::Message() << "ally " << c.fromPlayer << " from the player, enemy "
                                        << c.enemyAt << " beyond");
        MeleeAllyBehaviour* ally = Melee({c.fromPlayer, 0, 0});
        StandingEnemy* e = Standing({c.fromPlayer + c.enemyAt, 0, 0});
        EXPECT_FLOAT_EQ(ally->GetChasingRadius(), c.radius);
        EXPECT_EQ(ally->GetEnemy(ally->GetChasingRadius()) == e, c.found);
        ally->gameObject().SetActive(false);
        e->gameObject().SetActive(false);
    }
}

TEST_F(BaseAllyTest, TheNonCombatGroupDropsATargetBeyondTheSearchRadius) {
    Start();
    MeleeAllyBehaviour* ally = Melee({21, 0, 0});
    StandingEnemy* e = Standing({23, 0, 0});
    ally->SetTarget(e);
    ally->ReturnedToPlayer = false;  // keeps it out of the combat group
    Frames(1);
    EXPECT_EQ(ally->Target(), nullptr);
}

TEST_F(BaseAllyTest, OfThreeEqualEnemiesTheAllyTakesTheOneNobodyFights) {
    MeleeAllyBehaviour* melee = Melee();
    RangerAllyBehaviour* ranger = Ranger();
    StandingEnemy* near = Standing({1, 0, 4});
    StandingEnemy* middle = Standing({-1, 0, 5});
    StandingEnemy* far = Standing({0, 0, 8});
    melee->SetTarget(middle);
    behaviour->SetTarget(near);
    EXPECT_EQ(ranger->GetEnemy(10), far) << "even though it is the farthest";
    // Only one enemy, the player's: taken anyway.
    far->gameObject().SetActive(false);
    middle->gameObject().SetActive(false);
    EXPECT_EQ(ranger->GetEnemy(10), near);
}

TEST_F(BaseAllyTest, PriorityComesFirstAndAHiddenEnemyIsNeverChosen) {
    RangerAllyBehaviour* ranger = Ranger();
    StandingEnemy* hidden = Standing({1.5f, 0, 2}, 1000, 5);
    Wall({1.5f, 1, 1}, {2, 2, 0.2f});
    StandingEnemy* low = Standing({4, 0, 2}, 1000, 1);
    StandingEnemy* high = Standing({-4, 0, 3}, 1000, 2);
    EXPECT_EQ(ranger->GetEnemy(10), high);
    high->gameObject().SetActive(false);
    EXPECT_EQ(ranger->GetEnemy(10), low) << "the nearer, more important one is behind the wall";
    low->gameObject().SetActive(false);
    EXPECT_EQ(ranger->GetEnemy(10), nullptr);
    EXPECT_NE(hidden, nullptr);
}

TEST_F(BaseAllyTest, UpdateTargetSwitchesToANearerEvenIfLessImportantEnemy) {
    MeleeAllyBehaviour* ally = Melee();
    StandingEnemy* important = Standing({-1.5f, 0, 8}, 1000, 2);
    ally->SetTarget(important);
    ally->UpdateTarget();
    EXPECT_EQ(ally->Target(), important);
    StandingEnemy* nearer = Standing({-1.5f, 0, 2}, 1000, 1);
    // The scan prefers the important one, which is already the target: nothing changes.
    ally->UpdateTarget();
    EXPECT_EQ(ally->Target(), important);
    important->gameObject().SetActive(false);
    Frames(1);
    ally->UpdateTarget();
    EXPECT_EQ(ally->Target(), nearer);
}

// Allies are hurt by head crabs only, and only once the level has progressed far enough.
TEST_F(BaseAllyTest, OnlyALateHeadCrabBiteHurtsAnAlly) {
    Start();
    MeleeAllyBehaviour* ally = Melee(
        {-1.5f, 0, -1}, [](MeleeAllyBehaviour& a) { SetField(a, "_progressToUnimmortal", 0.6f); });
    auto* cannibal = Enemy<TestEnemyBehaviour>({10, 0, 10});
    auto* roach = Enemy<TestRoachBehaviour>({14, 0, 10});
    auto* crab = Enemy<HeadCrabBehaviour>({12, 0, 10});
    struct Case {
        const char* attacker;
        EntityBehaviour* by;
        float progress;
        bool hurts;
    };
    for (Case c : {Case{"cannibal", cannibal, 0, false}, Case{"cannibal", cannibal, 1, false},
                   Case{"roach", roach, 1, false}, Case{"none", nullptr, 1, false},
                   Case{"crab", crab, 0.5f, false}, Case{"crab", crab, 0.6f, true}}) {
        SCOPED_TRACE(testing::Message() << c.attacker << " at progress " << c.progress);
        LevelManagerAccess::SetCounts(*level, 10, static_cast<int>(c.progress * 10), 0, 0);
        float before = ally->CurrentHealth();
        ally->TakeDamage(AttackInfo(HeadCrabBehaviour::AllyBiteDamage, c.by, false));
        EXPECT_EQ(ally->CurrentHealth() < before, c.hurts);
    }
    EXPECT_TRUE(ally->Stats()->IsDead());
}

TEST_F(BaseAllyTest, CannibalsAndRoachesStrikingAnAllyNeverLowerItsHealth) {
    Start();
    LevelManagerAccess::SetCounts(*level, 10, 10, 0, 0);  // late in the level
    MeleeAllyBehaviour* ally = Melee({0, 0, 3}, [](MeleeAllyBehaviour& a) {
        SetField(a, "_chasingRadius", -1.0f);  // it does not fight back
    });
    auto* cannibal = Enemy<TestEnemyBehaviour>({0, 0, 3.9f});
    auto* roach = Enemy<TestRoachBehaviour>({0.8f, 0, 3.2f});
    cannibal->SetTarget(ally);
    roach->SetTarget(ally);
    int strikes = 0, bites = 0;
    for (int i = 0; i < 6 * 60; ++i) {
        Frames(1);
        strikes += Fired(cannibal, EnemyBehaviour::ShootTriggerParam());
        bites += Fired(roach, EnemyBehaviour::ShootTriggerParam());
    }
    EXPECT_GE(strikes, 2);
    EXPECT_GE(bites, 1);
    EXPECT_FLOAT_EQ(ally->CurrentHealth(), 100);
}

// The reach counts the target's body: its capsule radius times its local x scale.
TEST_F(BaseAllyTest, TheChaseStopsAtTheStopRadiusBeyondTheScaledBodyAndAttacksWithinReach) {
    Start();
    // A slow bat: the ally is at its stop before its first attack is due.
    auto bat = allies_test::AllyBat();
    bat.fireRate = 3;
    auto* ally = Ally<MeleeAllyBehaviour>(
        {-1.5f, 0, -1}, bat, [](MeleeAllyBehaviour& a) { SetField(a, "_chasingStopRadius", 1.0f); },
        "Melee");
    StandingEnemy* e = Standing({-1.5f, 0, 4.5f});
    e->Controller()->radius = 0.5f;
    e->transform().SetLocalScale({2, 1, 1});
    float stoppedAt = -1, attackedAt = -1;
    for (int i = 0; i < 6 * 60 && attackedAt < 0; ++i) {
        Vector3 before = ally->transform().position();
        Frames(1);
        float d = glm::length(e->transform().position() - ally->transform().position());
        bool moved = glm::length(ally->transform().position() - before) > 1e-4f;
        if (StateOf(ally) == "ChasingState" && !moved && stoppedAt < 0) stoppedAt = d;
        if (StateOf(ally) == "AttackState") attackedAt = d;
    }
    EXPECT_NEAR(stoppedAt, 2, 0.1f) << "1 of stop radius beyond a body of 0.5 x 2";
    ASSERT_GT(attackedAt, 0);
    EXPECT_LT(attackedAt, 2.75f);
}

// A real ally's death counts for the player once: every enemy hit grows by a fifth.
TEST_F(BaseAllyTest, ALostAllyCountsOnceAndMakesEveryEnemyHitHarder) {
    Start();
    MeleeAllyBehaviour* melee = Melee();
    Ranger();
    aim->SetEnabled(true);  // the aiming loop counts the allies on its first frame
    Frames(1);
    auto* crab = Enemy<HeadCrabBehaviour>({30, 0, 30});
    LevelManagerAccess::SetCounts(*level, 10, 10, 0, 0);
    melee->TakeDamage(AttackInfo(HeadCrabBehaviour::AllyBiteDamage, crab, false));
    melee->TakeDamage(AttackInfo(HeadCrabBehaviour::AllyBiteDamage, crab, false));
    ASSERT_TRUE(melee->Stats()->IsDead());
    EXPECT_EQ(aim->DeadAllyCount(), 1);
    StandingEnemy* e = Standing({-30, 0, 30});
    e->TakeDamage(AttackInfo(10, behaviour, false));
    EXPECT_FLOAT_EQ(e->MaxHealth() - e->CurrentHealth(), 12);
}

// Leashed: beyond 12 units from the player the ally stops fighting, walks back to its point
// and takes up a fight again only after it has come within 3 units of that point.
TEST_F(BaseAllyTest, ALeashedAllyWalksBackBeforeItFightsAgain) {
    Start();
    MeleeAllyBehaviour* ally = Melee({-1.5f, 0, -1}, [](MeleeAllyBehaviour& a) {
        SetField(a, "_chasingStopRadius", 1.0f);
        SetField(a, "_chasingRadius", 8.0f);
    });
    StandingEnemy* e = Standing({-1.5f, 0, 6}, 100000);
    std::vector<std::string> states;
    auto run = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Frames(1);
            std::string s = StateOf(ally);
            if (states.empty() || states.back() != s) states.push_back(s);
        }
    };
    run(3);
    ASSERT_EQ(ally->Target(), e);
    ASSERT_TRUE(states.back() == "ChasingState" || states.back() == "AttackState");
    // The player walks off: the ally is now beyond the leash.
    behaviour->TeleportTo({-1.5f, 0, -12});
    ASSERT_TRUE(ally->RequireReturning());
    states.clear();
    // It may finish the attack under way; after that it leaves the fight and walks back, and
    // it does not fight again before it is back.
    bool leftTheFight = false, foughtOnTheWay = false;
    for (int i = 0; i < 10 * 60; ++i) {
        Frames(1);
        std::string s = StateOf(ally);
        if (states.empty() || states.back() != s) states.push_back(s);
        if (s == "MoveToPlayerState") leftTheFight = true;
        if (leftTheFight && (s == "ChasingState" || s == "AttackState")) foughtOnTheWay = true;
        if (leftTheFight && ally->ReturnedToPlayer) break;
    }
    if (states.front() != "IdleState") states.erase(states.begin());  // the attack's end
    while (!states.empty() && states.front() == "ChasingState") states.erase(states.begin());
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[0], "IdleState");
    EXPECT_EQ(states[1], "MoveToPlayerState");
    EXPECT_FALSE(foughtOnTheWay);
    ASSERT_TRUE(ally->ReturnedToPlayer);
    EXPECT_LT(glm::length(ally->transform().position() - ally->PlayerPosition()->position()),
              3.01f);
    // Back at its point, with the enemy in reach of its search, it fights again.
    e->TeleportTo({-1.5f, 0, -8});
    run(2);
    EXPECT_TRUE(states.back() == "ChasingState" || states.back() == "AttackState");
}

}  // namespace
}  // namespace game
