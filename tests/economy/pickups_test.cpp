// Pickups collected by walking into them: items, heals and timed bonus weapons.
#include <gtest/gtest.h>

#include "combat/WeaponBonus.h"
#include "economy/CollectableItem.h"
#include "economy/HealItem.h"
#include "entities/PlayerFixture.h"
#include "platform/physics/SphereCollider.h"

namespace hbtest {
namespace {

class PickupsTest : public PlayerFixture {
protected:
    // Inventory has to be initialized before a pickup can add to it, as it throws otherwise.
    PickupsTest() {
        game::Inventory::Initialize();
        MakePlayer();
        Start();
    }
    // A trigger volume around the point, with the pickup T on it.
    template <class T>
    T* Pickup(const Vector3& at, const char* name = "Pickup") {
        engine::GameObject* o = engine::CreateGameObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<engine::SphereCollider>()->isTrigger = true;
        // The component is returned for the test to configure; collection needs a physics step, so
        // Count and the like can still be set before Frames runs.
        return o->AddComponent<T>();
    }
    // A body other than the player that can stand in a pickup's volume: it has a
    // CharacterController but is on the ally layer.
    engine::GameObject* Ally(const Vector3& at) {
        engine::GameObject* a = engine::CreateGameObject("Ally");
        a->SetLayer(game::GameConstants::AllyLayerIndex);
        a->transform().SetPosition(at);
        a->AddComponent<engine::CharacterController>();
        return a;
    }
};

TEST_F(PickupsTest, SilverIsCollectedOnceAndOnlyByThePlayer) {
    auto* silver = Pickup<game::CollectableItem>({0, 1, 0});
    silver->Count = 5;
    int interactions = 0;
    silver->OnInterracted.AddListener([&] { ++interactions; });
    // Ten units away, out of the player's reach, so only the ally stands in it. Had the ally
    // collected it, Silver would be 5 + 3 = 8.
    auto* byAlly = Pickup<game::CollectableItem>({10, 1, 0});
    byAlly->Count = 3;
    Ally({10, 0, 0});
    Frames(3);
    EXPECT_EQ(game::Inventory::GetItemCount(game::ItemName::Silver), 5);
    EXPECT_EQ(interactions, 1);
    EXPECT_FALSE(silver->gameObject().activeSelf());
    EXPECT_TRUE(byAlly->gameObject().activeSelf());

    // Back in the world around the player, it is entered again but gives nothing.
    silver->gameObject().SetActive(true);
    Frames(3);
    // 5 and not 10: having been collected is remembered across switching the object off and on.
    EXPECT_EQ(game::Inventory::GetItemCount(game::ItemName::Silver), 5);
    EXPECT_EQ(interactions, 1);
}

TEST_F(PickupsTest, AHealItemHealsToFullAndDisappears) {
    stats->TakeDamage(70);
    auto* heal = Pickup<game::HealItem>({0, 1, 0});
    Frames(2);
    EXPECT_FLOAT_EQ(stats->CurrentHealth(), 100);
    EXPECT_FALSE(heal->gameObject().activeSelf());
}

TEST_F(PickupsTest, ABonusWeaponIsHeldForItsTimeAndThePreviousWeaponComesBack) {
    auto minigun = PlainRifle();
    minigun.name = game::UsableWeapon::Minigun;
    game::WeaponObject* bonusWeapon = AddWeapon(minigun);
    bonusWeapon->gameObject().SetActive(false);
    // Placed 20 units off, so the first frames show the player's own weapon still held while the
    // bonus is out of reach.
    auto* bonus = Pickup<game::WeaponBonus>({0, 1, 20}, "Bonus");
    SetField(*bonus, "_weapon", engine::Ref<game::WeaponObject>(bonusWeapon));
    SetField(*bonus, "_time", 2.0f);
    Frames(2);
    EXPECT_EQ(shooting->Weapon(), weapon);

    bonus->transform().SetPosition({0, 1, 0});
    Frames(2);
    EXPECT_FALSE(bonus->gameObject().activeSelf());
    EXPECT_EQ(shooting->Weapon(), bonusWeapon);
    EXPECT_TRUE(bonusWeapon->gameObject().activeSelf());
    EXPECT_FALSE(weapon->gameObject().activeSelf());
    // The pickup is already inactive while the two seconds run, so the countdown must not depend
    // on the pickup being active. After about 1.9 seconds the bonus is still held; 0.2 more passes
    // the 2 and the earlier weapon returns.
    Seconds(1.9f);
    EXPECT_EQ(shooting->Weapon(), bonusWeapon);
    Seconds(0.2f);
    EXPECT_EQ(shooting->Weapon(), weapon);
    EXPECT_TRUE(weapon->gameObject().activeSelf());
    EXPECT_FALSE(bonusWeapon->gameObject().activeSelf());
}

}  // namespace
}  // namespace hbtest
