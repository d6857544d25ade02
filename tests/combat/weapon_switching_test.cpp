// The saved weapon on the first frame, bonus drops from dying enemies and the bonus display.
#include <gtest/gtest.h>

#include "combat/PlayerWeaponChanger.h"
#include "combat/WeaponBonus.h"
#include "combat/WeaponBonusHandler.h"
#include "combat/WeaponBonusWatch.h"
#include "entities/PlayerFixture.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Image.h"

namespace hbtest {
namespace {

using game::UsableWeapon;

class WeaponSwitchingTest : public PlayerFixture {
protected:
    // This player serves the tests that run in the fixture's world; the changer test builds
    // another one for each of its cases.
    WeaponSwitchingTest() { MakePlayer(); }

    // The weapon's name is held twice, in its data and in the object's own _weapon field. Both are
    // set to the same value so that a lookup by either finds the same weapon.
    game::WeaponObject* HandWeapon(UsableWeapon w) {
        auto v = PlainRifle();
        v.name = w;
        game::WeaponObject* o = AddWeapon(v);
        SetField(*o, "_weapon", w);
        return o;
    }
    // The stats keep their default health, which the 100 damage dealt later is enough to exhaust.
    game::EntityStats* Victim(const Vector3& at) {
        engine::GameObject* e = engine::CreateGameObject("Victim");
        e->transform().SetPosition(at);
        return e->AddComponent<game::EntityStats>();
    }
};

TEST_F(WeaponSwitchingTest, TheChangerEquipsTheSavedWeaponOnItsFirstFrame) {
    struct Case {
        const char* what;
        std::optional<int> stored;
        bool duplicateRifle;
        std::optional<int> equipped;  // index into the hand; none: the scene's weapon stays
    };
    // With nothing stored the rifle at index 0 is chosen, and a stored 4 picks the minigun at
    // index 2. No weapon in the hand answers to 7, so nothing is equipped. In the last row the
    // minigun is present just once, yet the second rifle alone keeps the changer from equipping
    // it: a duplicate anywhere in the hand counts, not just one of the saved weapon.
    const Case cases[] = {
        {"nothing stored", std::nullopt, false, 0},
        {"the minigun stored", 4, false, 2},
        {"a weapon without an object", 7, false, std::nullopt},
        {"two rifles", 4, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh preferences and a fresh world for each case, so a value stored by one row cannot
        // leak into the next. The player is made again afterwards because this world, not the
        // fixture's, is the one stepped below.
        TempDataDir localData;
        engine::World local;
        MakePlayer();
        game::WeaponObject* sceneWeapon = weapon;
        std::vector<game::WeaponObject*> hand{HandWeapon(UsableWeapon::Rifle),
                                              HandWeapon(UsableWeapon::Bat),
                                              HandWeapon(UsableWeapon::Minigun)};
        // The copy goes in at index 1, making the hand rifle, rifle, bat, minigun.
        if (c.duplicateRifle) hand.insert(hand.begin() + 1, HandWeapon(UsableWeapon::Rifle));
        // Stored before the step below, as the changer chooses its weapon during its first frame.
        if (c.stored) engine::Preferences::Current().SetInt("ID00000003", *c.stored);
        engine::GameObject* changerObject =
            engine::CreateGameObject("Changer", &player->transform());
        auto* changer = changerObject->AddComponent<game::PlayerWeaponChanger>();
        std::vector<engine::Ref<game::WeaponObject>> refs(hand.begin(), hand.end());
        SetField(*changer, "_weapons", refs);
        local.Step(Frame);
        if (c.equipped) {
            game::WeaponObject* expected = hand[*c.equipped];
            EXPECT_EQ(shooting->Weapon(), expected);
            EXPECT_EQ(expected->Owner(), behaviour);
            // Equipping must also switch the other hand weapons off, leaving one active object.
            for (auto* w : hand) EXPECT_EQ(w->gameObject().activeSelf(), w == expected);
        } else {
            EXPECT_EQ(shooting->Weapon(), sceneWeapon);
        }
    }
}

TEST_F(WeaponSwitchingTest, DeathsDropTheListedBonusesInOrderUntilNoneAreLeft) {
    struct Case {
        float chance;
        int drops;
    };
    // At a chance of 100 the first two of three deaths use up both bonuses and the third finds
    // none left. At 0 the same deaths drop nothing.
    for (Case c : {Case{100, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.chance);
        engine::World local;
        auto* handler =
            engine::CreateGameObject("Bonuses")->AddComponent<game::WeaponBonusHandler>();
        std::vector<engine::Ref<game::WeaponBonus>> bonuses;
        for (const char* n : {"B1", "B2"}) {
            engine::GameObject* b = engine::CreateGameObject(n);
            bonuses.emplace_back(b->AddComponent<game::WeaponBonus>());
            // Bonuses start switched off, so an active one below is one that was dropped.
            b->SetActive(false);
        }
        std::vector<game::EntityStats*> victims{Victim({1, 0, 2}), Victim({3, 0, 4}),
                                                Victim({5, 0, 6})};
        SetField(*handler, "_bonuses", bonuses);
        SetField(*handler, "_enemies",
                 std::vector<engine::Ref<game::EntityStats>>(victims.begin(), victims.end()));
        SetField(*handler, "_chanceToDropBonus", c.chance);
        // The lists and the chance are in place before the handler's first frame, and the deaths
        // come after it.
        local.Step(Frame);
        for (auto* v : victims) v->TakeDamage(100);
        int dropped = 0;
        for (std::size_t i = 0; i < bonuses.size(); ++i) {
            if (!bonuses[i]->gameObject().activeSelf()) continue;
            ++dropped;
            // Sharing the index checks the order: B1 must lie where the first victim died, at (1,
            // 0, 2), and B2 at (3, 0, 4).
            EXPECT_EQ(bonuses[i]->transform().position(), victims[i]->transform().position());
        }
        EXPECT_EQ(dropped, c.drops);
    }
}

TEST_F(WeaponSwitchingTest, TheDisplayDrainsOverTheBonusAndKeepsTheIcon) {
    auto* watch = engine::CreateGameObject("Watch")->AddComponent<game::WeaponBonusWatch>();
    engine::Image* timer = engine::CreateGameObject("Timer")->AddComponent<engine::Image>();
    engine::Image* icon = engine::CreateGameObject("Icon")->AddComponent<engine::Image>();
    watch->Timer = timer;
    watch->Icon = icon;
    watch->RocketIcon = "rocket.png";
    watch->MinigunIcon = "minigun.png";
    int started = 0, finished = 0;
    watch->OnBonusStarted.AddListener([&] { ++started; });
    watch->OnBonusFinished.AddListener([&] { ++finished; });
    // Two frames, but a single finish event: the idle state is announced once and not repeated on
    // each frame.
    Frames(2);
    EXPECT_EQ(finished, 1);  // nothing running at the level's start
    EXPECT_EQ(timer->fillAmount, 0.0f);

    auto rocket = PlainRifle();
    rocket.name = UsableWeapon::Rocket;
    game::WeaponObject* bonus = AddWeapon(rocket);
    aim->SetBonusWeapon(bonus, 10);
    // No frame has run since the bonus was set, so the event and the icon must come from the call
    // itself.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(icon->sprite, "rocket.png");
    Seconds(2.5f);
    // The fill is the share of time left: 1 - 2.5 / 10 = 0.75.
    EXPECT_NEAR(timer->fillAmount, 0.75f, 0.01f);
    // Brings the total to 9.95 s, just short of the ten. The next 0.1 s crosses the end, and the
    // count goes from the start-up 1 to 2.
    Seconds(7.45f);
    EXPECT_EQ(finished, 1);
    Seconds(0.1f);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(timer->fillAmount, 0.0f);
    EXPECT_EQ(icon->sprite, "rocket.png");
}

}  // namespace
}  // namespace hbtest
