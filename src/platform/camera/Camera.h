#pragma once
// A camera in the scene: its projection follows the object's transform and the screen size.
// The main camera is the first active camera tagged "MainCamera", else the first active one.
#include <vector>

#include "platform/camera/CameraProjection.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace engine {

class Camera : public Component {
    HB_REFLECT(Camera, Component)
public:
    static Camera* main();
    // The enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras() { return _enabledCameras; }

    // The projection as of now (position, rotation, screen size).
    CameraProjection Projection() const;
    // What is drawn: the projection moved by the view offset (camera shake). Gameplay, culling
    // and input use Projection(), so the picture may shake without changing the game.
    CameraProjection ViewProjection() const;
    void SetViewOffset(const Vector3& offset) { _viewOffset = offset; }
    const Vector3& viewOffset() const { return _viewOffset; }

    Vector3 WorldToViewportPoint(const Vector3& p) const {
        return Projection().WorldToViewportPoint(p);
    }
    Vector3 ViewportToWorldPoint(const Vector3& p) const {
        return Projection().ViewportToWorldPoint(p);
    }
    Vector3 WorldToScreenPoint(const Vector3& p) const {
        return Projection().WorldToScreenPoint(p);
    }
    Vector3 ScreenToWorldPoint(const Vector3& p) const {
        return Projection().ScreenToWorldPoint(p);
    }
    Ray ScreenPointToRay(const Vector3& p) const { return Projection().ScreenPointToRay(p); }
    Ray ViewportPointToRay(const Vector3& p) const { return Projection().ViewportPointToRay(p); }

    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees
    float orthographicSize = 5;  // half height, world units
    float nearClipPlane = 0.3f;  // world units
    float farClipPlane = 1000;   // world units
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 _viewOffset{0, 0, 0};  // world units
    // Kept up to date by the hooks, so visibility tests never search the scene.
    static inline std::vector<Camera*> _enabledCameras;
};

}  // namespace engine
