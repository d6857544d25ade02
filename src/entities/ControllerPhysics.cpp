/*
 * Turns gathered forces, gravity and spin into movement of the capsule. Update picks the time
 * step, from the frame or from the culling timer, and hands it to Simulate, which checks the
 * ground first because drag and gravity both depend on it. Without a controller the object counts
 * as airborne and only its spin still acts on the transform.
 */
#include "entities/ControllerPhysics.h"

#include <glm/geometric.hpp>

#include "platform/data/ReflectionBuilder.h"
#include "platform/graphics/Renderer.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(ControllerPhysics)

void ControllerPhysics::Reflect(engine::Reflector<ControllerPhysics>& r) {
    r.Field(HB_FIELD(UseGravity))
        .Field(HB_FIELD(GravityStrength))
        .Field(HB_FIELD(IsKinematic))
        .Field(HB_FIELD(CanTakeForce))
        .Field(HB_FIELD(GroundDrag))
        .Field(HB_FIELD(AirDrag))
        .Field(HB_FIELD(AngularDragGround))
        .Field(HB_FIELD(AngularDragAir))
        .Field(HB_FIELD(GroundSurface))
        .Field(HB_FIELD(_renderer));
}

void ControllerPhysics::Awake() {
    _controller = gameObject().GetComponent<engine::CharacterController>();
    // A renderer from the scene data wins; if none is found either, the object does not count as
    // culled.
    if (!_renderer) _renderer = gameObject().GetComponentInChildren<engine::Renderer>();
}

void ControllerPhysics::AddForce(const engine::Vector3& force) {
    if (IsKinematic || !CanTakeForce) return;
    _forceVelocity += force * 0.02f;
}

void ControllerPhysics::ResetPhysics() {
    _forceVelocity = {0, 0, 0};
    _fallVelocity = {0, 0, 0};
}

bool ControllerPhysics::IsCulled() const {
    engine::Renderer* r = _renderer.get();
    return r && !r->isVisible();
}

void ControllerPhysics::Update() {
    bool culled = IsCulled();
    float dt = engine::Time::deltaTime();
    if (culled) {
        _cullingTimer.Tick(dt);
        if (_cullingTimer.Finished()) {
            float t = _cullingTimer.Time();
            if (!IsKinematic) Simulate(t);
            _cullingTimer.Reset();
        }
    } else if (!IsKinematic) {
        Simulate(dt);
    }
    CullingEnabled = culled;
}

bool ControllerPhysics::GroundCheck() const {
    if (!_controller) return false;
    engine::Vector3 origin = transform().position() + _controller->center;
    // The ray starts at the capsule's centre: with height 2 and skin 0.08 it is 1.18 long,
    // reaching 0.18 below the capsule's bottom.
    float length = _controller->skinWidth + _controller->height * 0.5f + 0.1f;
    engine::RaycastHit hit;
    return engine::Physics::Raycast(origin, engine::Vectors::down, length, hit, GroundSurface);
}

void ControllerPhysics::Simulate(float t) {
    _onGround = GroundCheck();
    float drag = _onGround ? GroundDrag : AirDrag;
    // Drag takes off a fixed amount, not a share: ground drag 1 removes 10 units per second each
    // second, and the velocity stops at zero.
    _forceVelocity = engine::Mathf::MoveTowards(_forceVelocity, {0, 0, 0}, drag * t * 10);

    float spin = glm::length(_angularVelocity);
    // Without spin there is no axis, and the division below would be by zero.
    if (spin > 0) {
        engine::Vector3 axis = _angularVelocity / spin;
        // About the axis in the object's own frame.
        transform().SetLocalRotation(transform().localRotation() *
                                     glm::angleAxis(glm::radians(spin * t), axis));
        float angularDrag = _onGround ? AngularDragGround : AngularDragAir;
        _angularVelocity = engine::Mathf::MoveTowards(_angularVelocity, {0, 0, 0}, angularDrag * t);
    }

    if (UseGravity) {
        // On the ground a slight downward push replaces the gathered fall speed, which would
        // otherwise still be there when the object next leaves the ground.
        if (_onGround)
            _fallVelocity = engine::Vectors::up * -0.05f;
        else
            _fallVelocity +=
                engine::Vectors::up * engine::Physics::gravity().y * GravityStrength * t;
    }
    if (_controller) _controller->Move((_fallVelocity + _forceVelocity) * t);
}

}  // namespace game
