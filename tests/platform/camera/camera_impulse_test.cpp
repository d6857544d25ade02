// Camera jolts: the listener shakes the drawn picture with a fade to nothing, less the farther
// the jolt, never the camera's transform; switched off it neither takes jolts nor keeps shaking.
#include "platform/camera/CameraImpulseListener.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraImpulse.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/math/Mathf.h"
#include "platform/object/World.h"
#include "platform/ui/Canvas.h"

namespace {

using engine::CameraImpulse;
using engine::Vector3;

constexpr float Frame = 1.0f / 60;

// A player, a main camera with its brain, and a virtual camera that follows the player and carries
// the listener. The members build on one another in declaration order, with the world first, so
// their order matters.
struct ShakeRig {
    engine::World world;
    engine::GameObject* player = engine::CreateGameObject("Player");
    engine::GameObject* holder = engine::CreateGameObject("Main Camera");
    engine::Camera* camera = holder->AddComponent<engine::Camera>();
    engine::CameraBrain* brain = holder->AddComponent<engine::CameraBrain>();
    engine::GameObject* vcamObject = engine::CreateGameObject("PlayerCamera");
    engine::VirtualCamera* vcam = vcamObject->AddComponent<engine::VirtualCamera>();
    engine::CameraImpulseListener* listener =
        vcamObject->AddComponent<engine::CameraImpulseListener>();
    ShakeRig() {
        // The switch is static. It is turned on here and again in the destructor, so a test that
        // leaves it off does not affect the next one.
        CameraImpulse::SetEnabled(true);
        vcam->follow = player;
        // Without damping the camera takes its place at once. With the player at (5, 0, 7) it
        // stands at (5, 10, -1), the position Peak expects on each frame.
        vcam->damping = 0;
        player->transform().SetPosition(Vector3(5, 0, 7));
        // Settles the camera before any jolt, so its move into place is not taken for shaking.
        world.Step(Frame);
    }
    ~ShakeRig() { CameraImpulse::SetEnabled(true); }

    // The largest drawn offset over `frames` frames; the transform must stay where the
    // pipeline put it all along.
    float Peak(int frames) {
        float peak = 0;
        for (int i = 0; i < frames; ++i) {
            world.Step(Frame);
            EXPECT_TRUE(
                engine::ApproximatelyEqual(holder->transform().position(), Vector3(5, 10, -1)))
                << "frame " << i;
            EXPECT_TRUE(engine::ApproximatelyEqual(camera->viewOffset(), listener->Offset()));
            peak = std::max(peak, glm::length(camera->viewOffset()));
        }
        // Zero means that none of the frames was displaced at all, which the tests use to show
        // that no shake took place.
        return peak;
    }
};

TEST(CameraImpulse, AJoltShakesThePictureOnlyAndDiesAwayToNothing) {
    ShakeRig rig;
    // Set off at the player's own position, so it is felt at its full strength of 0.4, the upper
    // bound checked below.
    CameraImpulse::Generate(Vector3(5, 0, 7), 0.4f, 10);
    const float early = rig.Peak(6);
    EXPECT_GT(early, 0.05f);
    EXPECT_LE(early, 0.4f + 1e-4f);
    // ViewProjection includes the shake and Projection does not, so they must differ now and agree
    // again once the jolt has died away.
    EXPECT_NE(rig.camera->ViewProjection().position, rig.camera->Projection().position);
    const float late = rig.Peak(18);  // 0.2 s to 0.4 s of the 0.5 s fade
    EXPECT_LT(late, early);
    // Brings the total to 34 frames, or 0.57 s, which is past the end of the fade.
    rig.Peak(10);
    EXPECT_EQ(rig.listener->ActiveJolts(), 0);
    EXPECT_EQ(rig.camera->viewOffset(), Vector3(0, 0, 0));
    EXPECT_EQ(rig.camera->ViewProjection().position, rig.camera->Projection().position);
}

TEST(CameraImpulse, AFloatingBarShakesWithThePictureItIsDrawnOver) {
    ShakeRig rig;
    auto* bar = engine::CreateGameObject("Bar")->AddComponent<engine::Canvas>();
    bar->worldSpace = true;
    bar->transform().SetPosition(Vector3(5, 2, 7));
    rig.world.Step(Frame);
    // Taken before the jolt, as the place where the bar sits on a still picture.
    const engine::Rect still = bar->pixelRect();
    CameraImpulse::Generate(Vector3(5, 0, 7), 0.4f, 10);
    rig.world.Step(Frame);
    rig.world.Step(Frame);
    // With no offset at this moment the comparisons below would say nothing about shaking.
    ASSERT_GT(glm::length(rig.camera->viewOffset()), 0);
    const engine::Vector3 drawn =
        rig.camera->ViewProjection().WorldToScreenPoint(bar->transform().position());
    const engine::Rect shaken = bar->pixelRect();
    // The centre of the bar must fall where the shaken view puts its world position. Using the
    // unshaken projection would make the bar slide against the picture.
    EXPECT_NEAR(shaken.x + shaken.width / 2, drawn.x, 1e-3f);
    EXPECT_NEAR(shaken.y + shaken.height / 2, drawn.y, 1e-3f);
    EXPECT_NE(shaken.x, still.x);
}

TEST(CameraImpulse, TheShakeShrinksWithDistanceAndIsNotFeltBeyondTheReach) {
    struct Case {
        float distance;
        float low, high;  // bounds on the peak offset
    };
    // Strength 0.3 over a reach of 10: the whole of it at the player, a quarter half-way.
    for (Case c : {Case{0, 0.1f, 0.3f}, Case{5, 0.02f, 0.075f}, Case{10.5f, 0, 0}}) {
        SCOPED_TRACE(c.distance);
        // A new rig for each case, so no earlier jolt is still fading.
        ShakeRig rig;
        CameraImpulse::Generate(Vector3(5 + c.distance, 0, 7), 0.3f, 10);
        // 40 frames are 0.67 s, longer than the fade, so the largest offset falls inside the
        // window. Half-way out it may reach 0.3 * 0.25 = 0.075, while beyond the reach both bounds
        // are 0 and demand complete stillness.
        const float peak = rig.Peak(40);
        EXPECT_GE(peak, c.low);
        EXPECT_LE(peak, c.high);
    }
}

TEST(CameraImpulse, TheSameJoltsGiveTheSameShake) {
    std::vector<Vector3> runs[2];
    for (auto& offsets : runs) {
        ShakeRig rig;
        CameraImpulse::Generate(Vector3(5, 0, 7), 0.3f, 10);
        for (int i = 0; i < 20; ++i) {
            // A second jolt lands while the first is still fading, so the way they add up has to
            // repeat as well.
            if (i == 5) CameraImpulse::Generate(Vector3(7, 0, 7), 0.2f, 10);
            rig.world.Step(Frame);
            offsets.push_back(rig.camera->viewOffset());
        }
    }
    // Compared exactly, with no tolerance: the shake may not depend on unseeded randomness or on
    // the clock.
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(CameraImpulse, SwitchedOffItTakesNoJoltAndStopsShakingAtOnce) {
    ShakeRig rig;
    CameraImpulse::SetEnabled(false);
    // Sent while switched off, so it must be dropped and not kept for later.
    CameraImpulse::Generate(Vector3(5, 0, 7), 0.4f, 10);
    EXPECT_EQ(rig.Peak(20), 0);

    CameraImpulse::SetEnabled(true);
    CameraImpulse::Generate(Vector3(5, 0, 7), 0.4f, 10);
    EXPECT_GT(rig.Peak(3), 0);
    CameraImpulse::SetEnabled(false);
    // A single frame has to be enough: the running jolt is cut off instead of being left to fade.
    rig.world.Step(Frame);
    EXPECT_EQ(rig.camera->viewOffset(), Vector3(0, 0, 0));
    EXPECT_EQ(rig.listener->ActiveJolts(), 0);
    CameraImpulse::SetEnabled(true);
    EXPECT_EQ(rig.Peak(10), 0) << "a jolt from before the switch does not come back";

    // This turns off one listener while the global switch stays on, so each must be able to stop
    // the shake alone.
    rig.listener->SetEnabled(false);
    CameraImpulse::Generate(Vector3(5, 0, 7), 0.4f, 10);
    EXPECT_EQ(rig.Peak(10), 0) << "a disabled listener shakes nothing";
}

}  // namespace
