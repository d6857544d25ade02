#include "platform/camera/CameraBrain.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/time/Time.h"

namespace engine {

HB_REGISTER(CameraBrain)

void CameraBrain::Reflect(Reflector<CameraBrain>& r) {
    r.Field(HB_FIELD(blendTime));
}

void CameraBrain::OnEnable() {
    World* world = World::Current();
    if (!world) return;
    // The camera moves last in the frame, once everything it looks at has moved.
    _subscription =
        world->OnAfterLateUpdate.Subscribe([this] { ManualUpdate(Time::deltaTime()); }, this);
}

void CameraBrain::OnDisable() {
    if (World* world = World::Current()) world->OnAfterLateUpdate.UnsubscribeOwner(this);
    _subscription = 0;
    // A shake cut off half-way must not stay in the picture.
    if (Camera* camera = gameObject().GetComponent<Camera>()) camera->SetViewOffset({0, 0, 0});
}

void CameraBrain::ManualUpdate(float deltaTime) {
    VirtualCamera* live = VirtualCamera::Live();
    if (!live) return;
    if (live != _active.get()) {
        // The first camera of the scene cuts in; later changes blend from the picture as it was.
        _blending = static_cast<bool>(_active) && blendTime > 0;
        _blendFromPosition = transform().position();
        _blendFromRotation = transform().rotation();
        _blendElapsed = 0;
        _active = live;
    }
    live->UpdateState(deltaTime);
    const CameraState& state = live->State();
    // The correction (shake) is drawn only: the transform keeps the pipeline's raw position.
    Vector3 position = state.RawPosition;
    Quaternion rotation = state.RawOrientation;
    if (_blending) {
        _blendElapsed += deltaTime;
        float t = std::clamp(_blendElapsed / blendTime, 0.0f, 1.0f);
        t = t * t * (3 - 2 * t);  // ease in and out
        position = _blendFromPosition + (position - _blendFromPosition) * t;
        rotation = glm::slerp(_blendFromRotation, rotation, t);
        if (t >= 1) _blending = false;
    }
    transform().SetPositionAndRotation(position, rotation);
    if (Camera* camera = gameObject().GetComponent<Camera>())
        camera->SetViewOffset(state.PositionCorrection);
}

}  // namespace engine
