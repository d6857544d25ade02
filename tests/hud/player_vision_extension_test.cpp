// The look-ahead: how far ahead of the player the camera moves and how fast it gets there,
// with and without a target, and that it stays out of other stages and when switched off.
#include "hud/PlayerVisionExtension.h"

#include <gtest/gtest.h>

#include "entities/PlayerFixture.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/time/Time.h"

namespace {

using engine::CameraStage;
using engine::Vector3;

class PlayerVisionTest : public hbtest::PlayerFixture {
protected:
    PlayerVisionTest() {
        MakePlayer();
        engine::GameObject* holder = engine::CreateGameObject("PlayerCamera");
        vcam = holder->AddComponent<engine::VirtualCamera>();
        vision = holder->AddComponent<game::PlayerVisionExtension>();
        vision->OffsetStreangth = 2;
        world.Step(dt);  // the frame's delta is what the extension uses
    }
    // One call of the hook at `stage`; the shift it added to a state at the origin.
    Vector3 Shift(CameraStage stage = CameraStage::Aim) {
        engine::CameraState state;
        vision->PostPipelineStageCallback(*vcam, stage, state, 123.0f);
        return state.RawPosition;
    }
    const float dt = 1.0f / 60.0f;
    engine::VirtualCamera* vcam = nullptr;
    game::PlayerVisionExtension* vision = nullptr;
};

TEST_F(PlayerVisionTest, ATargetAtHandHalvesTheShiftAndOneFarAwayDoublesItAndFollowsFaster) {
    struct Case {
        float distance;
        float length;  // of the desired shift
        float rate;    // per second
    };
    for (Case c :
         {Case{0.0f, 1.0f, 0.15f * 1.5f}, Case{6.5f, 4.0f, 1.5f}, Case{20.0f, 4.0f, 1.5f}}) {
        SCOPED_TRACE(c.distance);
        auto* target = Dummy({0, 0, c.distance});
        behaviour->SetTarget(target);
        ASSERT_TRUE(behaviour->TargetExist());
        Vector3 before = vision->LastOffset();
        Vector3 forward = player->transform().forward();
        Vector3 desired = forward * c.length;
        Vector3 expected = before + (desired - before) * (c.rate * engine::Time::deltaTime());
        Vector3 got = Shift();
        EXPECT_NEAR(glm::length(got - expected), 0, 1e-4f);
        engine::Destroy(&target->gameObject());
        world.Step(dt);
    }
}

TEST_F(PlayerVisionTest, WithoutATargetTheShiftGlidesBackToTheBaseLength) {
    Vector3 forward = player->transform().forward();
    for (int i = 0; i < 600; ++i) Shift();
    EXPECT_NEAR(glm::length(vision->LastOffset() - forward * 2.0f), 0, 1e-3f);
}

TEST_F(PlayerVisionTest, OtherStagesAndASwitchedOffExtensionLeaveTheCameraAndTheShiftAlone) {
    Shift();
    Vector3 kept = vision->LastOffset();
    EXPECT_EQ(Shift(CameraStage::Body), Vector3(0, 0, 0));
    EXPECT_EQ(Shift(CameraStage::Finalize), Vector3(0, 0, 0));
    vision->SetEnabled(false);
    EXPECT_EQ(Shift(), Vector3(0, 0, 0));
    EXPECT_EQ(vision->LastOffset(), kept);
}

}  // namespace
