#pragma once
// The physics state of one scene, kept as a scene extension and made on first use. It owns
// the simulation (Bullet, hidden here), stepped once per fixed step of the running world,
// and the physics side of every enabled collider, rigid body and character controller.
// Components talk to it; gameplay code uses the components and Physics.
#include <memory>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/object/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Event.h"

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class CharacterController;

// The nearest blocking surface of a controller sweep.
struct SweepHit {
    float distance = 0;  // along the sweep, world units
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // towards the controller
    Collider* collider = nullptr;
};

class PhysicsWorld final : public SceneExtension {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Of(Scene& scene) { return scene.Extension<PhysicsWorld>(); }
    static PhysicsWorld* Find(const Scene& scene) { return scene.FindExtension<PhysicsWorld>(); }

    Vector3 gravity() const { return _gravity; }
    void SetGravity(const Vector3& g);

    // One fixed step: pending transforms and settings in, simulate, dynamic bodies out,
    // trigger messages.
    void Step(float dt);
    void SyncTransforms();

    // The object's set of physics components, their enabled state or its layer changed.
    void Refresh(GameObject& object);
    // Rebuilds the collider's object if the collider's shape fields changed since it was built,
    // then SyncTransforms, which need not look at that object's shapes again.
    void RefreshAndSync(Collider& collider);

    // Queries (see Physics).
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 RaycastHit* hit, int layerMask, bool hitTriggers);
    void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                    int layerMask, bool hitTriggers, std::vector<RaycastHit>& out);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                    float maxDistance, RaycastHit* hit, int layerMask, bool hitTriggers);
    // Sorted by creation order; the vector is cleared first.
    void OverlapSphere(const Vector3& position, float radius, int layerMask, bool hitTriggers,
                       std::vector<Collider*>& out);
    int OverlapSphereNonAlloc(const Vector3& position, float radius, Collider** results,
                              int capacity, int layerMask, bool hitTriggers);
    Bounds BoundsOf(const Collider& collider);

    // Rigid bodies.
    Vector3 Velocity(const Rigidbody& rb) const;
    void SetVelocity(Rigidbody& rb, const Vector3& v);
    Vector3 AngularVelocity(const Rigidbody& rb) const;
    void SetAngularVelocity(Rigidbody& rb, const Vector3& w);
    Vector3 BodyPosition(const Rigidbody& rb) const;
    void AddForce(Rigidbody& rb, const Vector3& force, ForceMode mode);
    void AddTorque(Rigidbody& rb, const Vector3& torque, ForceMode mode);
    void MoveBody(Rigidbody& rb, const Vector3* position, const Quaternion* rotation);

    // Character controllers: the capsule's world centre is its object's position plus the
    // centre offset (not turned with the object).
    Vector3 ControllerCentre(const CharacterController& cc) const;
    // The nearest blocking surface between from and to (capsule centres).
    bool SweepController(CharacterController& cc, const Vector3& from, const Vector3& to,
                         SweepHit& hit);
    // The sweeps that follow (until the next call) stay, capsule and all, within reach of
    // the capsule at centre: up, across (x and z) and down, in world units. What they may
    // meet is picked out once for all of them; a sweep that leaves that box looks further.
    void ExpectControllerSweeps(CharacterController& cc, const Vector3& centre, float up,
                                float across, float down);
    // How far the capsule at centre must move to stop overlapping blocking colliders.
    Vector3 ControllerPenetration(CharacterController& cc, const Vector3& centre);
    // Moves the capsule to centre now (the transform follows separately).
    void PlaceController(CharacterController& cc, const Vector3& centre);

    // Bullet's side, for engine components that add constraints of their own (the puppet's
    // joints). A body's Bullet object is rebuilt whenever its object's physics components,
    // their settings or its layer change: constraints on it must leave before it goes.
    btDiscreteDynamicsWorld& DynamicsWorld();
    btRigidBody* BulletBody(const Rigidbody& rb) const;
    Event<Rigidbody*> OnBodyBuilt;     // the body's Bullet object has joined the simulation
    Event<Rigidbody*> OnBodyRemoving;  // it is about to leave and be destroyed

    struct Impl;

private:
    Scene& _scene;
    Vector3 _gravity{0, -9.81f, 0};
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
