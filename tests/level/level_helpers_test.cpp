/*
 * Places the player, allies and enemies around small level components and checks what these do to
 * other objects: revealing them, holding them out of combat, or moving them between parents.
 * Components are mostly added to inactive objects, given their references, and only then
 * activated, so they never wake half configured. After that, moving the player or killing a unit
 * sets them off, and stepped frames let the effects show.
 */
#include <gtest/gtest.h>

#include "enemies/TestEnemyBehaviour.h"
#include "level/EnableObjectsTrigger.h"
#include "level/EntityCombatBlocker.h"
#include "level/ResetParent.h"
#include "level/SpawnFixture.h"

namespace game {
namespace {

using engine::Vector3;
using hbtest::SetField;

class LevelHelpersTest : public hbtest::SpawnFixture {
protected:
    // Every test needs the player in place before it adds its own objects.
    void SetUp() override { MakePlayer(); }
};

TEST_F(LevelHelpersTest, EnteringTheBoxRevealsItsObjectsOnceAndRemovesTheTrigger) {
    // Both start active. It is the trigger that hides them, as the first checks below show.
    engine::GameObject* hidden[] = {engine::CreateGameObject("A"), engine::CreateGameObject("B")};
    engine::GameObject* box = Box({0, 1, 10}, {4, 4, 4}, "Reveal");
    SetField(*box->AddComponent<EnableObjectsTrigger>(), "_objectsToEnable",
             std::vector<engine::Ref<engine::GameObject>>{hidden[0], hidden[1]});
    box->SetActive(true);
    Frames(1);
    EXPECT_FALSE(hidden[0]->activeSelf());
    EXPECT_FALSE(hidden[1]->activeSelf());
    behaviour->TeleportTo({0, 0, 10});
    Frames(1);
    EXPECT_TRUE(hidden[0]->activeSelf());
    EXPECT_TRUE(hidden[1]->activeSelf());
    EXPECT_FALSE(box->activeSelf());
    // One object is hidden again by hand, so that a second firing would show when the player
    // leaves and comes back.
    hidden[0]->SetActive(false);
    behaviour->TeleportTo({0, 0, 0});
    Frames(1);
    behaviour->TeleportTo({0, 0, 10});
    Frames(1);
    EXPECT_FALSE(hidden[0]->activeSelf()) << "fires once";
}

// While held, the enemies sit outside the enemy layer and may not seek targets, which keeps both
// sides from fighting. The death of the blocker's target undoes both.
TEST_F(LevelHelpersTest, AHeldGroupIsTargetedByNoOneAndDoesNotFightUntilItsReleaseThenFights) {
    // The boss has stats and nothing else, since only its death matters to the blocker.
    engine::GameObject* boss = engine::CreateGameObject("Boss");
    auto* bossStats = boss->AddComponent<EntityStats>();
    SetField(*bossStats, "_type", EntityType::Enemy);
    SetField(*bossStats, "_maxHealth", 10.0f);
    TestEnemyBehaviour* held[] = {Enemy<TestEnemyBehaviour>({0, 0, 4}, 30),
                                  Enemy<TestEnemyBehaviour>({2, 0, 4}, 30)};
    HumanBehaviour* ally = Ally({1, 0, 3});
    engine::GameObject* b = engine::CreateGameObject("Blocker");
    b->SetActive(false);
    auto* blocker = b->AddComponent<EntityCombatBlocker>();
    SetField(*blocker, "_enemiesToBlock",
             std::vector<engine::Ref<EnemyBehaviour>>{held[0], held[1]});
    SetField(*blocker, "_target", engine::Ref<EntityStats>(bossStats));
    b->SetActive(true);
    Start();

    // The player's aim loop shoots at whatever it finds; nothing is found.
    Seconds(3);
    for (TestEnemyBehaviour* e : held) {
        // Searches by the enemy mask pass over layer 0, and the player's aim is one of them.
        EXPECT_EQ(e->gameObject().layer(), 0);
        EXPECT_FALSE(e->CanFindTarget);
        EXPECT_EQ(e->Target(), nullptr);
        EXPECT_FLOAT_EQ(e->Stats()->CurrentHealth(), 30);
    }
    EXPECT_EQ(behaviour->Target(), nullptr);
    // Both enemies stand one unit from the centre of this search, well inside its radius of 3, so
    // only the layer can keep them out.
    EXPECT_TRUE(behaviour->GetEnemiesAround({1, 0, 4}, 3, GameConstants::EnemyMask()).empty());
    EXPECT_FLOAT_EQ(ally->Stats()->CurrentHealth(), ally->Stats()->MaxHealth());

    bossStats->InstaDeath();
    // The release happens within the death itself: no frame is stepped before these checks.
    EXPECT_TRUE(blocker->Released());
    for (TestEnemyBehaviour* e : held) {
        EXPECT_EQ(e->gameObject().layer(), GameConstants::EnemyLayerIndex);
        EXPECT_TRUE(e->CanFindTarget);
    }
    Seconds(3);
    // The sum is compared with 2 * 30, because the player may pick either one to shoot.
    EXPECT_LT(held[0]->Stats()->CurrentHealth() + held[1]->Stats()->CurrentHealth(), 60)
        << "the player shoots them";
    EXPECT_NE(held[0]->Target(), nullptr) << "they look for humans again";
}

// With UpdatePosition off, taking the player as parent keeps the world position. With it on, the
// object moves to LocalPoisiton as seen from the player.
TEST_F(LevelHelpersTest, ResetParentMovesObjectsUnderThePlayerAndBackToTheRoot) {
    behaviour->TeleportTo({3, 0, 2});
    engine::GameObject* o = engine::CreateGameObject("Lamp");
    o->transform().SetPosition({5, 1, 5});
    auto* keep = o->AddComponent<ResetParent>();
    keep->SetToPlayer();
    EXPECT_EQ(o->transform().parent(), &player->transform());
    EXPECT_EQ(o->transform().position(), Vector3(5, 1, 5)) << "kept where it was";
    keep->ResetParentCurrent();
    EXPECT_EQ(o->transform().parent(), nullptr);

    keep->UpdatePosition = true;
    keep->LocalPoisiton = {0, 2, 0};
    keep->SetToPlayer();
    // The player at (3, 0, 2) plus the offset (0, 2, 0).
    EXPECT_EQ(o->transform().position(), Vector3(3, 2, 2));
    engine::GameObject* other = engine::CreateGameObject("Other", &player->transform());
    // The list names its own object too, and both come back to the root in one call.
    keep->ObjectsToReset = {o, other};
    keep->ResetParentAll();
    EXPECT_EQ(o->transform().parent(), nullptr);
    EXPECT_EQ(other->transform().parent(), nullptr);
    // Going back to the root keeps the world position reached under the player.
    EXPECT_EQ(o->transform().position(), Vector3(3, 2, 2));
}

}  // namespace
}  // namespace game
