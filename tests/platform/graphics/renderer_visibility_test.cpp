#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraProjection.h"
#include "platform/graphics/CharacterRenderer.h"
#include "platform/graphics/Renderer.h"
#include "platform/object/World.h"

namespace {

using engine::Vector3;

TEST(RendererVisibility, DecidedByTheCameraFrustumWithoutAWindow) {
    engine::World world;
    auto* cam = engine::CreateGameObject("cam")->AddComponent<engine::Camera>();
    cam->transform().SetPosition(Vector3(0, 0, -10));  // looking along +z
    auto* r = engine::CreateGameObject("box")->AddComponent<engine::PrimitiveRenderer>();
    struct Case {
        Vector3 at;
        bool visible;
    } cases[] = {
        {{0, 0, 0}, true},      // straight ahead
        {{0, 0, -20}, false},   // behind the camera
        {{200, 0, 0}, false},   // far to the side
        {{0, 0, 2000}, false},  // past the far plane
        {{6.0f, 0, 0}, true},   // inside the 60 degree cone at 10 units (half width ~10.3)
    };
    for (const Case& c : cases) {
        r->transform().SetPosition(c.at);
        EXPECT_EQ(r->isVisible(), c.visible) << c.at.x << "," << c.at.y << "," << c.at.z;
    }
    cam->SetEnabled(false);
    r->transform().SetPosition(Vector3(0, 0, 0));
    EXPECT_FALSE(r->isVisible());  // no camera sees it
}

// A character's loose box settles most views at once; wherever it does, the answer must be
// the one its exact posed bounds give, right across each edge of the view.
TEST(RendererVisibility, ACharacterIsSeenExactlyWhenItsPosedBoundsAre) {
    engine::World world;
    auto* cam = engine::CreateGameObject("cam")->AddComponent<engine::Camera>();
    cam->transform().SetPosition(Vector3(0, 8, -12));
    cam->transform().LookAt(Vector3(0, 0, 0), Vector3(0, 1, 0));
    auto* figure = engine::CreateGameObject("figure")->AddComponent<engine::CharacterRenderer>();
    figure->held = engine::HeldWeapon::Bat;
    world.Step(1.0f / 60);
    const engine::CameraProjection p = cam->Projection();
    const engine::Matrix4 m = p.ProjectionMatrix() * p.ViewMatrix();
    int seen = 0, unseen = 0;
    for (float x = -40; x <= 40; x += 0.25f)
        for (float z = -30; z <= 90; z += 2.5f) {
            figure->transform().SetPosition(Vector3(x, 0, z));
            const bool exact = engine::FrustumContains(m, figure->bounds());
            ASSERT_EQ(figure->IsVisibleFrom(*cam), exact) << "at " << x << ", " << z;
            (exact ? seen : unseen) += 1;
        }
    EXPECT_GT(seen, 100);
    EXPECT_GT(unseen, 100);
}

TEST(RendererVisibility, BoundsFollowScaleAndRotation) {
    engine::World world;
    auto* r = engine::CreateGameObject("box")->AddComponent<engine::PrimitiveRenderer>();
    r->size = Vector3(2, 1, 1);
    r->transform().SetLocalScale(Vector3(1, 3, 1));
    r->transform().SetEulerAngles(Vector3(0, 90, 0));
    engine::Bounds b = r->bounds();
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-4);
    EXPECT_NEAR(b.extents.y, 1.5f, 1e-4);
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-4);
}

}  // namespace
