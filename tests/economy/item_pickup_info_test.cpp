// The floating label of a collectable item.
#include <gtest/gtest.h>

#include "TestFields.h"
#include "economy/CollectableItem.h"
#include "economy/ItemPickupInfo.h"
#include "entities/PlayerFixture.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Canvas.h"

namespace hbtest {
namespace {

class ItemPickupInfoTest : public PlayerFixture {
protected:
    // Collecting adds to Inventory, which throws until it has been initialized, so that comes
    // first.
    ItemPickupInfoTest() {
        game::Inventory::Initialize();
        MakePlayer();
        Start();
    }
    engine::World& World() { return *engine::World::Current(); }
};

TEST_F(ItemPickupInfoTest, ShowsPlusCountRisesFadesAtHalfASecondLeftAndHides) {
    auto storage =
        std::make_shared<game::ItemDataStorage>(std::vector<std::shared_ptr<const game::ItemData>>{
            std::make_shared<game::ItemData>(game::ItemName::Silver, "coin.png")});

    engine::GameObject* pickup = engine::CreateGameObject("Silver");
    // Switched off while it is built, so the components do not start before Count and the fields
    // below are set.
    pickup->SetActive(false);
    pickup->transform().SetPosition({0, 1, 0});
    pickup->AddComponent<engine::SphereCollider>()->isTrigger = true;
    auto* item = pickup->AddComponent<game::CollectableItem>();
    item->Count = 5;
    // Sits on the pickup and not on the label, so the Fade trigger must still reach it after the
    // label has left.
    auto* animator = pickup->AddComponent<engine::Animator>();
    engine::GameObject* label = engine::CreateGameObject("Label", &pickup->transform());
    label->AddComponent<engine::Canvas>()->worldSpace = true;
    auto* icon = label->AddComponent<engine::Image>();
    auto* text = label->AddComponent<engine::Text>();
    auto* info = label->AddComponent<game::ItemPickupInfo>();
    // A raw pointer: the local storage keeps the object alive for the whole test.
    SetField(*info, "_storage", static_cast<const game::ItemDataStorage*>(storage.get()));
    SetField(*info, "_icon", engine::Ref<engine::Image>(icon));
    SetField(*info, "_text", engine::Ref<engine::Text>(text));
    pickup->SetActive(true);  // the player stands here: collected on the next physics step

    EXPECT_EQ(text->text, "+5");
    EXPECT_EQ(icon->sprite, "coin.png");
    EXPECT_FALSE(label->activeSelf());  // hidden until the pickup

    Frames(3);
    ASSERT_FALSE(pickup->activeSelf());
    // Were the label still a child, the inactive pickup would hide it, because activeInHierarchy
    // takes the parents into account.
    ASSERT_TRUE(label->activeInHierarchy());
    EXPECT_EQ(label->transform().parent(), nullptr);  // it left the switched-off pickup
    float startY = label->transform().position().y;

    // 3.5 s after the pickup the fade starts; at 4 s the label hides, having risen 4 units.
    Seconds(3.4f);
    // About 3.4 seconds in, just short of the fade, so no trigger may be waiting yet.
    EXPECT_FALSE(animator->ConsumeTrigger(engine::Animator::StringToHash("Fade")));
    Seconds(0.2f);
    EXPECT_TRUE(animator->ConsumeTrigger(engine::Animator::StringToHash("Fade")));
    EXPECT_TRUE(label->activeSelf());
    // Measured about 3.6 seconds in, while the label is still shown; at 4 units in 4 seconds it
    // has risen about 3.6. The tolerance of 0.15 leaves room for a few frames more or less.
    float risen = label->transform().position().y - startY;
    Seconds(0.45f);
    EXPECT_FALSE(label->activeSelf());
    EXPECT_NEAR(risen, 3.6f, 0.15f);
}

}  // namespace
}  // namespace hbtest
