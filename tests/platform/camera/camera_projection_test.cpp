/*
 * Checks a camera's projection maths from several sides: values worked out by hand, round trips
 * between world, viewport and screen points, and agreement of the matrices and rays with the point
 * conversions. The looping tests take their cameras from Cameras(), and two of them also take
 * world points from PointsInView(), which itself goes through ViewportToWorldPoint. A round trip
 * alone would pass if both directions shared one mistake, so the hand-worked values anchor the
 * rest. Viewport z is the distance along the camera's forward axis, negative behind it.
 */
#include "platform/camera/CameraProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/math/Mathf.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance,
                const std::string& what) {
    // EXPECT rather than ASSERT, so a miss on x still reports y and z. The text in what is needed
    // because the reported line is in this helper, not in the calling test.
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

struct NamedCamera {
    std::string name;
    CameraProjection camera;
};

// A plain camera of each kind, and one of each moved, turned and drawing into part of a
// screen that is not 16:9, so that no term of the maths can hide behind a zero or a one.
std::vector<NamedCamera> Cameras() {
    std::vector<NamedCamera> cameras;
    cameras.push_back({"default perspective", CameraProjection{}});

    CameraProjection perspective;
    perspective.position = {3, 2, -7};
    perspective.rotation = Mathf::Euler(20, 35, 5);
    perspective.fieldOfView = 45;
    perspective.nearClipPlane = 0.5f;
    perspective.farClipPlane = 200;
    perspective.pixelWidth = 800;
    perspective.pixelHeight = 600;
    // Half the width and 0.8 of the height of 800 by 600 is 400 by 480 pixels, so the camera's
    // aspect of 5/6 differs from the screen's 4/3.
    perspective.rect = {0.25f, 0.1f, 0.5f, 0.8f};
    cameras.push_back({"turned perspective", perspective});

    CameraProjection ortho;
    ortho.orthographic = true;
    cameras.push_back({"default orthographic", ortho});

    // The list already holds its own copy of the default camera, so changing ortho from here on
    // leaves that entry alone. Only orthographic = true carries over.
    ortho.position = {-4, 10, 1};
    ortho.rotation = Mathf::Euler(60, -120, 0);
    ortho.orthographicSize = 7;
    // A negative near plane lies behind the camera's position. It is meant for the orthographic
    // camera, as a perspective one divides by depth.
    ortho.nearClipPlane = -2;
    ortho.farClipPlane = 50;
    ortho.pixelWidth = 640;
    ortho.pixelHeight = 960;
    ortho.rect = {0.5f, 0.0f, 0.5f, 1.0f};
    cameras.push_back({"turned orthographic", ortho});
    return cameras;
}

// World points spread through a camera's view, from viewport points.
std::vector<Vector3> PointsInView(const CameraProjection& camera) {
    std::vector<Vector3> points;
    // Here z is the distance from the camera. The last point lies outside the 0 to 1 range, and
    // its 150 is past the turned orthographic camera's far plane of 50, so the conversions must
    // neither clip nor clamp.
    for (Vector3 viewport : {Vector3(0.5f, 0.5f, 10), Vector3(0, 0, 1), Vector3(1, 1, 40),
                             Vector3(0.1f, 0.8f, 3), Vector3(1.3f, -0.2f, 150)})
        points.push_back(camera.ViewportToWorldPoint(viewport));
    return points;
}

}  // namespace

TEST(CameraProjection, ViewportPointsAtKnownPlaces) {
    CameraProjection camera;
    // Half the view's height at distance 10 for a 60 degree vertical field of view is about 5.77,
    // and at 16:9 half its width is about 10.26. The test therefore rests on the camera's default
    // field of view and aspect.
    float top = 10 * std::tan(30 * Mathf::Deg2Rad);
    float right = top * 16 / 9;
    ExpectNear(camera.WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, 10}, 1e-5f, "centre");
    ExpectNear(camera.WorldToViewportPoint({right, top, 10}), {1, 1, 10}, 1e-5f, "top right");
    ExpectNear(camera.WorldToViewportPoint({-right, -top, 10}), {0, 0, 10}, 1e-5f, "bottom left");

    camera.orthographic = true;
    // With a half height of 5 the half width is about 8.89, so this is the lower right corner. The
    // depth of 3 must not scale x or y.
    ExpectNear(camera.WorldToViewportPoint({5 * 16.0f / 9, -5, 3}), {1, 0, 3}, 1e-5f, "ortho");

    // Turned right to look along +x, the world's -z is the camera's right.
    camera.orthographic = false;
    camera.rotation = Mathf::Euler(0, 90, 0);
    ExpectNear(camera.WorldToViewportPoint({10, 0, -right}), {1, 0.5f, 10}, 1e-5f, "turned");
}

TEST(CameraProjection, WorldToViewportAndBackReturnsThePoint) {
    for (const auto& [name, camera] : Cameras()) {
        for (const Vector3& world : {Vector3(0, 0, 0), Vector3(5, -3, 20), Vector3(-40, 12, 90)}) {
            Vector3 viewport = camera.WorldToViewportPoint(world);
            // A perspective point at or behind the camera's plane need not lead back to where it
            // came from. The default perspective camera skips the world origin here, since it
            // stands there and the depth is 0. Orthographic cameras are checked at every depth.
            if (!camera.orthographic && viewport.z <= 0) continue;
            ExpectNear(camera.ViewportToWorldPoint(viewport), world, 1e-3f, name);
            ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(world)), world, 1e-3f,
                       name + " through the screen");
        }
        // These points need no depth filter, as they were made with depths from 1 to 150.
        for (const Vector3& world : PointsInView(camera))
            ExpectNear(camera.ViewportToWorldPoint(camera.WorldToViewportPoint(world)), world,
                       1e-3f, name + " in view");
    }
}

TEST(CameraProjection, ScreenPointsCoverOnlyTheCamerasPartOfTheScreen) {
    CameraProjection camera;
    camera.pixelWidth = 800;
    camera.pixelHeight = 600;
    // On 800 by 600 this covers x from 200 to 600 and y from 300 to 450, measured from the lower
    // left. Pixel (400, 375) is thus the middle, and z passes through unchanged even when
    // negative.
    camera.rect = {0.25f, 0.5f, 0.5f, 0.25f};
    EXPECT_FLOAT_EQ(camera.Aspect(), 400.0f / 150.0f);
    ExpectNear(camera.ViewportToScreenPoint({0, 0, 7}), {200, 300, 7}, 1e-4f, "lower left");
    ExpectNear(camera.ViewportToScreenPoint({1, 1, 7}), {600, 450, 7}, 1e-4f, "upper right");
    ExpectNear(camera.ScreenToViewportPoint({400, 375, -2}), {0.5f, 0.5f, -2}, 1e-6f, "middle");

    // A rect without height would make both the aspect and the way back from pixels divide by
    // zero. The aspect must fall back to 1 and the viewport point must stay finite.
    camera.rect = {0, 0, 1, 0};
    EXPECT_EQ(camera.Aspect(), 1.0f);
    Vector3 viewport = camera.ScreenToViewportPoint({10, 10, 1});
    EXPECT_TRUE(std::isfinite(viewport.x) && std::isfinite(viewport.y));
}

TEST(CameraProjection, MatricesAgreeWithThePointConversions) {
    for (const auto& [name, camera] : Cameras()) {
        Matrix4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
        for (const Vector3& world : PointsInView(camera)) {
            Vector4 clip = viewProjection * Vector4(world, 1);
            Vector3 viewport = camera.WorldToViewportPoint(world);
            // Clip space runs from -1 to 1 after the divide by w and the viewport from 0 to 1, so
            // viewport 0.25 must match clip -0.5.
            EXPECT_NEAR(clip.x / clip.w, viewport.x * 2 - 1, 1e-4f) << name;
            EXPECT_NEAR(clip.y / clip.w, viewport.y * 2 - 1, 1e-4f) << name;
            // View space z has to grow forwards, with the same sign as the viewport depth.
            EXPECT_NEAR((camera.ViewMatrix() * Vector4(world, 1)).z, viewport.z, 1e-3f) << name;
        }
        Vector3 forward = camera.Forward();
        Vector4 atNear =
            viewProjection * Vector4(camera.position + forward * camera.nearClipPlane, 1);
        Vector4 atFar =
            viewProjection * Vector4(camera.position + forward * camera.farClipPlane, 1);
        // Depth runs from -1 at the near plane to 1 at the far plane after the divide. This holds
        // for the orthographic camera whose near plane is behind it too.
        EXPECT_NEAR(atNear.z / atNear.w, -1.0f, 1e-4f) << name;
        EXPECT_NEAR(atFar.z / atFar.w, 1.0f, 1e-4f) << name;
    }
}

TEST(CameraProjection, RaysStartOnTheNearPlaneAndRunThroughTheirPoint) {
    for (const auto& [name, camera] : Cameras()) {
        // The z of 99 must be ignored: the ray still starts on the near plane.
        Ray centre = camera.ViewportPointToRay({0.5f, 0.5f, 99});
        ExpectNear(centre.direction, glm::normalize(camera.Forward()), 1e-5f, name + " centre");
        ExpectNear(centre.origin, camera.position + camera.Forward() * camera.nearClipPlane, 1e-4f,
                   name + " centre origin");

        // The middle of the camera's own pixels, not of the screen. For the turned orthographic
        // camera that is (480, 480), while the screen's middle is (320, 480).
        Rect pixels = camera.PixelRect();
        Ray screenCentre = camera.ScreenPointToRay(
            Vector2(pixels.x + pixels.width / 2, pixels.y + pixels.height / 2));
        ExpectNear(screenCentre.direction, centre.direction, 1e-5f, name + " screen centre");

        for (Vector2 point : {Vector2(0, 0), Vector2(1, 0.3f), Vector2(0.9f, 1)}) {
            Ray ray = camera.ViewportPointToRay({point, 0});
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-6f) << name;
            // Rays through the corners also start at near plane depth, so their origins are
            // further from a perspective camera than the centre ray's.
            EXPECT_NEAR(camera.WorldToViewportPoint(ray.origin).z, camera.nearClipPlane, 1e-4f)
                << name;
            // Any point further along the ray must land on the viewport point the ray was made
            // from.
            Vector3 along = camera.WorldToViewportPoint(ray.GetPoint(25));
            EXPECT_NEAR(along.x, point.x, 1e-4f) << name;
            EXPECT_NEAR(along.y, point.y, 1e-4f) << name;
        }
    }
}

TEST(CameraProjection, PointsBehindOrBesideTheCameraStayFinite) {
    for (const auto& [name, camera] : Cameras()) {
        Vector3 behind = camera.WorldToViewportPoint(camera.position - camera.Forward() * 5.0f);
        EXPECT_NEAR(behind.z, -5.0f, 1e-4f) << name;
        // The camera's own place and a point straight beside it both have depth 0, where a plain
        // perspective divide would give infinity or NaN.
        for (const Vector3& world :
             {camera.position, camera.position + camera.rotation * Vector3(3, 1, 0)}) {
            Vector3 viewport = camera.WorldToViewportPoint(world);
            EXPECT_TRUE(std::isfinite(viewport.x) && std::isfinite(viewport.y) &&
                        std::isfinite(viewport.z))
                << name;
        }
        ExpectNear(camera.WorldToViewportPoint(camera.position), {0.5f, 0.5f, 0}, 1e-6f, name);
    }
}
