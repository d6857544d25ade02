/*
 * Converts between world points and viewport points with normalised depth, one function undoing
 * the other. The camera handles x and y; only z is remapped here, linearly for orthographic
 * cameras and by reciprocal for perspective ones.
 */
#include "core/CameraExtensions.h"

#include "platform/camera/CameraProjection.h"

namespace game::CameraExtensions {

engine::Vector3 WorldToNormalizedViewportPoint(const engine::CameraProjection& camera,
                                               const engine::Vector3& point) {
    engine::Vector3 viewport = camera.WorldToViewportPoint(point);
    float nearPlane = camera.nearClipPlane, farPlane = camera.farClipPlane;
    float z = viewport.z;
    if (camera.orthographic) {
        viewport.z = (z - nearPlane) * 2.0f / (farPlane - nearPlane) - 1.0f;
    } else {
        // With planes at 1 and 3 this is 2 - 3 / z: depth 1 gives -1, 1.5 gives 0 and 3 gives 1.
        viewport.z = (farPlane + nearPlane) / (farPlane - nearPlane) +
                     (1.0f / z) * (-2.0f * farPlane * nearPlane / (farPlane - nearPlane));
    }
    return viewport;
}

engine::Vector3 NormalizedViewportToWorldPoint(const engine::CameraProjection& camera,
                                               const engine::Vector3& point) {
    float nearPlane = camera.nearClipPlane, farPlane = camera.farClipPlane;
    float n = point.z;
    float z;
    if (camera.orthographic) {
        z = nearPlane + (n + 1.0f) * (farPlane - nearPlane) * 0.5f;
    } else {
        // Solves the formula above for z: with planes at 1 and 3, n = 0 gives -3 / -2 = 1.5.
        z = (-2.0f * farPlane * nearPlane / (farPlane - nearPlane)) /
            (n - (farPlane + nearPlane) / (farPlane - nearPlane));
    }
    return camera.ViewportToWorldPoint({point.x, point.y, z});
}

}  // namespace game::CameraExtensions
