// The shipped levels' victory panels as a player sees them: every star starts switched off
// in the scene data and the panel lights them one by one, so a lost ally visibly costs one.
#include <gtest/gtest.h>

#include "ShippedContent.h"
#include "TempDataDir.h"
#include "hud/VictoryUI.h"
#include "level/LevelManager.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Image.h"

namespace game {
namespace {

constexpr float Frame = 1.0f / 60.0f;

class VictoryStarsContentTest : public ::testing::Test {
protected:
    VictoryStarsContentTest() { hbtest::LoadShippedContent(world); }
    ~VictoryStarsContentTest() override { hbtest::UnloadShippedContent(); }

    int LitStars(const VictoryUI& ui) const {
        int lit = 0;
        for (const auto& s : ui.Stars())
            if (s && s->gameObject().activeSelf()) ++lit;
        return lit;
    }

    hbtest::TempDataDir data;
    engine::World world;
};

TEST_F(VictoryStarsContentTest, EveryLevelsStarsStartOffAndLightOneByOneAfterAVictory) {
    int levels = 0;
    for (int index = 0; index < static_cast<int>(world.buildList().size()); ++index) {
        world.LoadSceneNow(index);
        auto* ui = engine::FindObjectOfType<VictoryUI>(true);
        LevelManager* level = LevelManager::Instance;
        if (!ui || !level) continue;
        SCOPED_TRACE(world.buildList()[index].name);
        ++levels;
        ASSERT_EQ(ui->Stars().size(), static_cast<std::size_t>(VictoryUI::MaxStars));
        EXPECT_EQ(LitStars(*ui), 0) << "a star switched on in the scene data shows from the start";
        world.Step(Frame);
        LevelManagerAccess::SetCounts(*level, 0, 0, 0, 0);  // nothing left to kill
        level->FinishLevel();
        bool finished = false;
        level->OnLevelFinished.Subscribe([&](bool) { finished = true; });
        for (int i = 0; i < 120 && !finished; ++i) world.Step(Frame);
        ASSERT_TRUE(finished);
        EXPECT_EQ(LitStars(*ui), 1) << "the first star at once";
        for (int i = 0; i < 21; ++i) world.Step(Frame);
        EXPECT_EQ(LitStars(*ui), 2);
        for (int i = 0; i < 20; ++i) world.Step(Frame);
        EXPECT_EQ(LitStars(*ui), 3);
    }
    EXPECT_GE(levels, 3);
}

}  // namespace
}  // namespace game
