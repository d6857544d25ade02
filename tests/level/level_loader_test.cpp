/*
 * Builds a three-scene world whose first scene holds a LevelLoader, then steps one frame to see
 * which scene is active after its Start.
 */
#include "level/LevelLoader.h"

#include <gtest/gtest.h>

#include "level/LevelManager.h"
#include "platform/object/World.h"

namespace game {
namespace {

struct Case {
    int currentLevel;
    bool isDebug;
    const char* expectedScene;
};

TEST(LevelLoader, ForwardsToTheLevelToPlayUnlessAtStartOrDebugging) {
    // Index 0 is the start scene itself, so there is nowhere to forward to. Index 2 leads to
    // Level2, unless the debug flag keeps the player in Menu.
    for (Case c : {Case{0, false, "Menu"}, Case{2, false, "Level2"}, Case{2, true, "Menu"}}) {
        engine::World world;
        world.SetBuildList({{"Menu", {}}, {"Level1", {}}, {"Level2", {}}});
        world.SetSceneBuilder([&](const engine::SceneEntry& e, int index) {
            auto scene = std::make_unique<engine::Scene>(e.name, index);
            if (index == 0)
                scene->CreateObject("Loader")->AddComponent<LevelLoader>()->IsDebug = c.isDebug;
            return scene;
        });
        LevelManager::CurrentLevelIndex = c.currentLevel;
        world.LoadSceneNow(0);
        world.Step(1.0f / 60);  // Start asks for the load; it happens at the end of this frame
        EXPECT_EQ(world.scene().name(), c.expectedScene) << c.currentLevel << " " << c.isDebug;
    }
    // The index is static and outlives each world, so it is put back for later tests.
    LevelManager::CurrentLevelIndex = 0;
}

}  // namespace
}  // namespace game
