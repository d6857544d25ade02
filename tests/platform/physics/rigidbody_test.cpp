/*
 * Drops, pushes and spins rigid bodies and compares the outcome with values worked out by hand.
 * Each test places bodies through the fixture, sets gravity or body state, then advances time with
 * Frames or Step before reading back. The explosion test reads velocities without a step, since
 * its impulse acts at once.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

class RigidbodyTest : public PhysicsFixture {
protected:
    Rigidbody* Ball(const Vector3& p, float mass = 2) {
        GameObject* go = CreateGameObject("ball");
        go->transform().SetPosition(p);
        go->AddComponent<SphereCollider>()->radius = 0.25f;
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }
};

TEST_F(RigidbodyTest, FallsUnderGravityAndLandsOnTheFloor) {
    Floor();
    Rigidbody* rb = Ball({0, 3, 0});
    Frames(30);  // 0.5 s: about 1.2 units down
    EXPECT_NEAR(rb->transform().position().y, 3 - 0.5f * 9.81f * 0.25f, 0.15f);
    // Falling 2.75 units takes about 0.75 s, so three more seconds leave time to settle with the
    // centre one radius above the floor.
    Frames(180);
    EXPECT_NEAR(rb->transform().position().y, 0.25f, 0.05f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one step, mass 2, push 4
    };
    // Impulse divides by mass (4 / 2 = 2), Force also multiplies by the step (0.04), and the other
    // two ignore mass.
    const Case cases[] = {
        {ForceMode::Impulse, 2},
        {ForceMode::VelocityChange, 4},
        {ForceMode::Force, 4 * 0.02f / 2},
        {ForceMode::Acceleration, 4 * 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Must exist before the gravity and ball calls, which name no world, because local.Step
        // has to move that ball.
        World local;
        Physics::SetGravity({0, 0, 0});
        Rigidbody* rb = Ball({0, 0, 0});
        rb->AddForce({4, 0, 0}, c.mode);
        // Exactly one fixed step.
        local.Step(0.02f);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f);
        EXPECT_GT(rb->transform().position().x, 0);
    }
}

TEST_F(RigidbodyTest, ExplosionPushesAwayWithLinearFallOffAndLiftsWithTheModifier) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* nearBody = Ball({1, 0, 0}, 1);
    Rigidbody* farBody = Ball({-3, 0, 0}, 1);
    Rigidbody* outside = Ball({0, 0, 5}, 1);
    // The lift turns the push without adding to it, so the speeds below are the whole impulse over
    // mass 1.
    for (Rigidbody* rb : {nearBody, farBody, outside})
        rb->AddExplosionForce(10, {0, 0, 0}, 4, 1, ForceMode::Impulse);
    // 1 of 4 away: 0.75 of the force; 3 of 4: 0.25. Lowered centre: thrown upwards too.
    EXPECT_NEAR(glm::length(nearBody->velocity()), 7.5f, 1e-3f);
    EXPECT_NEAR(glm::length(farBody->velocity()), 2.5f, 1e-3f);
    EXPECT_GT(nearBody->velocity().x, 0);
    EXPECT_LT(farBody->velocity().x, 0);
    EXPECT_GT(nearBody->velocity().y, 0);
    EXPECT_EQ(outside->velocity(), Vector3(0));
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndSwitchBackToSimulation) {
    Floor();
    Rigidbody* rb = Ball({0, 3, 0});
    rb->SetIsKinematic(true);
    Frames(30);
    EXPECT_FLOAT_EQ(rb->transform().position().y, 3);  // no gravity while kinematic
    rb->AddForce({0, 100, 0}, ForceMode::Impulse);     // ignored
    rb->transform().SetPosition({2, 4, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 10, 0}, {0, -1, 0}, 20, hit));
    // No step has run since the move, so the ray must already see the sphere at its new place: 4 +
    // 0.25.
    EXPECT_NEAR(hit.point.y, 4.25f, 1e-3f);

    rb->SetIsKinematic(false);
    Frames(30);
    EXPECT_LT(rb->transform().position().y, 3.5f);
    EXPECT_NEAR(rb->transform().position().x, 2, 1e-3f);
}

TEST_F(RigidbodyTest, ATorqueSpinsTheBodyAndTheTransformTurns) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* rb = Ball({0, 0, 0});
    rb->AddTorque({0, 5, 0}, ForceMode::VelocityChange);
    Frames(30);
    EXPECT_GT(rb->angularVelocity().y, 4);
    EXPECT_GT(std::abs(rb->transform().eulerAngles().y), 10);
}

TEST_F(RigidbodyTest, AControllerIsBlockedByADynamicBody) {
    Floor();
    GameObject* crate = CreateGameObject("crate");
    crate->transform().SetPosition({3, 0.5f, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>()->mass = 50;
    auto* cc = Controller({0, 0.1f, 0});
    // Unblocked, 60 frames at 4 units per second would reach x = 4, beyond the crate's start at 3.
    for (int i = 0; i < 60; ++i) {
        cc->Move(Vector3(4 * Frame, -0.01f, 0));
        world.Step(Frame);
    }
    // Measured from where the crate is now, since a dynamic body may have been pushed along.
    EXPECT_LT(cc->transform().position().x,
              crate->transform().position().x - 0.5f - cc->radius + 0.01f);
}

}  // namespace
}  // namespace physics_test
