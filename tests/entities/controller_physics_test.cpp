/*
 * Tests the physics that moves a character controller: pushes that fade by drag, gravity and
 * ground contact, spin, and the coarser updates of a body no camera sees. Bodies come from the
 * entity fixture, and the world is stepped in frames of 1/60 s, so expected values follow from
 * simple motion formulas. Cases that loop within one test replace the scene at the end of a round,
 * so that floors, cameras and bodies don't carry over.
 */
#include "entities/ControllerPhysics.h"

#include <gtest/gtest.h>

#include "EntityFixture.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Physics.h"

namespace entities_test {
namespace {

class ControllerPhysicsTest : public EntityFixture {
protected:
    ControllerPhysics* Body(const Vector3& feet) {
        return Entity(feet, {.physics = true})->gameObject().GetComponent<ControllerPhysics>();
    }
    // The value is negative, so expected falls are written as G() times a time, with no extra
    // minus sign.
    static float G() { return Physics::gravity().y; }
};

// A force of 100 gives a velocity of 2 at once, with no frame in between. Either a kinematic body
// or a cleared CanTakeForce is enough to refuse it.
TEST_F(ControllerPhysicsTest, AForceBecomesAVelocityUnlessTheBodyRefusesForces) {
    struct Case {
        const char* name;
        bool kinematic, canTakeForce;
        Vector3 velocity;
    } cases[] = {{"free", false, true, {2, 0, 0}},
                 {"kinematic", true, true, {0, 0, 0}},
                 {"takes no force", false, false, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerPhysics* p = Body({0, 10, 0});
        p->IsKinematic = c.kinematic;
        p->CanTakeForce = c.canTakeForce;
        p->AddForce({100, 0, 0});
        EXPECT_EQ(p->ForceVelocity(), c.velocity);
    }
}

TEST_F(ControllerPhysicsTest, KnockBackOnTheGroundDecaysByDragToNothingInAFifthOfASecond) {
    Floor(0, 0, 40, 40);
    ControllerPhysics* p = Body({0, 0, 0});
    // A few frames let the body settle on the floor, since ground contact is found by stepping.
    Frames(10);
    ASSERT_TRUE(p->OnGround());
    const Vector3 start = p->transform().position();
    p->AddForce({100, 0, 0});
    Frames(6);  // 0.1 s at 10 units per second squared
    EXPECT_NEAR(p->ForceVelocity().x, 1, 1e-3f);
    Frames(6);
    EXPECT_NEAR(glm::length(p->ForceVelocity()), 0, 1e-5f);  // twelve float steps of 1/6
    // Twelve steps of 1/6 may leave a tiny rounding remainder; one more frame must bring the
    // velocity to exactly zero.
    Frames(1);
    EXPECT_EQ(p->ForceVelocity(), Vector3(0, 0, 0));
    // Travelled about the area under the falling velocity: 2 * 0.2 / 2.
    EXPECT_NEAR(p->transform().position().x - start.x, 0.2f, 0.04f);
    EXPECT_NEAR(p->FallVelocity().y, -0.05f, 1e-6f) << "held down on the ground";
}

TEST_F(ControllerPhysicsTest, AKinematicBodyIsNotMovedAndKeepsItsVelocities) {
    ControllerPhysics* p = Body({0, 10, 0});
    p->AddForce({100, 0, 0});
    // Set after the push, because a kinematic body would have refused the force. For the next 30
    // frames neither drag nor gravity may touch the velocities.
    p->IsKinematic = true;
    const Vector3 start = p->transform().position();
    Frames(30);
    EXPECT_EQ(p->transform().position(), start);
    EXPECT_EQ(p->ForceVelocity(), Vector3(2, 0, 0));
    EXPECT_EQ(p->FallVelocity(), Vector3(0, 0, 0));
}

TEST_F(ControllerPhysicsTest, WalkingOffALedgeFallsAcceleratingAtGravityTimesStrength) {
    for (float strength : {1.0f, 0.5f}) {
        SCOPED_TRACE(strength);
        Floor(0, 0, 4, 4, 5);  // a ledge 5 units up over nothing
        // The slab ends at x = 2 and the walker starts at 1.4. At speed 3 it covers 0.05 per
        // frame, so its centre passes the edge after about 12 frames.
        Walker* w = Entity({1.4f, 5, 0}, {.physics = true});
        auto* p = w->gameObject().GetComponent<ControllerPhysics>();
        p->GravityStrength = strength;
        Frames(5);
        ASSERT_TRUE(p->OnGround());
        EXPECT_NEAR(p->FallVelocity().y, -0.05f, 1e-6f);
        int frames = 0;
        // The limit of 120 frames keeps the loop finite if the body never leaves the ground; the
        // assertion after it then reports that.
        while (p->OnGround() && frames++ < 120) {
            w->MoveInDirection({1, 0, 0}, 3);
            Frames(1);
        }
        ASSERT_FALSE(p->OnGround()) << "never left the ledge";
        // Measured once the body is in the air, so the check covers the gain over ten frames and
        // not the small downward speed it had on the ground.
        const float before = p->FallVelocity().y;
        const float height = w->transform().position().y;
        for (int i = 0; i < 10; ++i) {
            w->MoveInDirection({1, 0, 0}, 3);
            Frames(1);
        }
        EXPECT_NEAR(p->FallVelocity().y - before, G() * strength * 10 * Frame, 1e-3f);
        // 0.03 is roughly the square of ten frames, (1/6)² = 0.028, so the bound is close to a
        // free fall from rest.
        EXPECT_LT(w->transform().position().y, height + G() * strength * 0.5f * 0.03f);
        Destroy(&w->gameObject());
        // The new scene drops the old ledge, so the second round doesn't build its own on top of
        // it.
        world.SetScene(std::make_unique<Scene>("next"));
    }
}

TEST_F(ControllerPhysicsTest, AnUnseenBodyUpdatesEveryHalfSecondWithTheWholeStep) {
    struct Case {
        const char* name;
        bool onGround;
    } cases[] = {{"in the air", false}, {"on the ground", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.onGround) Floor(0, 0, 10, 10);
        // A camera that looks away from the body.
        GameObject* eye = CreateGameObject("camera");
        eye->SetTag("MainCamera");
        eye->transform().SetPosition({0, 2, -20});
        eye->transform().LookAt({0, 2, -40});
        eye->AddComponent<Camera>();
        PrimitiveRenderer* renderer = nullptr;
        Walker* w = Entity({0, c.onGround ? 0.0f : 20.0f, 0},
                           {.physics = true, .configure = [&](Walker& self) {
                                renderer = self.gameObject().AddComponent<PrimitiveRenderer>();
                                renderer->shape = PrimitiveShape::Capsule;
                            }});
        auto* p = w->gameObject().GetComponent<ControllerPhysics>();
        ASSERT_FALSE(renderer->isVisible());

        const Vector3 start = w->transform().position();
        // 29 frames are one short of half a second; the thirtieth triggers the update.
        Frames(29);
        EXPECT_TRUE(p->CullingEnabled);
        EXPECT_EQ(w->transform().position(), start) << "nothing before half a second";
        EXPECT_EQ(p->FallVelocity(), Vector3(0, 0, 0));
        Frames(1);
        if (c.onGround) {
            EXPECT_TRUE(p->OnGround());
            EXPECT_NEAR(p->FallVelocity().y, -0.05f, 1e-6f);
        } else {
            EXPECT_FALSE(p->OnGround());
            EXPECT_NEAR(p->FallVelocity().y, G() * 0.5f, 0.02f);
            // The whole half second is one step in which the velocity grows first and then moves
            // the body: G * 0.5 * 0.5 = G * 0.25. A fall in small steps would cover about half of
            // that.
            EXPECT_NEAR(w->transform().position().y, start.y + G() * 0.25f, 0.02f);
        }
        const Vector3 afterOne = w->transform().position();
        Frames(29);
        EXPECT_EQ(w->transform().position(), afterOne);
        Frames(1);
        if (!c.onGround) {
            EXPECT_NEAR(p->FallVelocity().y, G() * 1.0f, 0.04f);
        }

        // Seen again, it is simulated every frame.
        eye->transform().LookAt(w->transform().position());
        const float vBefore = p->FallVelocity().y;
        // The last coarse update fell on the frame just before, so no waiting time is left over
        // and the speed grows by a single frame's worth.
        Frames(1);
        EXPECT_FALSE(p->CullingEnabled);
        if (!c.onGround) {
            EXPECT_NEAR(p->FallVelocity().y - vBefore, G() * Frame, 1e-3f);
        }
        world.SetScene(std::make_unique<Scene>("next"));
    }
}

TEST_F(ControllerPhysicsTest, SpinTurnsAboutTheBodysOwnAxisAndSlowsByTheAngularDrag) {
    Floor(0, 0, 10, 10);
    ControllerPhysics* p = Body({0, 0, 0});
    Frames(2);
    ASSERT_TRUE(p->OnGround());
    // The yaw is set to zero so that the angle read later is the turn itself.
    p->transform().SetEulerAngles({0, 0, 0});
    p->AddAngularVelocity({0, 90, 0});
    Seconds(1);
    // 90 degrees per second slowing by 1 degree per second each second: 89.5 in the first.
    EXPECT_NEAR(p->AngularVelocity().y, 89, 0.02f);
    // Frame steps shift the total by less than 0.01 degrees from the exact 89.5, well within the
    // tolerance.
    EXPECT_NEAR(p->transform().eulerAngles().y, 89.5f, 0.05f);
    EXPECT_NEAR(p->transform().eulerAngles().x, 0, 1e-3f);
    p->ResetAngularVelocity();
    const float yaw = p->transform().eulerAngles().y;
    Frames(5);
    // With the spin reset, the body keeps the angle it reached and doesn't turn back.
    EXPECT_FLOAT_EQ(p->transform().eulerAngles().y, yaw);
}

}  // namespace
}  // namespace entities_test
