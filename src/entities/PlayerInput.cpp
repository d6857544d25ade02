/*
 * Tracks one held drag and converts it into an axis vector. GetTouchInput has to run before
 * GetAxis in a frame, because it stores the start point from which GetAxis measures; both get the
 * pointer from GetTouchPosition, which casts a screen ray onto a plane facing the camera.
 */
#include "entities/PlayerInput.h"

#include <cmath>

#include "core/GamePause.h"
#include "core/GameSettings.h"
#include "core/LevelStatus.h"
#include "platform/camera/Camera.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/object/Transform.h"

namespace game {

HB_REGISTER(PlayerInput)

void PlayerInput::Reflect(engine::Reflector<PlayerInput>& r) {
    r.Field(HB_FIELD(_distanceFromCamera))
        .Field(HB_FIELD(_sensitivity))
        .Field(HB_FIELD(_deadZone))
        .Field(HB_FIELD(_minSpeed));
}

bool PlayerInput::CanProcessInput() const {
    return LevelStatus::Running() && !GamePause::Paused();
}

bool PlayerInput::GetTouchInput() {
    if (CanProcessInput() && engine::Input::GetMouseButton(0)) {
        if (_touching) return true;
        engine::Vector3 p = GetTouchPosition();
        _startTouchPoint = engine::Vector3(p.x, p.y, 0);
        _touching = true;
        return true;
    }
    // Release, pause and the level's end all come here, so a button still held when play resumes
    // begins a new drag from where the pointer is then.
    _touching = false;
    _inputStarted = false;
    _startTouchPoint = engine::Vector3(0, 0, 0);
    return false;
}

engine::Vector3 PlayerInput::GetTouchPosition() const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {0, 0, 0};
    const engine::Transform& t = camera->transform();
    engine::Vector3 normal = t.forward();
    engine::Vector3 centre = t.position() + normal * _distanceFromCamera;
    engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    float facing = glm::dot(normal, ray.direction);
    if (std::abs(facing) < 1e-6f) return {0, 0, 0};
    // Distance along the ray to the plane. A nearly parallel ray has already returned, as its
    // divisor would be close to zero; a negative result means the plane lies behind the ray's
    // origin.
    float enter = glm::dot(centre - ray.origin, normal) / facing;
    if (enter < 0) return {0, 0, 0};
    return ray.GetPoint(enter) - centre;
}

engine::Vector2 PlayerInput::GetAxis() {
    engine::Vector3 p = GetTouchPosition();
    engine::Vector2 delta(p.x - _startTouchPoint.x, p.y - _startTouchPoint.y);
    float m = glm::length(delta);
    // The player's settings scale the designer's values.
    const float deadZone = _deadZone * GameSettings::DeadZoneFactor();
    const float sensitivity = _sensitivity * GameSettings::DragSensitivityFactor();
    if (m >= deadZone) {
        engine::Vector3 a =
            engine::Mathf::ClampMagnitude(engine::Vector3(delta * sensitivity, 0), 1);
        return {a.x, a.y};
    }
    // Once the slow walk has begun, shrinking the drag to 0.02 keeps it going at _minSpeed; a
    // fresh drag of 0.02 gives no movement.
    if (m < StartZone && !_inputStarted) return {0, 0};
    _inputStarted = true;
    if (m == 0) return {0, 0};
    engine::Vector3 a = engine::Mathf::ClampMagnitude(engine::Vector3(delta / m, 0), _minSpeed);
    return {a.x, a.y};
}

}  // namespace game
