// A screen shows the state of the level when it starts listening, whatever order the objects'
// first frames run in: a level that starts by itself in the first frame still hides the start
// prompt and shows the progress panel, and one that is held to start does too.
#include <gtest/gtest.h>

#include <memory>

#include "TestFields.h"
#include "hud/UIController.h"
#include "hud/VictoryUI.h"
#include "level/LevelFlowFixture.h"
#include "level/UILevelStarter.h"
#include "platform/input/PointerScript.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace {

using hbtest::SetField;

enum class Starter { AutoStart, HoldToStart };
enum class Order { HudFirst, StarterFirst };

class LateListenerTest : public hbtest::LevelFlowFixture,
                         public ::testing::WithParamInterface<std::tuple<Starter, Order>> {
protected:
    void BuildStarter(Starter kind) {
        if (kind == Starter::AutoStart) {
            Object("Starter")->AddComponent<game::AutoStartLevel>();
            return;
        }
        engine::GameObject* canvas = Object("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* raycaster = canvas->AddComponent<engine::GraphicRaycaster>();
        engine::GameObject* target = Object("StartTarget");
        target->transform().SetParent(&canvas->transform(), false);
        target->AddComponent<engine::UiRect>()->sizeDelta = {400, 200};
        target->AddComponent<engine::Image>();
        auto* starter = Object("Starter")->AddComponent<game::UILevelStarter>();
        SetField(*starter, "_raycaster", engine::Ref<engine::GraphicRaycaster>(raycaster));
        SetField(*starter, "_castTarget", engine::Ref<engine::GameObject>(target));
    }
    void BuildHud() {
        start = Object("StartUI");
        progress = Object("ProgressUI");
        progress->SetActive(false);
        auto* c = Object("HUD")->AddComponent<game::UIController>();
        SetField(*c, "_startUI", engine::Ref<engine::GameObject>(start));
        SetField(*c, "_levelProgressUI", engine::Ref<engine::GameObject>(progress));
    }
    engine::GameObject* start = nullptr;
    engine::GameObject* progress = nullptr;
};

TEST_P(LateListenerTest, TheHudShowsTheRunningLevelWhicheverFirstFrameComesFirst) {
    auto [kind, order] = GetParam();
    NewLevel(1);
    Manager(2);
    Info(game::LevelInfoManager::LevelTask::ClearingArea);
    Player();
    if (order == Order::HudFirst) BuildHud();
    BuildStarter(kind);
    if (order == Order::StarterFirst) BuildHud();
    Go();
    if (kind == Starter::HoldToStart) {
        // A finger on the middle of the screen, where the start target is, for a second.
        engine::Input::SetSource(std::make_shared<engine::PointerScript>(
            engine::PointerScript::Parse("0 down 0.5 0.5\n1 up 0.5 0.5\n")));
        Seconds(1.2f);
    } else {
        Frames(2);
    }
    ASSERT_TRUE(game::LevelManager::Instance->LevelStarted());
    EXPECT_FALSE(start->activeSelf()) << "the hold-to-start prompt is gone";
    EXPECT_TRUE(progress->activeSelf()) << "the kill bar's panel shows";
}

INSTANTIATE_TEST_SUITE_P(
    BothStartersBothOrders, LateListenerTest,
    ::testing::Combine(::testing::Values(Starter::AutoStart, Starter::HoldToStart),
                       ::testing::Values(Order::HudFirst, Order::StarterFirst)));

}  // namespace
