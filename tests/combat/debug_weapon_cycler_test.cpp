/*
 * Feeds key presses to a player with three weapons and checks that exactly one is active, held and
 * owned after each. The keyboard is static state shared between tests, so each press is published,
 * run for a frame and released again.
 */
#include "combat/DebugWeaponCycler.h"

#include <gtest/gtest.h>

#include "entities/PlayerFixture.h"
#include "platform/input/Keyboard.h"

namespace game {
namespace {

class DebugWeaponCyclerTest : public hbtest::PlayerFixture {
protected:
    ~DebugWeaponCyclerTest() override { engine::Keyboard::Clear(); }
    // The second frame runs with no key down, so the next press counts as new even when it is the
    // same key.
    void Press(engine::Key key) {
        engine::Keyboard::Publish({key});
        Frames(1);
        engine::Keyboard::Publish({});
        Frames(1);
    }
};

TEST_F(DebugWeaponCyclerTest, KeysPutTheNextWeaponInTheHandAndWrapRound) {
    MakePlayer();
    auto bat = hbtest::PlainRifle();
    bat.type = WeaponType::Bat;
    WeaponObject* second = AddWeapon(bat);
    WeaponObject* third = AddWeapon(hbtest::PlainRifle());
    // Empties the hand first, so that the cycler itself has to equip the weapon on its first
    // frame.
    weapon->Unequip();
    player->AddComponent<DebugWeaponCycler>();
    auto holdsOnly = [&](WeaponObject* w) {
        for (WeaponObject* o : {weapon, second, third})
            if (o->gameObject().activeSelf() != (o == w)) return false;
        return shooting->Weapon() == w && w->Owner() == behaviour;
    };
    Frames(1);
    // The first frame equips the scene's weapon and puts the others away.
    EXPECT_TRUE(holdsOnly(weapon));
    Press(engine::Key::Tab);
    EXPECT_TRUE(holdsOnly(second));
    EXPECT_TRUE(animator->GetBool("IsMelee"));
    EXPECT_EQ(second->Owner(), behaviour);
    EXPECT_EQ(weapon->Owner(), nullptr);
    Press(engine::Key::Other);
    EXPECT_TRUE(holdsOnly(second));
    Press(engine::Key::Q);
    EXPECT_TRUE(holdsOnly(third));
    Press(engine::Key::Tab);
    EXPECT_TRUE(holdsOnly(weapon));
}

}  // namespace
}  // namespace game
