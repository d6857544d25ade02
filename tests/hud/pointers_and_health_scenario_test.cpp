// Level 1 as shipped, started with a finger on its start target: an enemy off the right edge
// gets an edge pointer there, and a hit shows the enemy's health bar until a while after the
// last change.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/PlayerAimBehaviour.h"
#include "combat/WeaponObject.h"
#include "enemies/EnemyBehaviour.h"
#include "entities/AttackInfo.h"
#include "entities/EntityStats.h"
#include "entities/PlayerBehaviour.h"
#include "hud/UITracker.h"
#include "hud/WorldSpaceHealthBar.h"
#include "menus/MenuFixture.h"
#include "platform/camera/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace {

class LevelScreensScenario : public hbtest::MenuFixture {
protected:
    game::PlayerBehaviour* Player() { return engine::FindObjectOfType<game::PlayerBehaviour>(); }
};

TEST_F(LevelScreensScenario, AnEnemyOffTheRightEdgeGetsAPointerOnThatEdge) {
    engine::Screen::SetSize(900, 1080);  // narrow, so that a near enemy can be off screen
    OpenAndStartLevel(1);
    game::PlayerBehaviour* player = Player();
    ASSERT_NE(player, nullptr);
    std::vector<game::EnemyBehaviour*> cannibals = Cannibals();
    game::EnemyBehaviour* enemy = cannibals.empty() ? nullptr : cannibals.front();
    ASSERT_NE(enemy, nullptr);
    engine::Vector3 p = player->transform().position();
    enemy->TeleportTo(p + engine::Vector3(9, 0, 0));
    Steps(70);  // past the first scan
    // Far enough right to be off screen, near enough to be looked for.
    engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(enemy->transform().position());
    ASSERT_GT(s.x, engine::Screen::width()) << "the case needs the enemy off the right edge";

    game::UITracker* tracking = nullptr;
    for (game::UITracker* t : engine::FindObjectsOfType<game::UITracker>())
        if (t->Target() == enemy) tracking = t;
    ASSERT_NE(tracking, nullptr) << "no pointer took the enemy";
    engine::GameObject& pointer = tracking->transform().GetChild(0)->gameObject();
    ASSERT_TRUE(pointer.activeInHierarchy());
    engine::Rect r = engine::UiLayout::ScreenRectOf(pointer);
    const float border = 70;  // the trackers' border in the level
    EXPECT_NEAR(r.x + r.width / 2, engine::Screen::width() - border, 1.0f);
    EXPECT_NEAR(r.y + r.height / 2, std::clamp(s.y, border, engine::Screen::height() - border),
                1.0f);
    EXPECT_TRUE(tracking->IsDefaultTracker()) << "a cannibal gets the plain, invisible icon";

    // Back on screen, the pointer goes and the target stays.
    enemy->TeleportTo(player->transform().position() + engine::Vector3(1, 0, 2));
    Steps(2);
    EXPECT_FALSE(pointer.activeSelf());
    EXPECT_EQ(tracking->Target(), enemy);
}

TEST_F(LevelScreensScenario, AHitShowsTheHealthBarUntilAWhileAfterTheLastChange) {
    OpenAndStartLevel(1);
    game::WorldSpaceHealthBar* bar = engine::FindObjectOfType<game::WorldSpaceHealthBar>();
    ASSERT_NE(bar, nullptr);
    engine::GameObject& shown = bar->transform().GetChild(0)->gameObject();
    auto* enemy = bar->transform().parent()->gameObject().GetComponent<game::EnemyBehaviour>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_FALSE(shown.activeSelf()) << "hidden until the health changes";

    enemy->TakeDamage(game::AttackInfo(10, Player(), false));
    EXPECT_TRUE(shown.activeSelf());
    Steps(60);  // 1 s of the 2 s wait
    enemy->TakeDamage(game::AttackInfo(10, Player(), false));
    Steps(90);  // 1.5 s after the second hit
    EXPECT_TRUE(shown.activeSelf()) << "the second hit started the wait again";
    Steps(40);
    EXPECT_FALSE(shown.activeSelf());
}

TEST_F(LevelScreensScenario, ABonusWeaponShowsItsCountdownUntilItRunsOut) {
    OpenAndStartLevel(1);
    engine::GameObject* display = Find("BonusDisplay");
    EXPECT_FALSE(display->activeSelf());
    game::WeaponObject* weapon = nullptr;  // the spare minigun in the player's hand
    for (engine::Transform* child : Player()->transform().children())
        if (child->gameObject().name() == "BonusMinigun")
            weapon = child->gameObject().GetComponent<game::WeaponObject>();
    ASSERT_NE(weapon, nullptr);
    Player()->Aim()->SetBonusWeapon(weapon, 3);
    Steps(1);
    EXPECT_TRUE(display->activeSelf());
    EXPECT_EQ(Get<engine::Image>("bonus_icon")->sprite, "star.png") << "the minigun's icon";
    Steps(90);
    EXPECT_NEAR(Get<engine::Image>("bonus_timer")->fillAmount, 0.5f, 0.03f);
    Steps(95);
    EXPECT_FALSE(display->activeSelf());
}

}  // namespace
