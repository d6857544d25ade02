/*
 * Exercises a puppet: six rigid bodies held by five joints that follow or drive a character's
 * pose. Each test lays a floor, builds a figure, changes its mode, enabled state or life, then
 * steps frames and compares body poses and joint counts with the rest pose. Rest positions have to
 * be read before any frame runs, since they come from where the parts are at that moment.
 */
#include "platform/physics/PhysicsPuppet.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class PhysicsPuppetTest : public PhysicsFixture {
protected:
    PhysicsPuppet* Humanoid(const Vector3& feet) {
        GameObject* go = CreateGameObject("Figure");
        // The object stays inactive while the component is added, so buildHumanoid is already set
        // when activation starts the puppet. Callers find the six bodies without stepping a frame.
        go->SetActive(false);
        go->transform().SetPosition(feet);
        auto* puppet = go->AddComponent<PhysicsPuppet>();
        puppet->buildHumanoid = true;
        go->SetActive(true);
        return puppet;
    }
    // Adds positions without applying rotation or scale, so the result holds only for an unturned,
    // unscaled character.
    static Vector3 RestOf(PhysicsPuppet* p, const char* part) {
        // Built parts start at their rest poses: their local positions under the container.
        return p->transform().position() + p->FindPart(part)->transform().localPosition();
    }
};

TEST_F(PhysicsPuppetTest, ModesDecideHowThePartsTakePartInPhysics) {
    struct Case {
        PuppetMode mode;
        bool componentEnabled, bodiesOn, kinematic;
        int joints;
    };
    Floor();
    PhysicsPuppet* p = Humanoid({0, 0, 0});
    ASSERT_EQ(p->bodies().size(), 6u);
    // One puppet runs through the cases in order, so each also tests the change from the one
    // before.
    for (Case c : {Case{PuppetMode::Active, true, true, false, 5},
                   Case{PuppetMode::Kinematic, true, true, true, 0},
                   Case{PuppetMode::Disabled, true, false, true, 0},
                   Case{PuppetMode::Active, false, false, true, 0},
                   Case{PuppetMode::Active, true, true, false, 5}}) {
        SCOPED_TRACE(testing::Message() << EnumName(c.mode) << (c.componentEnabled ? "" : ", off"));
        // Order matters in the last two cases: the fourth sets Active on a component already off,
        // which must not wake the bodies, and the fifth has only the enabling left to bring them
        // and their joints back.
        p->SetEnabled(c.componentEnabled);
        p->SetMode(c.mode);
        Frames(1);
        EXPECT_EQ(p->activeJointCount(), c.joints);
        for (Rigidbody* rb : p->bodies()) {
            EXPECT_EQ(rb->isActiveAndEnabled(), c.bodiesOn) << rb->gameObject().name();
            EXPECT_EQ(rb->isKinematic(), c.kinematic) << rb->gameObject().name();
            for (Collider* col : rb->gameObject().GetComponents<Collider>())
                EXPECT_EQ(col->isActiveAndEnabled(), c.bodiesOn);
        }
    }
}

TEST_F(PhysicsPuppetTest, AliveItHoldsItsPoseDeadItFallsLimpButJointedAndResurrectionRaisesIt) {
    Floor();
    PhysicsPuppet* p = Humanoid({0, 0, 0});
    const Vector3 torsoRest = RestOf(p, "Torso");
    const Vector3 headRest = RestOf(p, "Head");
    p->SetMode(PuppetMode::Active);
    Frames(60);
    EXPECT_NEAR(glm::length(p->FindPart("Torso")->position() - torsoRest), 0, 0.02f)
        << "muscles hold";

    p->Kill();
    Frames(180);
    Vector3 torso = p->FindPart("Torso")->position();
    Vector3 head = p->FindPart("Head")->position();
    EXPECT_LT(torso.y, torsoRest.y - 0.4f) << "fallen";
    EXPECT_GT(torso.y, -0.1f) << "on the floor, not through it";
    // The head stays on its joint: as far from the torso's origin as at rest.
    EXPECT_NEAR(glm::length(head - torso), glm::length(headRest - torsoRest), 0.1f);

    p->resurrectTime = 0.5f;
    p->Resurrect();
    // Read before any frame runs, so the weight must drop at once and then climb over
    // resurrectTime.
    EXPECT_LT(p->muscleWeight(), 0.1f) << "the muscles grow back";
    Frames(60);
    EXPECT_FLOAT_EQ(p->muscleWeight(), 1);
    EXPECT_NEAR(glm::length(p->FindPart("Torso")->position() - torsoRest), 0, 0.05f) << "back up";
}

TEST_F(PhysicsPuppetTest, JointsSurviveTheirBodiesBeingRebuilt) {
    Floor();
    PhysicsPuppet* p = Humanoid({0, 0, 0});
    p->SetMode(PuppetMode::Active);
    p->Kill();
    Frames(5);
    ASSERT_EQ(p->activeJointCount(), 5);
    // Each of these rebuilds a body's Bullet object under its joint.
    Rigidbody* arm = p->FindPart("LeftArm");
    arm->SetIsKinematic(true);
    arm->SetIsKinematic(false);
    arm->gameObject().SetLayer(3);
    p->FindPart("Torso")->SetEnabled(false);
    // No frame has run since the torso was disabled, so the count must drop immediately.
    EXPECT_EQ(p->activeJointCount(), 0) << "every joint hangs from the torso";
    p->FindPart("Torso")->SetEnabled(true);
    Frames(5);
    EXPECT_EQ(p->activeJointCount(), 5);
    // Only the arm's own joint goes with it, leaving 5 - 1 = 4.
    Destroy(&arm->gameObject());
    Frames(5);
    EXPECT_EQ(p->activeJointCount(), 4);
}

TEST_F(PhysicsPuppetTest, LeavingActiveModePutsThePartsBackOnTheCharacter) {
    Floor();
    PhysicsPuppet* p = Humanoid({0, 0, 0});
    const Vector3 headRest = RestOf(p, "Head");
    p->SetMode(PuppetMode::Active);
    p->Kill();
    Frames(120);
    // Without this distance the next check could pass with nothing put back.
    ASSERT_GT(glm::length(p->FindPart("Head")->position() - headRest), 0.3f);
    p->SetEnabled(false);
    // The parts must return within SetEnabled itself, as no frame is stepped.
    EXPECT_NEAR(glm::length(p->FindPart("Head")->transform().position() - headRest), 0, 1e-4f);
    // Disabled parts follow the character wherever it goes.
    p->transform().SetPosition({5, 0, 0});
    EXPECT_NEAR(p->FindPart("Head")->transform().position().x, headRest.x + 5, 1e-4f);
}

}  // namespace
}  // namespace physics_test
