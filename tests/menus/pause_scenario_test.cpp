// The pause button of level 1 played with scripted touches: pause stops the game's time and
// the player's input, resume and restart and quit-to-menu do what they say, and losing the
// window's focus pauses and tells the social SDK the game is hidden.
#include <gtest/gtest.h>

#include "core/GamePause.h"
#include "economy/Inventory.h"
#include "entities/PlayerBehaviour.h"
#include "entities/PlayerInput.h"
#include "menus/MenuFixture.h"
#include "services/AnalyticsEventsHandler.h"

namespace {

// Each test opens its own level and works the pause menu through Tap, so the buttons' bindings are
// exercised along with the code behind them.
class PauseScenario : public hbtest::MenuFixture {
protected:
    bool PanelShown() { return Find("PausePanel")->activeInHierarchy(); }
};

TEST_F(PauseScenario, PauseStopsTimeAndInputAndResumeGivesThemBack) {
    OpenAndStartLevel(1);
    ASSERT_TRUE(Find("PauseButton")->activeInHierarchy());
    Tap("PauseButton");
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(game::GamePause::Paused());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    auto* input = engine::FindObjectOfType<game::PlayerInput>();
    ASSERT_NE(input, nullptr);
    EXPECT_FALSE(input->CanProcessInput());
    // Both positions are held by value, so the first is unaffected by what the drag does. Time
    // standing still and input being refused are checked separately above; this checks their joint
    // effect on the player.
    engine::Vector3 before =
        engine::FindObjectOfType<game::PlayerBehaviour>()->transform().position();
    // A drag on the paused level moves nothing.
    Play("0 down 0.5 0.7\n0.2 move 0.5 0.4\n1.0 move 0.5 0.4\n1.1 up 0.5 0.4\n1.2 end\n");
    engine::Vector3 after =
        engine::FindObjectOfType<game::PlayerBehaviour>()->transform().position();
    EXPECT_FLOAT_EQ(glm::length(after - before), 0);

    Tap("resume");
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(game::GamePause::Paused());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(Find("PauseButton")->activeInHierarchy());
}

TEST_F(PauseScenario, RestartReplaysTheLevelAndDropsWhatWasPickedUpSinceTheSave) {
    OpenAndStartLevel(1);
    // Added after the level opened, so these 25 are held in the inventory without having been
    // saved.
    game::Inventory::AddItem(game::ItemName::Silver, 25);
    Tap("PauseButton");
    Tap("restart", 6);
    EXPECT_EQ(SceneName(), "Level1");
    // The scene was called Level1 before the restart too, so the name alone would not prove that
    // anything was reloaded. The cleared started flag does.
    EXPECT_FALSE(game::LevelManager::Instance->LevelStarted()) << "a fresh attempt";
    EXPECT_EQ(game::Inventory::GetItemCount(game::ItemName::Silver), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(PauseScenario, QuitToMenuShowsTheMenuItselfNotTheLevelAgain) {
    Store().SetInt("ID00000001", 1);
    OpenAndStartLevel(1);
    Tap("PauseButton");
    Tap("quit", 8);
    EXPECT_EQ(SceneName(), "Start");
    EXPECT_TRUE(Find("StartButton")->activeInHierarchy());
    // The time scale is static and does not belong to a scene. Leaving the level without setting
    // it back to 1 would carry the pause into the menu.
    EXPECT_EQ(engine::Time::timeScale(), 1);
    Tap("StartButton", 8);
    EXPECT_EQ(SceneName(), "Level1") << "and the menu starts the saved level again";
}

TEST_F(PauseScenario, LosingTheFocusPausesAndComingBackKeepsThePauseUntilResumed) {
    OpenAndStartLevel(1);
    // The hide handler has to be registered before the game is reported hidden below. The first
    // callback is empty because this test needs nothing from it.
    engine::SocialSdk::Init([] {}, &game::AnalyticsEventsHandler::OnHideGame);
    Steps(1);
    // Focus and visibility are both lost before the same step, so the test covers their combined
    // result and not which of the two paused first.
    engine::Application::SetFocused(false);
    engine::SocialSdk::SetGameShown(false);
    Steps(1);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(engine::Time::timeScale(), 0);

    engine::Application::SetFocused(true);
    engine::SocialSdk::SetGameShown(true);
    Steps(2);
    EXPECT_TRUE(PanelShown()) << "the player resumes when ready";
    EXPECT_EQ(engine::Time::timeScale(), 0) << "being shown again does not unpause";
    Tap("resume");
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

}  // namespace
