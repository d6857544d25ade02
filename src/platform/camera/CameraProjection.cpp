/*
 * Maps points between world, viewport and screen, and builds the matching view and projection
 * matrices and picking rays, all from the public settings. HalfExtent gives the size of the view
 * and PixelRect the part of the screen it covers; the point conversions rest on these two. World
 * to screen passes through viewport space in both directions, so each pair of functions must stay
 * inverse to the other.
 */
#include "platform/camera/CameraProjection.h"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "platform/debug/Assert.h"
#include "platform/math/Mathf.h"

namespace engine {

float CameraProjection::Aspect() const {
    Rect pixels = PixelRect();
    if (pixels.width <= 0.0f || pixels.height <= 0.0f) return 1.0f;
    return pixels.width / pixels.height;
}

Rect CameraProjection::PixelRect() const {
    auto w = static_cast<float>(pixelWidth), h = static_cast<float>(pixelHeight);
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

// With fieldOfView 90 the half height is tan(45 degrees) = 1, and an aspect of 2 makes the half
// width 2. Only perspective callers scale this by depth.
Vector2 CameraProjection::HalfExtent() const {
    float halfHeight =
        orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {halfHeight * Aspect(), halfHeight};
}

Matrix4 CameraProjection::ViewMatrix() const {
    // The view matrix undoes the camera's placement, translation first and then rotation. The
    // conjugate equals the inverse only for a unit quaternion, hence the normalising.
    Matrix4 inverseRotation = glm::mat4_cast(glm::conjugate(glm::normalize(rotation)));
    return inverseRotation * glm::translate(Matrix4(1.0f), -position);
}

Matrix4 CameraProjection::ProjectionMatrix() const {
    HB_ASSERT(nearClipPlane < farClipPlane, "The near clip plane must lie before the far one.");
    if (orthographic) {
        Vector2 half = HalfExtent();
        return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    // At a near plane of 0 the projection would give every point the same depth, 1.
    HB_ASSERT(nearClipPlane > 0.0f, "A perspective camera needs a near clip plane beyond 0.");
    return glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, Aspect(), nearClipPlane,
                                 farClipPlane);
}

// For a perspective camera with half extent (1, 1), a view-space point (2, 0, 4) gives ndc (0.5,
// 0) and viewport (0.75, 0.5, 4). Behind the camera the division by a negative depth mirrors x and
// y, so check that z is positive before using them.
Vector3 CameraProjection::WorldToViewportPoint(const Vector3& world) const {
    Vector3 view = glm::conjugate(glm::normalize(rotation)) * (world - position);
    Vector2 half = HalfExtent();
    Vector2 ndc(view.x / half.x, view.y / half.y);
    if (!orthographic) {
        // A point in the camera's own plane has no image; nudge it a hair forward so the
        // result stays finite (and the camera's own position maps to the centre).
        float depth = std::fabs(view.z) < 1e-20f ? 1e-20f : view.z;
        ndc /= depth;
    }
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, view.z};
}

Vector3 CameraProjection::ViewportToWorldPoint(const Vector3& viewport) const {
    Vector2 half = HalfExtent();
    // In perspective the view widens with depth, so a z of 0 collapses every viewport point onto
    // the camera's position.
    Vector2 extent = orthographic ? half : half * viewport.z;
    Vector3 view((viewport.x * 2.0f - 1.0f) * extent.x, (viewport.y * 2.0f - 1.0f) * extent.y,
                 viewport.z);
    return position + glm::normalize(rotation) * view;
}

Vector3 CameraProjection::ViewportToScreenPoint(const Vector3& viewport) const {
    Rect pixels = PixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height,
            viewport.z};
}

Vector3 CameraProjection::ScreenToViewportPoint(const Vector3& screen) const {
    Rect pixels = PixelRect();
    // An empty viewport has no inside: every point maps to its corner.
    float x = pixels.width > 0.0f ? (screen.x - pixels.x) / pixels.width : 0.0f;
    float y = pixels.height > 0.0f ? (screen.y - pixels.y) / pixels.height : 0.0f;
    return {x, y, screen.z};
}

Vector3 CameraProjection::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 CameraProjection::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray CameraProjection::ViewportPointToRay(const Vector3& viewport) const {
    Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return {origin, glm::normalize(Forward())};
    Vector2 half = HalfExtent();
    // Taken at depth 1, where the half extent applies unscaled. The direction runs from the
    // camera's position through the point, so the near-plane origin lies on the same line.
    Vector3 view((viewport.x * 2.0f - 1.0f) * half.x, (viewport.y * 2.0f - 1.0f) * half.y, 1.0f);
    return {origin, glm::normalize(glm::normalize(rotation) * view)};
}

Ray CameraProjection::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
