/*
 * Keeps a static list of the enabled cameras through the enable and disable hooks, picks the main
 * one from it, and packs a camera's settings, its transform and the screen size into a
 * CameraProjection. The projection is built anew on every call, so a copy that is kept goes stale
 * once the object moves or the screen size changes.
 */
#include "platform/camera/Camera.h"

#include <algorithm>

#include "platform/data/ReflectionBuilder.h"
#include "platform/object/GameObject.h"
#include "platform/object/Screen.h"
#include "platform/object/World.h"

namespace engine {

HB_REGISTER(Camera)

void Camera::Reflect(Reflector<Camera>& r) {
    r.Field(HB_FIELD(orthographic))
        .Field(HB_FIELD(fieldOfView))
        .Field(HB_FIELD(orthographicSize))
        .Field(HB_FIELD(nearClipPlane))
        .Field(HB_FIELD(farClipPlane))
        .Field(HB_FIELD(backgroundColor));
}

void Camera::OnEnable() {
    _enabledCameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(_enabledCameras, this);
}

Camera* Camera::main() {
    World* world = World::Current();
    if (!world) return nullptr;
    // The first created among the tagged ones, else the first created of all.
    auto key = [](const Camera* c) {
        // False sorts before true, so a tagged camera with id 90 beats an untagged one with id 5;
        // the id decides only between cameras alike in tag.
        return std::pair(c->gameObject().tag() != "MainCamera", c->gameObject().instanceId());
    };
    Camera* best = nullptr;
    for (Camera* c : _enabledCameras)
        if (&c->gameObject().scene() == &world->scene() && (!best || key(c) < key(best))) best = c;
    return best;
}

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

CameraProjection Camera::ViewProjection() const {
    CameraProjection p = Projection();
    p.position += _viewOffset;
    return p;
}

}  // namespace engine
