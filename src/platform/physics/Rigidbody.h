#pragma once
// A simulated body made of the colliders on its object (triggers and meshes excepted). Dynamic
// bodies move under gravity and forces at each 0.02 s physics step, and their object's
// transform follows them; kinematic bodies follow their transform and push dynamic ones.
#include "platform/data/Reflection.h"
#include "platform/math/Vector.h"
#include "platform/object/Component.h"

namespace engine {

enum class ForceMode {
    Force,          // mass * distance / s^2, acting over the next step
    Acceleration,   // distance / s^2 whatever the mass, over the next step
    Impulse,        // mass * distance / s, at once
    VelocityChange  // distance / s whatever the mass, at once
};

struct BodyRecord;

class Rigidbody : public Component {
    HB_REFLECT(Rigidbody, Component)
public:
    // Read at each physics step, so they may be changed at any time.
    float mass = 1;             // kg
    float drag = 0;             // linear, per second
    float angularDrag = 0.05f;  // per second
    bool useGravity = true;

    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& w);
    // The body's pose as simulated (the transform's, between steps).
    Vector3 position() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A push away from position that falls off linearly to nothing at radius (radius 0: no
    // fall-off). The upwards modifier lowers the apparent centre by that much, so that bodies
    // are thrown up as well as out.
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                           float explosionRadius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    // Moves the body to the pose at the next step; a kinematic body sweeps there and pushes
    // what is in the way.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnLayerChanged() override;

private:
    friend class PhysicsWorld;
    bool _isKinematic = false;
    // Kept while the body is out of the world, and handed to it when it joins.
    Vector3 _velocity{0, 0, 0};
    Vector3 _angularVelocity{0, 0, 0};
    BodyRecord* _record = nullptr;  // owned by the physics world while registered
};

}  // namespace engine
