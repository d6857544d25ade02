/*
 * Steps a world in frames of 1/60 second and checks where a follow camera stands and looks. Each
 * test builds a Rig, gives the camera a target and steps the world. The camera jumps into place on
 * its first step or after a change of target, but eases when the same target moves. The expected
 * places are the target's position plus (0, 10, -8).
 */
#include "platform/camera/FollowCamera.h"

#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/math/Mathf.h"
#include "platform/object/World.h"

namespace {

using engine::Vector3;

struct Rig {
    // Members are built in the order they are declared, so the world exists before the
    // initialisers below create objects without being handed one.
    engine::World world;
    engine::GameObject* player = engine::CreateGameObject("Player");
    engine::FollowCamera* follow =
        engine::CreateGameObject("Main Camera")->AddComponent<engine::FollowCamera>();

    Vector3 at() const { return follow->transform().position(); }
    // The angle between where the camera looks and the point it should look at.
    float aimError() const {
        Vector3 look = player->transform().position() + follow->lookOffset;
        return engine::Mathf::Angle(follow->transform().forward(), look - at());
    }
};

TEST(FollowCamera, SnapsOnItsFirstFrameAboveAndBehindTheTargetLookingAtIt) {
    Rig rig;
    rig.player->transform().SetPosition(Vector3(5, 0, 7));
    rig.follow->target = rig.player;
    rig.world.Step(1.0f / 60);
    EXPECT_TRUE(engine::ApproximatelyEqual(rig.at(), Vector3(5, 10, -1)));
    EXPECT_LT(rig.aimError(), 0.01f);
}

TEST(FollowCamera, EasesAfterAMovingTargetWithoutOvershootAndSettlesOnIt) {
    Rig rig;
    rig.follow->target = rig.player;
    rig.world.Step(1.0f / 60);
    rig.player->transform().SetPosition(Vector3(10, 0, 0));
    float previousGap = 10;
    for (int frame = 0; frame < 120; ++frame) {
        rig.world.Step(1.0f / 60);
        float gap = 10 - rig.at().x;
        // The gap may only shrink and never pass zero: below zero is an overshoot, and growth
        // means the camera fell back.
        ASSERT_GE(gap, 0) << "overshot on frame " << frame;
        ASSERT_LE(gap, previousGap) << "fell back on frame " << frame;
        if (frame == 0) {
            EXPECT_GT(gap, 5) << "jumped rather than eased";
        }
        previousGap = gap;
        EXPECT_LT(rig.aimError(), 0.01f) << "looked away on frame " << frame;
    }
    EXPECT_NEAR(rig.at().x, 10, 0.01f);
    // Only x changed on the target, so height and distance must not drift while x eases.
    EXPECT_NEAR(rig.at().y, 10, 1e-4f);
    EXPECT_NEAR(rig.at().z, -8, 1e-4f);
}

TEST(FollowCamera, SnapsToANewTargetAndStaysPutWhenTheTargetIsGone) {
    Rig rig;
    engine::GameObject* other = engine::CreateGameObject("Other");
    other->transform().SetPosition(Vector3(-20, 0, 0));
    rig.follow->target = rig.player;
    rig.world.Step(1.0f / 60);
    rig.follow->target = other;
    rig.world.Step(1.0f / 60);
    EXPECT_TRUE(engine::ApproximatelyEqual(rig.at(), Vector3(-20, 10, -8)));
    engine::Destroy(other);
    rig.world.Step(1.0f / 60);
    rig.world.Step(1.0f / 60);
    // Nothing here clears target, yet it must test false once its object is destroyed, and the
    // camera keeps its last place.
    EXPECT_FALSE(rig.follow->target);
    EXPECT_TRUE(engine::ApproximatelyEqual(rig.at(), Vector3(-20, 10, -8)));
}

}  // namespace
