/*
 * Passes motion, forces and state changes from a body's component to the physics world of its
 * scene. While _record is set, the world answers for velocity and position; without it, velocities
 * rest in the component's own fields, position comes from the transform and forces are dropped.
 * Enabling, disabling, layer changes and kinematic switches all go through the world's Refresh.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

HB_REGISTER(Rigidbody)

void Rigidbody::Reflect(Reflector<Rigidbody>& r) {
    r.Field(HB_FIELD(mass))
        .Field(HB_FIELD(drag))
        .Field(HB_FIELD(angularDrag))
        .Field(HB_FIELD(useGravity))
        .Field("isKinematic", &Rigidbody::_isKinematic);
}

namespace {
PhysicsWorld* WorldOf(const Rigidbody& rb) {
    return PhysicsWorld::Find(rb.gameObject().scene());
}
}  // namespace

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(gameObject().scene()).Refresh(gameObject());
}

void Rigidbody::OnDisable() {
    // Unlike Of in OnEnable, this lookup may give null, and then there is nothing to refresh.
    if (auto* w = WorldOf(*this)) w->Refresh(gameObject());
}

void Rigidbody::OnLayerChanged() {
    // A set _record implies a world, so the pointer is used unchecked.
    if (_record) WorldOf(*this)->Refresh(gameObject());
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    if (_record) {
        // The body is rebuilt; one that stops being kinematic keeps the motion it was given.
        PhysicsWorld& w = *WorldOf(*this);
        // The order matters: the sync runs under the old kind, and Refresh must see the new one.
        w.SyncTransforms();
        _isKinematic = kinematic;
        w.Refresh(gameObject());
        return;
    }
    _isKinematic = kinematic;
}

Vector3 Rigidbody::velocity() const {
    auto* w = _record ? WorldOf(*this) : nullptr;
    return w ? w->Velocity(*this) : _velocity;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (auto* w = _record ? WorldOf(*this) : nullptr)
        w->SetVelocity(*this, v);
    else
        _velocity = v;
}

Vector3 Rigidbody::angularVelocity() const {
    auto* w = _record ? WorldOf(*this) : nullptr;
    return w ? w->AngularVelocity(*this) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& av) {
    if (auto* w = _record ? WorldOf(*this) : nullptr)
        w->SetAngularVelocity(*this, av);
    else
        _angularVelocity = av;
}

Vector3 Rigidbody::position() const {
    auto* w = _record ? WorldOf(*this) : nullptr;
    return w ? w->BodyPosition(*this) : transform().position();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (auto* w = _record ? WorldOf(*this) : nullptr) w->AddForce(*this, force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (auto* w = _record ? WorldOf(*this) : nullptr) w->AddTorque(*this, torque, mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    if (!_record) return;
    const Vector3 body = position();
    const float distance = glm::length(body - explosionPosition);
    if (explosionRadius > 0 && distance > explosionRadius) return;
    // Strength is measured from the true centre, direction from the lowered one. With force 100,
    // radius 10, modifier 4 and the body 3 along x from the centre, falloff is 0.7, dir is (3, 4,
    // 0) / 5 and the push is (42, 56, 0).
    const float falloff = explosionRadius > 0 ? 1.0f - distance / explosionRadius : 1.0f;
    Vector3 from = explosionPosition - Vector3(0, upwardsModifier, 0);
    Vector3 dir = body - from;
    float len = glm::length(dir);
    // A body sitting on the centre is thrown straight up.
    dir = len > 1e-6f ? dir / len : Vector3(0, 1, 0);
    AddForce(dir * (explosionForce * falloff), mode);
}

void Rigidbody::MovePosition(const Vector3& p) {
    // Asks for the world whether or not _record is set; the transform is written directly only if
    // the scene has none. The null marks the rotation as not given.
    if (auto* w = WorldOf(*this))
        w->MoveBody(*this, &p, nullptr);
    else
        transform().SetPosition(p);
}

void Rigidbody::MoveRotation(const Quaternion& r) {
    if (auto* w = WorldOf(*this))
        w->MoveBody(*this, nullptr, &r);
    else
        transform().SetRotation(r);
}

}  // namespace engine
