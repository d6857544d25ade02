// The main menu played through its buttons with scripted touches: the name field, the start
// button and the level it loads, the doors to the shop and the inventory, the settings and
// the developer panel.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "core/GameSettings.h"
#include "economy/Inventory.h"
#include "economy/SaveSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace {

using hbtest::MenuFixture;

// Both helpers look the field up in the scene that is open, so a test must open the menu before
// using them.
class MainMenuScenario : public MenuFixture {
protected:
    std::string NameShown() { return Get<engine::InputField>("NameField")->text; }
    // Taps the name field, types `typed` as the keyboard would and taps the title to end.
    void EditName(const std::string& typed) {
        Tap("NameField");
        engine::InputField* field = Get<engine::InputField>("NameField");
        // The loop below ends only when the text is empty, which relies on the field having focus
        // and taking the backspaces.
        ASSERT_TRUE(field->isFocused());
        while (!field->text.empty()) {
            // Each backspace gets a frame of its own, and the text is read again after it.
            engine::TextInput::Backspace();
            Steps(1);
        }
        engine::TextInput::Type(typed);
        Steps(1);
        Tap("title");
    }
};

TEST_F(MainMenuScenario, FirstStartShowsTheDefaultNameAndTheStartButtonLoadsLevelOne) {
    Open(0);
    EXPECT_EQ(SceneName(), "Start");
    EXPECT_EQ(NameShown(), "Player#2436");
    EXPECT_FALSE(Find("Loading")->activeSelf());

    // One settling frame replaces the usual four, to look at the menu as early as possible. The
    // script still runs about three frames past the lift (0.1 s to 0.15 s), so the level may
    // already be there, and the indicator is checked only if the menu remains.
    Tap("StartButton", 1);
    // The search shows its indicator and counts while the level loads.
    if (SceneName() == "Start") {
        EXPECT_TRUE(Find("Loading")->activeSelf());
        EXPECT_FALSE(Get<engine::Button>("StartButton")->interactable);
    }
    Steps(6);
    EXPECT_EQ(SceneName(), "Level1");
}

TEST_F(MainMenuScenario, TheStoredLevelIndexDecidesTheLevelAndNothingBelowOneIsStarted) {
    struct Case {
        int stored;
        const char* expected;
    };
    // 0 and -3 are raised to level 1, while 4 and 2 are used as they are; index 4 is the scene
    // PlayerTest.
    for (Case c :
         {Case{0, "Level1"}, Case{-3, "Level1"}, Case{4, "PlayerTest"}, Case{2, "Level2"}}) {
        Store().SetInt(game::SaveSystem::CurrentLevelIndex, c.stored);
        Open(0);
        ASSERT_EQ(SceneName(), "Start") << "scene 0 forwards only once a level has run";
        Tap("StartButton", 8);
        EXPECT_EQ(SceneName(), c.expected) << "stored " << c.stored;
        // The index is static and outlives the world that Open replaces. Left at the level just
        // run, it would make scene 0 forward at once, and the next case would fail its check for
        // Start.
        game::LevelManager::CurrentLevelIndex = 0;
    }
}

TEST_F(MainMenuScenario, ABlankNameBringsBackTheStoredOneOrTheFallbackAndARealOneIsStored) {
    Open(0);
    // Spaces alone count as blank. With no name stored yet, the field shows the fallback, which
    // differs from the first-start default and is not written to the store.
    EditName("   ");
    EXPECT_EQ(NameShown(), "Name#5436");
    EXPECT_FALSE(Store().HasKey(game::SaveSystem::PlayerName));

    EditName("Ann");
    EXPECT_EQ(NameShown(), "Ann");
    EXPECT_EQ(Store().GetString(game::SaveSystem::PlayerName), "Ann");

    // Now that a name is stored, clearing the field brings back Ann and not the fallback.
    EditName("");
    EXPECT_EQ(NameShown(), "Ann");

    Open(0);
    EXPECT_EQ(NameShown(), "Ann") << "the stored name comes back on the next start";
}

TEST_F(MainMenuScenario, TheShopBadgeLightsOnlyForAnAffordableWeaponNotOwned) {
    Open(0);
    EXPECT_EQ(Get<engine::Image>("Badge")->color.a, 0) << "no silver, nothing to buy";

    Store().SetInt("Silver", 5000);
    // The silver was written straight to the store, past the Inventory, so its state is reset
    // before the menu opens again.
    game::Inventory::ResetForTests();
    Open(0);
    EXPECT_EQ(Get<engine::Image>("Badge")->color.a, 1);
}

TEST_F(MainMenuScenario, TheShopAndInventoryButtonsOpenTheirScenesAndTheirBackButtonsReturn) {
    Open(0);
    Tap("ShopButton");
    EXPECT_EQ(SceneName(), "Shop");
    // The name is looked up in whichever scene is open, so the same tap serves the shop here and
    // the inventory below.
    Tap("BackButton");
    EXPECT_EQ(SceneName(), "Start");
    Tap("InventoryButton");
    EXPECT_EQ(SceneName(), "Inventory");
    Tap("BackButton");
    EXPECT_EQ(SceneName(), "Start");
}

TEST_F(MainMenuScenario, SettingsChangeAtOnceAreStoredUnderTheirOwnKeysAndStayInRange) {
    Open(0);
    EXPECT_FALSE(Find("SettingsPanel")->activeInHierarchy());
    Tap("SettingsButton");
    ASSERT_TRUE(Find("SettingsPanel")->activeInHierarchy());
    EXPECT_EQ(Get<engine::Text>("volume_value")->text, "100%");

    // Each tap moves the volume by ten points: 100, 90, 80. The store keeps the whole percent, 80,
    // while Volume gives the fraction 0.8.
    Tap("volume_down");
    Tap("volume_down");
    EXPECT_EQ(Get<engine::Text>("volume_value")->text, "80%");
    EXPECT_EQ(Store().GetInt(game::GameSettings::MasterVolumeKey), 80);
    EXPECT_FLOAT_EQ(game::GameSettings::Volume(), 0.8f);

    // Two taps bring 80 back to 100, and the third must change nothing.
    Tap("volume_up");
    Tap("volume_up");
    Tap("volume_up");
    EXPECT_EQ(Get<engine::Text>("volume_value")->text, "100%") << "no louder than the top";

    Tap("effects_toggle");
    EXPECT_EQ(Get<engine::Text>("effects_toggle_label")->text, "OFF");
    // The default of 1 makes a missing key fail the check; a default of 0 would look like a stored
    // OFF.
    EXPECT_EQ(Store().GetInt(game::GameSettings::EffectsKey, 1), 0);
    Tap("shake_toggle");
    EXPECT_FALSE(game::GameSettings::Current().CameraShake);

    Tap("sensitivity_up");
    EXPECT_EQ(Store().GetInt(game::GameSettings::DragSensitivityKey), 110);
    // One tap down stores 90, and the factor is that percent as a fraction, 0.9.
    Tap("deadzone_down");
    EXPECT_EQ(Store().GetInt(game::GameSettings::DeadZoneKey), 90);
    EXPECT_FLOAT_EQ(game::GameSettings::DeadZoneFactor(), 0.9f);

    Tap("settings_close");
    EXPECT_FALSE(Find("SettingsPanel")->activeInHierarchy());
}

TEST_F(MainMenuScenario, StoredSettingsOutOfRangeAreClampedAndLoggedNeverRefused) {
    // These values go straight into the store, past the limits of the panel's buttons, and take
    // effect only at Reload.
    Store().SetInt(game::GameSettings::MasterVolumeKey, 500);
    Store().SetInt(game::GameSettings::DragSensitivityKey, -20);
    Store().SetInt(game::GameSettings::CameraShakeKey, 7);
    // Capture starts just before Reload and ends when the text is fetched, so the log holds only
    // what Reload wrote to stderr.
    testing::internal::CaptureStderr();
    game::GameSettings::Reload();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(game::GameSettings::Current().MasterVolume, 100);
    EXPECT_EQ(game::GameSettings::Current().DragSensitivity, game::GameSettings::MinDrag);
    // A switch stored as 7 reads as on.
    EXPECT_TRUE(game::GameSettings::Current().CameraShake);
    // The log must name the value that was found, 500, and not the 100 it was clamped to.
    EXPECT_NE(log.find("Settings.MasterVolume = 500"), std::string::npos) << log;
    EXPECT_NE(log.find("Settings.DragSensitivity = -20"), std::string::npos) << log;
}

TEST_F(MainMenuScenario, TheDeveloperPanelIsThereOnlyInDevelopmentRuns) {
    Open(0);
    EXPECT_FALSE(Find("DevButton")->activeSelf());

    // The flag is set before the menu is opened again, and the button is looked up in that new
    // scene.
    engine::Application::SetDevelopment(true);
    Open(0);
    ASSERT_TRUE(Find("DevButton")->activeSelf());
    Tap("DevButton");
    ASSERT_TRUE(Find("DebugPanel")->activeInHierarchy());

    Tap("debug_money");
    EXPECT_EQ(game::Inventory::GetItemCount(game::ItemName::Silver), 1000);
    EXPECT_EQ(Store().GetInt("Silver"), 1000) << "adding silver saves";

    // The typed text gets a frame to reach the field before the load button is tapped, and eight
    // settling frames leave time for a scene change.
    auto loadLevel = [&](const std::string& typed) {
        Tap("debug_level");
        engine::TextInput::Type(typed);
        Steps(1);
        Tap("debug_load", 8);
    };
    // "4x" is ignored although "4" loads a level, so the whole text has to be a number.
    for (const char* ignored : {"0", "10", "abc", "4x"}) {
        loadLevel(ignored);
        EXPECT_EQ(SceneName(), "Start") << ignored;
        // Typing adds to what the field holds, so a leftover "4x" would spoil the valid "4" that
        // follows.
        Get<engine::InputField>("debug_level")->SetText("");
    }
    loadLevel("4");
    EXPECT_EQ(SceneName(), "PlayerTest");
}

}  // namespace
