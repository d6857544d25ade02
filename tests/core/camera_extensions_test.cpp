/*
 * Converts points between world space and a viewport space whose depth is normalised, and checks
 * the result in three ways: at the clip planes, against the projection matrix and by round trips.
 * Each check runs on a perspective and an orthographic camera, since depth is curved in the first
 * and linear in the second.
 */
#include "core/CameraExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/camera/CameraProjection.h"
#include "platform/math/Mathf.h"

using engine::CameraProjection;
using engine::Vector3;
using engine::Vector4;

namespace {

// The second camera is a copy of the first, so both share the tilted pose and the far plane at
// 120. Its near plane is moved to 2.
std::vector<std::pair<std::string, CameraProjection>> Cameras() {
    CameraProjection perspective;
    perspective.position = {1, 4, -6};
    perspective.rotation = engine::Mathf::Euler(15, -40, 0);
    perspective.nearClipPlane = 0.5f;
    perspective.farClipPlane = 120;
    CameraProjection ortho = perspective;
    ortho.orthographic = true;
    ortho.nearClipPlane = 2;
    return {{"perspective", perspective}, {"orthographic", ortho}};
}

}  // namespace

TEST(CameraExtensions, NearAndFarPlanesMapToMinusOneAndOne) {
    for (const auto& [name, camera] : Cameras()) {
        for (auto [distance, depth] :
             {std::pair{camera.nearClipPlane, -1.0f}, std::pair{camera.farClipPlane, 1.0f}}) {
            // ViewportToWorldPoint takes its z as a distance from the camera, while the normalised
            // point's z is a depth. Only that component should change; x and y must come back as
            // they went in.
            Vector3 world = camera.ViewportToWorldPoint({0.3f, 0.7f, distance});
            Vector3 normalized =
                game::CameraExtensions::WorldToNormalizedViewportPoint(camera, world);
            EXPECT_NEAR(normalized.x, 0.3f, 1e-4f) << name;
            EXPECT_NEAR(normalized.y, 0.7f, 1e-4f) << name;
            EXPECT_NEAR(normalized.z, depth, 1e-4f) << name << " at " << distance;
        }
    }
}

TEST(CameraExtensions, NormalizedDepthIsTheClipSpaceDepth) {
    for (const auto& [name, camera] : Cameras()) {
        auto viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
        // A distance of 1 lies before the orthographic near plane at 2, where depth is (2 - 122) /
        // 118, about -1.017. The match must hold there too, so depth may not be clamped to -1.
        for (float distance : {1.0f, 3.0f, 10.0f, 60.0f}) {
            Vector3 world = camera.ViewportToWorldPoint({0.2f, 0.4f, distance});
            Vector4 clip = viewProjection * Vector4(world, 1);
            EXPECT_NEAR(game::CameraExtensions::WorldToNormalizedViewportPoint(camera, world).z,
                        clip.z / clip.w, 1e-4f)
                << name << " at " << distance;
        }
    }
}

TEST(CameraExtensions, TheTwoConversionsAreInverses) {
    for (const auto& [name, camera] : Cameras()) {
        // The last point lies outside the viewport in x and y and must survive unclamped.
        for (Vector3 world : {camera.ViewportToWorldPoint({0.5f, 0.5f, 5}),
                              camera.ViewportToWorldPoint({0.1f, 0.9f, 30}),
                              camera.ViewportToWorldPoint({1.2f, -0.1f, 100})}) {
            Vector3 back = game::CameraExtensions::NormalizedViewportToWorldPoint(
                camera, game::CameraExtensions::WorldToNormalizedViewportPoint(camera, world));
            // Looser than the other tolerances because perspective depth flattens with distance:
            // at 100 units one unit changes it by about 0.0001, so a rounding error of 0.000001
            // already moves the point by 0.01.
            EXPECT_NEAR(glm::distance(back, world), 0.0f, 2e-2f) << name;
        }
        for (Vector3 normalized :
             {Vector3(0.5f, 0.5f, -1), Vector3(0.2f, 0.6f, 0.5f), Vector3(0.9f, 0.1f, 0.999f)}) {
            Vector3 back = game::CameraExtensions::WorldToNormalizedViewportPoint(
                camera, game::CameraExtensions::NormalizedViewportToWorldPoint(camera, normalized));
            EXPECT_NEAR(back.x, normalized.x, 1e-4f) << name;
            EXPECT_NEAR(back.y, normalized.y, 1e-4f) << name;
            EXPECT_NEAR(back.z, normalized.z, 1e-4f) << name;
        }
    }
}
