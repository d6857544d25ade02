/*
 * Loads eight weapon templates from the source data directory, instantiates each into one world
 * and inspects the copy. A table ties a template path to the weapon it must carry and to a
 * predicate for its class. The copy's own weapon field, the data it refers to and its muzzle child
 * are then checked against that row, so a template wired to another weapon's data fails under its
 * own path in the trace.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/BatWeaponObject.h"
#include "combat/CrossbowWeaponObject.h"
#include "combat/LasergunWeaponObject.h"
#include "combat/RocketWeaponObject.h"
#include "combat/TeslaWeaponObject.h"
#include "combat/WeaponObject.h"
#include "platform/data/Content.h"
#include "platform/data/SceneData.h"
#include "platform/object/GameObject.h"
#include "platform/object/Instantiate.h"
#include "platform/object/World.h"

namespace game {
namespace {

// The game's weapon templates: each copy is the right class, carries its own weapon's data,
// and fires from its "ShootPoint" child.
TEST(WeaponPrefabs, EachTemplateHoldsItsOwnWeaponsDataAndMuzzle) {
    engine::SetContentRoot(HB_SOURCE_DATA_DIR);
    engine::World world;
    struct Case {
        const char* prefab;
        UsableWeapon weapon;
        // A plain function pointer suffices because the lambdas below capture nothing.
        bool (*isClass)(WeaponObject*);
    };
    // An exact type match is needed here: a dynamic_cast to WeaponObject would succeed for the
    // derived classes too, and a rifle built with the wrong class would pass.
    auto plain = [](WeaponObject* w) { return typeid(*w) == typeid(WeaponObject); };
    auto bat = [](WeaponObject* w) { return dynamic_cast<BatWeaponObject*>(w) != nullptr; };
    auto rocket = [](WeaponObject* w) { return dynamic_cast<RocketWeaponObject*>(w) != nullptr; };
    auto beam = [](WeaponObject* w) { return dynamic_cast<LasergunWeaponObject*>(w) != nullptr; };
    auto crossbow = [](WeaponObject* w) {
        return dynamic_cast<CrossbowWeaponObject*>(w) != nullptr;
    };
    auto tesla = [](WeaponObject* w) { return dynamic_cast<TeslaWeaponObject*>(w) != nullptr; };
    const Case cases[] = {
        {"weapons/Rifle", UsableWeapon::Rifle, plain},
        {"weapons/Railgun", UsableWeapon::Railgun, beam},
        {"weapons/Bat", UsableWeapon::Bat, bat},
        {"weapons/BonusGun", UsableWeapon::BonusGun, plain},
        {"weapons/Minigun", UsableWeapon::Minigun, plain},
        {"weapons/Rocket", UsableWeapon::Rocket, rocket},
        {"weapons/Crossbow", UsableWeapon::Crossbow, crossbow},
        {"weapons/Tesla", UsableWeapon::Tesla, tesla},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        engine::GameObject* copy = engine::Instantiate(*engine::LoadPrefab(c.prefab));
        // Asking for the base class finds the derived weapons as well, so one lookup serves all
        // rows.
        auto* w = copy->GetComponent<WeaponObject>();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(c.isClass(w));
        EXPECT_EQ(w->Weapon(), c.weapon);
        ASSERT_NE(w->Data(), nullptr);
        EXPECT_EQ(w->Data()->Name(), c.weapon);
        // Compares two truths, so it fails both for a bat without the Bat type and for another
        // weapon that has it.
        EXPECT_EQ(w->Data()->Type() == WeaponType::Bat, c.weapon == UsableWeapon::Bat);
        EXPECT_EQ(w->ShootPoint().gameObject().name(), "ShootPoint");
        // The muzzle must hang directly below this copy's root, which also rules out a reference
        // still pointing into the template.
        EXPECT_EQ(w->ShootPoint().parent(), &copy->transform());
    }
    // The root is set through a free function and does not go away with the local world, so it is
    // reset for whatever runs next.
    engine::SetContentRoot({});
}

}  // namespace
}  // namespace game
