/*
 * Moves a character controller by one step towards a point and compares two rules for the end of
 * the way. MoveToPoint shortens its last step to land on the point, whereas MoveTowardsTarget
 * keeps the full step and merely stops when close.
 */
#include "core/CapsuleControllerExtensions.h"

#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/physics/CharacterController.h"

namespace game {
namespace {

using engine::Vector3;

// A controller in empty space, so every move is carried out in full.
class CapsuleStepTest : public ::testing::Test {
protected:
    engine::CharacterController* Controller() {
        auto* go = engine::CreateGameObject("cc");
        return go->AddComponent<engine::CharacterController>();
    }
    engine::World world;
};

// The step is a distance, not a share: (3, 0, 4) is 5 away, so 2.5 goes half the way. Equal points
// must give no movement rather than a division by zero length.
TEST_F(CapsuleStepTest, MoveToPointNeverPassesThePoint) {
    struct Case {
        Vector3 to;
        float step;
        Vector3 moved;
    } cases[] = {
        {{0, 0, 1}, 5, {0, 0, 1}}, {{0, 0, 1}, 0.25f, {0, 0, 0.25f}},
        {{0, 0, 1}, 1, {0, 0, 1}}, {{3, 0, 4}, 2.5f, {1.5f, 0, 2}},
        {{0, 0, 0}, 5, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto* cc = Controller();
        CapsuleControllerExtensions::MoveToPoint(*cc, Vector3(0), c.to, c.step);
        Vector3 p = cc->transform().position();
        EXPECT_NEAR(p.x, c.moved.x, 1e-4f) << c.step;
        EXPECT_NEAR(p.y, c.moved.y, 1e-4f) << c.step;
        EXPECT_NEAR(p.z, c.moved.z, 1e-4f) << c.step;
        // The next controller also starts at the origin, so this one has to be gone before it
        // moves.
        engine::Destroy(&cc->gameObject());
        world.Step(1.0f / 60);
    }
}

// A distance of exactly 0.1 already counts as arrived. From 1 away a step of 5 moves the full 5,
// overshooting the target by 4.
TEST_F(CapsuleStepTest, MoveTowardsTargetTakesFullStepsUnlessWithinATenth) {
    struct Case {
        Vector3 to;
        float step;
        float moved;  // along z
    } cases[] = {
        {{0, 0, 0.1f}, 1, 0}, {{0, 0, 0.05f}, 1, 0}, {{0, 0, 1}, 5, 5}, {{0, 0, 1}, 0.25f, 0.25f}};
    for (const Case& c : cases) {
        auto* cc = Controller();
        CapsuleControllerExtensions::MoveTowardsTarget(*cc, Vector3(0), c.to, c.step);
        EXPECT_NEAR(cc->transform().position().z, c.moved, 1e-4f) << c.to.z << " step " << c.step;
        engine::Destroy(&cc->gameObject());
        world.Step(1.0f / 60);
    }
}

}  // namespace
}  // namespace game
