/*
 * Picks the camera that the scene is seen through and packs its settings, pose and the screen size
 * into one plain struct. The lookup searches the current world's scene at each call and keeps no
 * result, so a camera that is enabled, disabled or retagged counts from the next call.
 */
#include "platform/Camera.h"

#include "platform/GameObject.h"
#include "platform/ReflectionBuilder.h"
#include "platform/Screen.h"
#include "platform/World.h"

namespace engine {

HB_REGISTER(Camera)

void Camera::Reflect(Reflector<Camera>& r) {
    r.Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor);
}

// An enabled camera tagged MainCamera wins at once; otherwise the first enabled one found is
// returned. Null without a world or an enabled camera, so callers must check.
Camera* Camera::main() {
    World* world = World::Current();
    if (!world) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : world->scene().FindObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        if (c->gameObject().tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

// A snapshot: later moves of the camera or changes of the screen size do not reach a struct
// already returned.
CameraProjection Camera::Projection() const {
    CameraProjection p;
    p.position = transform().position();
    p.rotation = transform().rotation();
    p.orthographic = orthographic;
    p.fieldOfView = fieldOfView;
    p.orthographicSize = orthographicSize;
    p.nearClipPlane = nearClipPlane;
    p.farClipPlane = farClipPlane;
    p.pixelWidth = Screen::width();
    p.pixelHeight = Screen::height();
    return p;
}

}  // namespace engine
