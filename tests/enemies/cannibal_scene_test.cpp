/*
 * Runs the shipped cannibal templates in a baked scene, from the first scan to the kill. One
 * cannibal has to walk round a wall, strike the player and then fall as a ragdoll; the other
 * sleeps until the player comes near. The content root is set in the constructor, before a
 * template is loaded, and cleared in the destructor. Walls are placed before the bake so that
 * paths lead round them, and the template is instantiated afterwards.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "enemies/EnemyFixture.h"
#include "enemies/TestEnemyBehaviour.h"
#include "enemies/TriggerableCannibalBehaviour.h"
#include "platform/data/Content.h"
#include "platform/data/SceneData.h"
#include "platform/navigation/SceneNavMesh.h"
#include "platform/object/Instantiate.h"
#include "platform/physics/PhysicsPuppet.h"
#include "platform/physics/Rigidbody.h"

namespace game {
namespace {

using engine::Vector3;

// The game's cannibal templates on a floor with a wall between them and the player.
class CannibalSceneTest : public enemies_test::EnemyFixture {
protected:
    CannibalSceneTest() { engine::SetContentRoot(HB_SOURCE_DATA_DIR); }
    ~CannibalSceneTest() override { engine::SetContentRoot({}); }

    template <class E>
    E* FromPrefab(const char* name, const Vector3& at) {
        engine::GameObject* copy =
            engine::Instantiate(*engine::LoadPrefab(name), at, engine::IdentityRotation());
        // Yields null when the template's root lacks the requested component.
        return copy->GetComponent<E>();
    }
};

TEST_F(CannibalSceneTest, ACannibalWalksRoundAWallToThePlayerStrikesAndDiesAsARagdoll) {
    MakePlayer();
    DisarmPlayer();
    // The wall is 6 wide around x = 0, so its ends are at x = -3 and 3. A cannibal that rounds it
    // must swing out to about 3, which is why the widest offset is held against 2.5.
    Wall({0, 1, 3.5f}, {6, 2, 0.5f});
    ASSERT_NE(engine::BakeSceneNavMesh(world.scene()), nullptr);
    auto* cannibal = FromPrefab<TestEnemyBehaviour>("Cannibal", {0, 0, 7});  // within its range
    ASSERT_NE(cannibal, nullptr);
    Start();

    float widest = 0;
    // Stops at the first lost health point, or after 1200 frames, which is 20 s.
    for (int i = 0; i < 60 * 20 && stats->CurrentHealth() == stats->MaxHealth(); ++i) {
        Frames(1);
        widest = std::max(widest, std::abs(cannibal->transform().position().x));
    }
    EXPECT_LT(stats->CurrentHealth(), stats->MaxHealth()) << "struck within 20 s";
    EXPECT_GT(widest, 2.5f) << "went round the wall";
    EXPECT_LT(glm::length(cannibal->transform().position() - player->transform().position()), 2);
    EXPECT_EQ(cannibal->Target(), behaviour);

    // The player fights back; the body falls as a ragdoll thrown away from it, then sinks.
    aim->SetEnabled(true);
    // The player's aim was off until now; with it on again the cannibal has 10 s to be killed.
    for (int i = 0; i < 60 * 10 && !cannibal->Stats()->IsDead(); ++i) Frames(1);
    ASSERT_TRUE(cannibal->Stats()->IsDead());
    Frames(2);
    auto* puppet = cannibal->gameObject().GetComponent<engine::PhysicsPuppet>();
    EXPECT_EQ(puppet->effectiveMode(), engine::PuppetMode::Active);
    EXPECT_EQ(puppet->state(), engine::PuppetState::Dead);
    // Height is dropped from both vectors, so the dot product below is the torso's ground speed
    // away from the player.
    Vector3 away = cannibal->transform().position() - player->transform().position();
    away.y = 0;
    Vector3 v = puppet->FindPart("Torso")->velocity();
    EXPECT_GT(glm::dot(Vector3(v.x, 0, v.z), glm::normalize(away)), 1.5f);
    Seconds(3);
    EXPECT_LT(cannibal->transform().position().y, -0.5f) << "buried";
}

TEST_F(CannibalSceneTest, ADormantCannibalIsOutOfReachUntilThePlayerWakesIt) {
    MakePlayer();
    DisarmPlayer();
    ASSERT_NE(engine::BakeSceneNavMesh(world.scene()), nullptr);
    // At 12 away the sleeper finds nobody. The move to 8 later brings the player into range, and
    // the 2.5 s after it cover both the next scan and the waking.
    auto* sleeper = FromPrefab<TriggerableCannibalBehaviour>("DormantCannibal", {0, 0, 12});
    Start();
    Seconds(2);
    EXPECT_FALSE(sleeper->TargetExist()) << "the player is out of its range";
    EXPECT_EQ(sleeper->gameObject().layer(), 0);
    player->GetComponent<EntityBehaviour>()->TeleportTo({0, 0, 8});
    Seconds(2.5f);
    EXPECT_TRUE(sleeper->IsTriggered());
    EXPECT_EQ(sleeper->gameObject().layer(), GameConstants::EnemyLayerIndex);
}

}  // namespace
}  // namespace game
