// Virtual cameras: the follow and aim stages, extensions called after each stage, the live
// camera by priority, and the brain that moves the real camera after the late updates.
#include "platform/camera/VirtualCamera.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCameraExtension.h"
#include "platform/math/Mathf.h"
#include "platform/object/World.h"

namespace {

using engine::CameraStage;
using engine::Vector3;

// Notes the stage of each callback and adds shift to the camera state after one chosen stage, so a
// test can see the order of the stages and what a move between them does.
class Recorder : public engine::VirtualCameraExtension {
public:
    std::vector<CameraStage> stages;
    Vector3 shift{0, 0, 0};
    CameraStage shiftAfter = CameraStage::Aim;
    void PostPipelineStageCallback(engine::VirtualCamera&, CameraStage stage,
                                   engine::CameraState& state, float) override {
        stages.push_back(stage);
        // The stage is recorded whether or not the component is enabled; only the shift depends on
        // it.
        if (enabled() && stage == shiftAfter) state.RawPosition += shift;
    }
    const engine::TypeInfo* GetTypeInfo() const override { return nullptr; }
};

struct Rig {
    // Declared first so that the world is there before the objects below are created.
    engine::World world;
    engine::GameObject* player = engine::CreateGameObject("Player");
    engine::GameObject* holder = engine::CreateGameObject("Main Camera");
    engine::Camera* camera = holder->AddComponent<engine::Camera>();
    engine::CameraBrain* brain = holder->AddComponent<engine::CameraBrain>();
    engine::GameObject* vcamObject = engine::CreateGameObject("PlayerCamera");
    engine::VirtualCamera* vcam = vcamObject->AddComponent<engine::VirtualCamera>();
    Rig() {
        vcam->follow = player;
        player->transform().SetPosition(Vector3(5, 0, 7));
    }
    Vector3 at() const { return holder->transform().position(); }
};

TEST(VirtualCamera, TheBrainPutsTheCameraAboveAndBehindTheTargetLookingAtIt) {
    Rig rig;
    rig.world.Step(1.0f / 60);
    EXPECT_TRUE(engine::ApproximatelyEqual(rig.at(), Vector3(5, 10, -1)));
    // The aim point is one unit above the target, which stands at (5, 0, 7).
    Vector3 look = Vector3(5, 1, 7) - rig.at();
    EXPECT_LT(engine::Mathf::Angle(rig.holder->transform().forward(), look), 0.01f);
}

TEST(VirtualCamera, ExtensionsRunAfterEveryStageAndAShiftAfterAimPansWithoutTurning) {
    Rig rig;
    auto* ext = rig.vcamObject->AddComponent<Recorder>();
    rig.world.Step(1.0f / 60);
    // Compared after a single step because stages is never cleared: one step calls each of the
    // four stages once, in this order.
    ASSERT_EQ(ext->stages, (std::vector<CameraStage>{CameraStage::Body, CameraStage::Aim,
                                                     CameraStage::Noise, CameraStage::Finalize}));
    engine::Quaternion straight = rig.holder->transform().rotation();
    ext->shift = Vector3(0, 0, 2);
    rig.world.Step(1.0f / 60);
    // The shift moves z from -1 to 1 at once. The rotation stays, because the aim was worked out
    // before the shift was added.
    EXPECT_TRUE(engine::ApproximatelyEqual(rig.at(), Vector3(5, 10, 1)));
    EXPECT_LT(engine::Mathf::Angle(rig.holder->transform().rotation(), straight), 0.01f);

    // After the body stage the aim looks at the target from the shifted place.
    ext->shiftAfter = CameraStage::Body;
    rig.world.Step(1.0f / 60);
    // Looking at (5, 1, 7) from z -1 means tilting down about 48 degrees and from z 1 about 56, so
    // the turn is well over one degree.
    EXPECT_GT(engine::Mathf::Angle(rig.holder->transform().rotation(), straight), 1.0f);

    ext->SetEnabled(false);
    rig.world.Step(1.0f / 60);
    // The shift applies to one frame's state and does not pile up, so without it the camera is
    // back at z -1.
    EXPECT_TRUE(engine::ApproximatelyEqual(rig.at(), Vector3(5, 10, -1)));
}

TEST(VirtualCamera, TheHighestPriorityIsLiveAndAChangeBlendsOverTheBlendTime) {
    Rig rig;
    rig.world.Step(1.0f / 60);
    auto* other = engine::CreateGameObject("Overview")->AddComponent<engine::VirtualCamera>();
    // This camera has no follow target, so it stays where it is placed.
    other->transform().SetPosition(Vector3(0, 30, 0));
    other->priority = 20;
    // Half a second is 30 steps of 1/60. After the first step a linear blend from 10 to 30 would
    // be near 10.7, hence the limit of 12, and the 40 further steps carry it past the end.
    rig.brain->blendTime = 0.5f;
    rig.world.Step(1.0f / 60);
    EXPECT_EQ(engine::VirtualCamera::Live(), other);
    Vector3 early = rig.at();
    EXPECT_LT(early.y, 12) << "the blend has only begun";
    for (int i = 0; i < 40; ++i) rig.world.Step(1.0f / 60);
    EXPECT_TRUE(engine::ApproximatelyEqual(rig.at(), Vector3(0, 30, 0)));
    other->SetEnabled(false);
    // Checked without another step: the live camera is chosen anew as soon as the other is
    // disabled.
    EXPECT_EQ(engine::VirtualCamera::Live(), rig.vcam);
}

}  // namespace
