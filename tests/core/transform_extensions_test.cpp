/*
 * Checks the turning helpers on a game object by reading back its yaw in degrees. LookInDirection
 * turns toward a direction and LookToTarget toward a point, each by no more than the given angle.
 */
#include "core/TransformExtensions.h"

#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/object/World.h"

namespace {

using engine::Vector3;
namespace TE = game::TransformExtensions;

// The forward vector is flattened first, so a tilt does not affect the angle; a turn to the right
// is positive.
float YawOf(const engine::Transform& t) {
    Vector3 f = t.forward();
    return engine::Mathf::SignedAngle(engine::Vectors::forward, Vector3(f.x, 0, f.z),
                                      engine::Vectors::up);
}

TEST(TransformExtensions, TurnsAtMostTheGivenAngleAndLandsExactlyWhenClose) {
    engine::World world;
    engine::Transform& t = engine::CreateGameObject()->transform();
    TE::LookInDirection(t, Vector3(1, 0, 0), 10);  // 90 degrees to the right
    EXPECT_NEAR(YawOf(t), 10, 1e-3);
    // 80 degrees remain after the first turn and 200 are allowed, so it must stop at 90 rather
    // than overshoot.
    TE::LookToTarget(t, Vector3(5, 7, 0), 200);  // height is ignored
    EXPECT_NEAR(YawOf(t), 90, 1e-3);
    EXPECT_NEAR(t.forward().y, 0, 1e-5);
}

TEST(TransformExtensions, ZeroDirectionKeepsTheRotation) {
    engine::World world;
    engine::Transform& t = engine::CreateGameObject()->transform();
    // A start other than the identity lets a kept rotation be told from a reset one.
    t.SetRotation(engine::Mathf::Euler(0, 33, 0));
    engine::Quaternion before = t.rotation();
    TE::LookInDirection(t, Vector3(0, 0, 0), 90);
    EXPECT_EQ(t.rotation(), before);
    // A target straight above flattens to zero: the look rotation is the identity.
    TE::LookToTarget(t, t.position() + Vector3(0, 3, 0), 360);
    EXPECT_NEAR(engine::Mathf::Angle(t.rotation(), engine::IdentityRotation()), 0, 1e-3);
}

}  // namespace
