/*
 * Presses the saved-level starter in a fresh level for each stored value and checks the scene that
 * loads: a missing key, 0 and -3 lead to scene 1, while 5 is kept.
 */
#include "level/SavedLevelStarter.h"

#include <gtest/gtest.h>

#include <optional>

#include "LevelFlowFixture.h"
#include "platform/services/Preferences.h"

namespace game {
namespace {

class SavedLevelStarterTest : public hbtest::LevelFlowFixture {};

TEST_F(SavedLevelStarterTest, TheStartButtonLoadsTheSavedLevelButNeverTheStartScene) {
    struct Case {
        std::optional<int> stored;
        int loaded;
    };
    for (Case c : {Case{std::nullopt, 1}, Case{0, 1}, Case{-3, 1}, Case{5, 5}}) {
        // In the failure trace, -100 marks the case with no stored value.
        SCOPED_TRACE(c.stored.value_or(-100));
        if (c.stored)
            engine::Preferences::Current().SetInt("ID00000001", *c.stored);
        else
            engine::Preferences::Current().DeleteKey("ID00000001");
        NewLevel(0);
        auto* starter = Object("Start")->AddComponent<SavedLevelStarter>();
        Go();
        Frames(1);
        EXPECT_TRUE(Inventory::Initialized());
        starter->LoadSavedLevel();
        // The scene index is read only after another frame has run.
        Frames(1);
        EXPECT_EQ(world.scene().buildIndex(), c.loaded);
    }
}

}  // namespace
}  // namespace game
