/*
 * Follows one entity's health through hits, heals, death, revival and the change into a monster.
 * The fixture gives it 100 health and a one-second delay before a dead object is deactivated, and
 * has each subscribed event append a word to `log`, so a test can compare the whole order of
 * events at once. Hits and heals act inside the call, while the delayed deactivation needs
 * Frames() to pass the time.
 */
#include "entities/EntityStats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFields.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"

namespace game {
namespace {

class EntityStatsTest : public ::testing::Test {
protected:
    EntityStatsTest() {
        stats =
            hbtest::AddConfigured<EntityStats>(engine::CreateGameObject("e"), [](EntityStats& s) {
                hbtest::SetField(s, "_maxHealth", 100.0f);
                hbtest::SetField(s, "_disableTime", 1.0f);
            });
        stats->OnDamageTaken.Subscribe([this] { log.push_back("damage"); });
        stats->OnCritDamageTaken.Subscribe([this] { log.push_back("crit"); });
        stats->OnDied.Subscribe([this] { log.push_back("died"); });
        // This event also hands over the stats that died; a wrong pointer would put "?" in the log
        // and fail the comparison.
        stats->OnDiedCB.Subscribe(
            [this](EntityStats* s) { log.push_back(s == stats ? "diedCB" : "?"); });
        stats->OnHealed.Subscribe([this] { log.push_back("healed"); });
        stats->OnHealthReseted.Subscribe([this] { log.push_back("reset"); });
    }
    // Adding 0.5 rounds to the nearest whole frame, so that a product such as 1.1 * 60 landing
    // just under 66 does not lose one.
    void Frames(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world.Step(1.0f / 60);
    }
    engine::World world;
    EntityStats* stats;
    std::vector<std::string> log;
};

TEST_F(EntityStatsTest, AHitOfFullHealthRaisesDamageCritAndDeathInOrder) {
    EXPECT_FLOAT_EQ(stats->CurrentHealth(), 100);
    // A plain hit is also reported as critical when it takes the full health: 100 of 100 does, 60
    // of 100 in the next test does not.
    stats->TakeDamage(100);
    EXPECT_EQ(log, (std::vector<std::string>{"damage", "crit", "died", "diedCB"}));
    EXPECT_TRUE(stats->IsDead());
    stats->TakeDamage(5);  // the dead take no more hits: death is raised once per life
    stats->Heal(50);       // nor heals
    EXPECT_EQ(log.size(), 4u);
    EXPECT_FLOAT_EQ(stats->CurrentHealth(), 0);
}

TEST_F(EntityStatsTest, HealthGoesBelowZeroAndHealsClampToTheMaximum) {
    stats->TakeDamage(60);
    stats->Heal(1000);
    EXPECT_FLOAT_EQ(stats->CurrentHealth(), 100);
    EXPECT_EQ(log, (std::vector<std::string>{"damage", "healed"}));
    // 100 - 98 leaves 2, and the hit of 3 takes it to -1: only the upper end is limited.
    stats->TakeDamage(98);
    stats->TakeDamage(3);
    EXPECT_FLOAT_EQ(stats->CurrentHealth(), -1);
    EXPECT_TRUE(stats->IsDead());
}

TEST_F(EntityStatsTest, DeathDeactivatesAfterTheDelayUnlessHealthIsResetFirst) {
    stats->TakeDamage(200);
    Frames(0.5f);
    stats->ResetHealth();
    // This ends 1.5 seconds after the death, past the one-second delay, so the object is still
    // active because the reset cancelled the deactivation.
    Frames(1.0f);
    EXPECT_TRUE(stats->gameObject().activeSelf());
    EXPECT_FALSE(stats->IsDead());

    stats->InstaDeath();
    Frames(1.1f);
    EXPECT_FALSE(stats->gameObject().activeSelf());
    stats->ResetHealth();  // revives but does not reactivate: the owner does that
    EXPECT_FALSE(stats->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(stats->CurrentHealth(), 100);
}

TEST_F(EntityStatsTest, InstaDeathAlwaysCountsAsACriticalHit) {
    // Only 10 health is left, so the critical event below cannot come from the size of the
    // remaining health.
    stats->TakeDamage(90);
    log.clear();
    stats->InstaDeath();
    EXPECT_EQ(log, (std::vector<std::string>{"damage", "crit", "died", "diedCB"}));
}

TEST_F(EntityStatsTest, BecomingAMonsterRevivesOnTheEnemySide) {
    int monster = 0;
    stats->OnBecameMonster.Subscribe([&] { ++monster; });
    stats->TakeDamage(100);
    stats->BecomeMonster();
    // Twice the deactivation delay, so one left pending from the death would have fired.
    Frames(2);
    EXPECT_TRUE(stats->gameObject().activeSelf());  // the pending deactivation was cancelled
    EXPECT_FLOAT_EQ(stats->MaxHealth(), 75);
    EXPECT_FLOAT_EQ(stats->CurrentHealth(), 75);
    EXPECT_EQ(stats->Type(), EntityType::Enemy);
    EXPECT_EQ(stats->gameObject().layer(), 9);
    EXPECT_EQ(monster, 1);
}

}  // namespace
}  // namespace game
