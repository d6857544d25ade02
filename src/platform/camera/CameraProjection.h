#pragma once
// Camera maths with no drawing and no scene: where a world point lands on the screen and
// which world points lie under a screen point.
//
// Spaces:
// - View space is left-handed like the world: the camera looks down +z, x right, y up.
// - Viewport points: x and y in 0..1 across the camera's part of the screen, origin at the
//   bottom left; z is the distance along the view axis (negative behind the camera).
// - Screen points: the same in pixels of the whole screen, origin at its bottom left.
// - Clip space (ProjectionMatrix): OpenGL depth, -1 at the near plane and +1 at the far plane.
//
// Settings must satisfy 0 < nearClipPlane < farClipPlane for a perspective camera and
// nearClipPlane < farClipPlane for an orthographic one.
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace engine {

class CameraProjection {
public:
    Vector3 position{0, 0, 0};
    Quaternion rotation = IdentityRotation();
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view's height, world units
    float nearClipPlane = 0.3f;     // world units
    float farClipPlane = 1000.0f;   // world units
    int pixelWidth = 1920;          // of the whole screen the camera draws into
    int pixelHeight = 1080;
    Rect rect{0, 0, 1, 1};  // the camera's part of the screen, normalised

    Vector3 Forward() const { return rotation * Vector3(0, 0, 1); }
    // Width over height of the camera's part of the screen (1 while that is empty).
    float Aspect() const;
    // The camera's part of the screen in pixels.
    Rect PixelRect() const;

    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // z passes through unchanged.
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;

    // Rays start on the near plane and have unit direction; the point's z is ignored.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector2& screen) const {
        return ScreenPointToRay(Vector3(screen, 0.0f));
    }

private:
    // Half the view's width and height at distance 1 (perspective) or in world units (ortho).
    Vector2 HalfExtent() const;
};

}  // namespace engine
