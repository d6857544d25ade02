// The physics world's documented contracts with the engine code that reaches into Bullet.
#include <btBulletDynamicsCommon.h>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsWorld.h"

namespace physics_test {
namespace {

using PhysicsWorldDeathTest = PhysicsFixture;
using PhysicsWorldTest = PhysicsFixture;

TEST_F(PhysicsWorldDeathTest, RebuildingABodyThatAConstraintStillHoldsNamesTheRule) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            GameObject* go = CreateGameObject("pinned");
            go->AddComponent<SphereCollider>();
            auto* rb = go->AddComponent<Rigidbody>();
            PhysicsWorld& physics = PhysicsWorld::Of(go->scene());
            // Left in the world on purpose: nobody takes it out when the body is rebuilt.
            auto* pin = new btPoint2PointConstraint(*physics.BulletBody(*rb), btVector3(0, 0, 0));
            physics.DynamicsWorld().addConstraint(pin);
            rb->SetIsKinematic(true);
        },
        "remove your constraints on it when OnBodyRemoving is raised");
}

TEST_F(PhysicsWorldTest, AConstraintTakenOutOnRemovalLetsTheBodyBeRebuilt) {
    GameObject* go = CreateGameObject("pinned");
    go->AddComponent<SphereCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    PhysicsWorld& physics = PhysicsWorld::Of(go->scene());
    btPoint2PointConstraint pin(*physics.BulletBody(*rb), btVector3(0, 0, 0));
    physics.DynamicsWorld().addConstraint(&pin);
    const auto subscription = physics.OnBodyRemoving.Subscribe([&](Rigidbody* gone) {
        if (gone == rb) physics.DynamicsWorld().removeConstraint(&pin);
    });
    rb->SetIsKinematic(true);
    // The pin and the handler go with this test; the world and its body outlive them.
    physics.OnBodyRemoving.Unsubscribe(subscription);
    ASSERT_NE(physics.BulletBody(*rb), nullptr);
    EXPECT_TRUE(physics.BulletBody(*rb)->isStaticOrKinematicObject());
}

}  // namespace
}  // namespace physics_test
