// The census of the enemies on the level's first frame and what their deaths count for.
#include <gtest/gtest.h>

#include <memory>

#include "enemies/EnemyBehaviour.h"
#include "enemies/EnemyFixture.h"
#include "enemies/MomBehaviour.h"

namespace enemies_test {
namespace {

class LevelCensusTest : public EnemyFixture {
protected:
    // The player is made before the enemies that the tests add.
    LevelCensusTest() { MakePlayer(); }
    // Makes an enemy worth the given points. A layer of -1 keeps the one the fixture gave it.
    game::EnemyBehaviour* Counted(const Vector3& at, int points, int layer = -1) {
        auto* e = Enemy<game::EnemyBehaviour>(
            at, 10, [&](game::EnemyBehaviour& b) { SetField(b, "_points", points); });
        if (layer >= 0) e->gameObject().SetLayer(layer);
        return e;
    }
    // Builds a target by hand. The object stays inactive until its stats and points are set, so
    // that activation finds them in place.
    game::EnemyBehaviour* Target(const Vector3& at, int points) {
        engine::GameObject* go = engine::CreateGameObject("Mother");
        go->SetActive(false);
        go->SetLayer(game::GameConstants::EnemyLayerIndex);
        go->transform().SetPosition(at);
        go->AddComponent<engine::CharacterController>();
        auto* stats = go->AddComponent<game::EntityStats>();
        SetField(*stats, "_type", game::EntityType::Enemy);
        SetField(*stats, "_maxHealth", 10.0f);
        auto* mom = go->AddComponent<game::MomBehaviour>();
        SetField(*mom, "_points", points);
        go->SetActive(true);
        return mom;
    }
    static void Kill(game::EnemyBehaviour* e) { e->Stats()->TakeDamage(1000); }
};

TEST_F(LevelCensusTest, CountsEnemiesAndTargetsByPointsAndSkipsAlliesAndLatecomers) {
    game::EnemyBehaviour* two = Counted({5, 0, 10}, 2);
    game::EnemyBehaviour* three = Counted({-5, 0, 10}, 3);
    game::EnemyBehaviour* turned = Counted({0, 0, -10}, 4, game::GameConstants::AllyLayerIndex);
    game::EnemyBehaviour* momA = Target({10, 0, 0}, 1);
    game::EnemyBehaviour* momB = Target({-10, 0, 0}, 1);
    Start();
    Frames(1);
    // Added after the first frame, so its 5 points enter neither the total nor the score.
    game::EnemyBehaviour* late = Counted({0, 0, 15}, 5);

    // Only 2 + 3 count: the 4 points on the ally layer are left out, and targets are tallied
    // apart.
    EXPECT_EQ(level->EnemiesCount(), 5);
    EXPECT_FALSE(level->TargetComplated());
    Kill(two);
    Kill(turned);
    Kill(late);
    // Despite its name this is the sum of points killed so far, here the 2 of the first enemy.
    EXPECT_EQ(level->EnemiesLeft(), 2);
    // Kills over everything counted: (2 + 0) / (5 + 2), with the two targets in the total.
    EXPECT_FLOAT_EQ(level->LevelProgress(), 2.0f / 7.0f);

    Kill(momA);
    // This too counts the dead targets, one of two.
    EXPECT_EQ(level->TargetsLeft(), 1);
    // Finishing is refused while a target lives, and the refusal leaves the level able to finish
    // later.
    level->FinishLevel();
    EXPECT_FALSE(level->LevelFinished()) << "a target is still alive";
    Kill(momB);
    Kill(three);
    EXPECT_TRUE(level->TargetComplated());
    EXPECT_FLOAT_EQ(level->LevelProgress(), 1.0f);
    level->FinishLevel();
    EXPECT_TRUE(level->LevelFinished());
}

}  // namespace
}  // namespace enemies_test
