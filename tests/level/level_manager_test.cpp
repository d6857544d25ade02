/*
 * Runs a LevelManager in small worlds built in code and checks its settings, progress, playing
 * time, saves and scene changes. The manager's instance, the level index and the inventory are
 * static, so the fixture clears what one test could leave to the next. LevelManagerAccess sets
 * counts and timers directly, so no enemies or player are needed. Time moves only through
 * world.Step, and scene loads and destruction show their effect after a step.
 */
#include "level/LevelManager.h"

#include <gtest/gtest.h>

#include "TempDataDir.h"
#include "economy/Inventory.h"
#include "economy/SaveSystem.h"
#include "platform/object/Application.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"
#include "platform/services/Preferences.h"

namespace game {
namespace {

class LevelManagerTest : public ::testing::Test {
protected:
    LevelManagerTest() {
        Inventory::ResetForTests();
        LevelManager::CurrentLevelIndex = 0;
        // Switched on so that a test can see the manager switch it off.
        engine::Log::SetDebugEnabled(true);
        // Two plain scenes, each with a manager, built in code.
        world.SetBuildList({{"Menu", {}}, {"Level1", {}}, {"Level2", {}}});
        // Each scene gets a manager of its own, so a scene change also replaces the static
        // instance.
        world.SetSceneBuilder([](const engine::SceneEntry& e, int index) {
            auto scene = std::make_unique<engine::Scene>(e.name, index);
            scene->CreateObject("LevelManager")->AddComponent<LevelManager>();
            return scene;
        });
    }
    ~LevelManagerTest() override { Inventory::ResetForTests(); }
    // Creation alone reads the stored progress, so a test must fill the preferences before calling
    // this.
    LevelManager* Make() { return engine::CreateGameObject("LM")->AddComponent<LevelManager>(); }

    hbtest::TempDataDir data;
    // Declared after the data folder, so it is destroyed first and its objects go while the folder
    // still exists.
    engine::World world;
};

TEST_F(LevelManagerTest, CreationAppliesSettingsInitialisesInventoryAndReadsProgress) {
    engine::Preferences::Current().SetInt("ID00000001", 2);
    engine::Preferences::Current().SetInt("ID00000004", 3);
    LevelManager* m = Make();
    EXPECT_EQ(LevelManager::Instance, m);
    EXPECT_EQ(LevelManager::CurrentLevelIndex, 2);
    EXPECT_EQ(m->LevelLoopNumber(), 3);
    EXPECT_TRUE(Inventory::Initialized());
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(engine::Application::vSyncCount(), 0);
    EXPECT_EQ(engine::Application::sleepTimeout(), engine::Application::NeverSleep);
    EXPECT_FALSE(engine::Log::DebugEnabled());
    // The setting is global, so it is turned back on for the tests that follow.
    engine::Log::SetDebugEnabled(true);
}

// With nothing stored, both progress values fall back to 0, and creation alone neither starts nor
// finishes the level.
TEST_F(LevelManagerTest, FreshInstallStartsAtLevelZeroAndLoopZero) {
    LevelManager* m = Make();
    EXPECT_EQ(LevelManager::CurrentLevelIndex, 0);
    EXPECT_EQ(m->LevelLoopNumber(), 0);
    EXPECT_FALSE(m->LevelStarted());
    EXPECT_FALSE(m->LevelFinished());
}

TEST_F(LevelManagerTest, ProgressIsTheKilledFractionOfAllPoints) {
    struct Case {
        int enemies, gained, targets, targetsDead;
        float progress;
        bool targetsDone;
    };
    LevelManager* m = Make();
    // The first case gives (6 + 1) / (10 + 2) = 7/12. With nothing to kill the progress is 0 and
    // not a division by zero, yet the targets count as done.
    for (Case c : {Case{10, 6, 2, 1, 7.0f / 12.0f, false}, Case{0, 0, 0, 0, 0.0f, true},
                   Case{4, 4, 0, 0, 1.0f, true}, Case{0, 0, 3, 3, 1.0f, true}}) {
        LevelManagerAccess::SetCounts(*m, c.enemies, c.gained, c.targets, c.targetsDead);
        EXPECT_FLOAT_EQ(m->LevelProgress(), c.progress);
        EXPECT_EQ(m->TargetComplated(), c.targetsDone);
        // EnemiesLeft and TargetsLeft return what has been killed, not what remains.
        EXPECT_EQ(m->EnemiesLeft(), c.gained);
        EXPECT_EQ(m->TargetsLeft(), c.targetsDead);
    }
}

TEST_F(LevelManagerTest, PlayingTimeCountsOnlyOnceStartedAndGoesOnAfterTheEnd) {
    LevelManager* m = Make();
    // Half a second passes before the start and must not count.
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60);
    EXPECT_FLOAT_EQ(m->PlayingTime(), 0.0f);
    // Starting the timer directly spares the test a whole level start.
    LevelManagerAccess::FinishTimer(*m).Start();
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 60);
    EXPECT_NEAR(m->PlayingTime(), 1.0f, 1e-4);
    LevelManagerAccess::SetFinished(*m);
    world.Step(1.0f / 60);
    // Finishing does not stop the clock.
    EXPECT_GT(m->PlayingTime(), 1.0f);
}

TEST_F(LevelManagerTest, SaveAllWritesProgressAndInventoryTogether) {
    LevelManager* m = Make();
    LevelManager::CurrentLevelIndex = 2;
    // Set on the manager and not in the store, so the values read below can only come from the
    // save.
    LevelManagerAccess::SetLoopNumber(*m, 1);
    Inventory::AddItem(ItemName::Silver, 40);
    m->SaveAll();
    // A new process reads the same values back.
    engine::Preferences::ResetCurrent();
    auto& store = engine::Preferences::Current();
    EXPECT_EQ(store.GetInt("ID00000001"), 2);
    EXPECT_EQ(store.GetInt("ID00000004"), 1);
    EXPECT_EQ(store.GetInt("Silver"), 40);
    EXPECT_EQ(store.GetInt("Rifle"), 1);
}

// The manager is replaced along with its scene, so its pointer is no longer usable after the step
// and serves only for comparison.
TEST_F(LevelManagerTest, LeavingTheLevelLoadsAtTheEndOfTheFrameAndTheIndexSurvives) {
    world.LoadSceneNow(1);
    LevelManager* first = LevelManager::Instance;
    ASSERT_NE(first, nullptr);
    LevelManager::CurrentLevelIndex = 2;
    // The index is 2, yet the scene that loads is Menu: a level is left by way of the start scene
    // and not straight to its successor.
    first->LoadNextLevel();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);  // not yet
    world.Step(1.0f / 60);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_NE(LevelManager::Instance, nullptr);
    EXPECT_NE(LevelManager::Instance, first);
    LevelManager::Instance->RestartLevel();
    world.Step(1.0f / 60);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 0);
}

TEST_F(LevelManagerTest, InstanceIsClearedWhenItsSceneGoes) {
    LevelManager* m = Make();
    engine::Destroy(&m->gameObject());
    // Destruction takes effect during the step, so the instance is checked only afterwards.
    world.Step(1.0f / 60);
    EXPECT_EQ(LevelManager::Instance, nullptr);
}

}  // namespace
}  // namespace game
