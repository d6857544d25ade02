/*
 * Ties a Scene to its Bullet simulation, stepping it from the World's physics event and turning
 * calls on a Rigidbody into calls on its btRigidBody. A Rigidbody reaches its Bullet body through
 * _record, which is null while it has none; velocities are then kept in the Rigidbody itself. Impl
 * does the building, syncing and stepping. Forces and velocities given to a moving body also wake
 * it, because Bullet lets resting bodies sleep and does not move them.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/object/World.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

PhysicsWorld::Impl::Impl(PhysicsWorld& owner)
    : self(owner), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    world.getPairCache()->setOverlapFilterCallback(&pairFilter);
    // Only moving things need their boxes refreshed each step; the rest is done on sync.
    world.setForceUpdateAllAabbs(false);
    queryObject.setCollisionShape(&querySphere);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // Both sides must accept each other: one mask that leaves out the other's group is enough to
    // drop the pair.
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
    // At least one of the two must be dynamic, so a kinematic body against level geometry makes no
    // pair.
    return !oa->isStaticOrKinematicObject() || !ob->isStaticOrKinematicObject();
}

PhysicsWorld::PhysicsWorld(Scene& scene) : _scene(scene), _impl(std::make_unique<Impl>(*this)) {
    _impl->world.setGravity(ToBt(_gravity));
    if (World* w = World::Current()) {
        // Remembered so that the destructor unsubscribes from this World and no other.
        _impl->steppedBy = w;
        _impl->stepSubscription = w->OnPhysicsStep.Subscribe([this](float dt) {
            // Only the running scene is simulated.
            if (World* cur = World::Current(); cur && &cur->scene() == &_scene) Step(dt);
        });
    }
}

PhysicsWorld::~PhysicsWorld() {
    // The stored pointer is compared before it is used, since that World may have been replaced or
    // destroyed by now.
    if (_impl->steppedBy && World::Current() == _impl->steppedBy)
        _impl->steppedBy->OnPhysicsStep.Unsubscribe(_impl->stepSubscription);
    _impl->tearingDown = true;
    for (ObjectLink* l : _impl->linkOrder) {
        _impl->RemoveFromBullet(*l);
        // Objects can outlive this world, so their transforms must stop reporting to it.
        l->object->transform().SetWatcher(nullptr);
    }
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    _gravity = g;
    _impl->world.setGravity(ToBt(g));
    // Bullet keeps gravity per body and its world call passes over sleeping ones, so bodies that
    // use gravity are set here too, and every non-kinematic one is woken.
    for (ObjectLink* l : _impl->linkOrder)
        if (l->body && !l->body->kinematic) {
            if (l->body->useGravity) l->body->body->setGravity(ToBt(g));
            l->body->body->activate(true);
        }
}

void PhysicsWorld::Step(float dt) {
    _impl->Step(dt);
}
void PhysicsWorld::SyncTransforms() {
    _impl->SyncAll();
}
void PhysicsWorld::Refresh(GameObject& object) {
    _impl->Rebuild(object);
}

// Rebuilds the object only if its shapes changed. Otherwise shapesChecked marks the link for this
// one SyncAll and is cleared straight after, so the result is not reused once shapes may have
// changed again.
void PhysicsWorld::RefreshAndSync(Collider& collider) {
    ColliderRecord* r = collider._record;
    if (r && _impl->ShapesChanged(*r->link, collider.transform()))
        _impl->Rebuild(collider.gameObject());
    else if (r)
        _impl->shapesChecked = r->link;
    _impl->SyncAll();
    _impl->shapesChecked = nullptr;
}

btDiscreteDynamicsWorld& PhysicsWorld::DynamicsWorld() {
    return _impl->world;
}

// Null while the Rigidbody has no Bullet body, so callers have to check.
btRigidBody* PhysicsWorld::BulletBody(const Rigidbody& rb) const {
    return rb._record ? rb._record->body.get() : nullptr;
}

Vector3 PhysicsWorld::Velocity(const Rigidbody& rb) const {
    if (!rb._record) return rb._velocity;
    return FromBt(rb._record->body->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(Rigidbody& rb, const Vector3& v) {
    // Stored first, so that Velocity can return it while no Bullet body exists; for a kinematic
    // body it goes no further.
    rb._velocity = v;
    if (!rb._record || rb._record->kinematic) return;
    rb._record->body->setLinearVelocity(ToBt(v));
    rb._record->body->activate(true);
}

Vector3 PhysicsWorld::AngularVelocity(const Rigidbody& rb) const {
    if (!rb._record) return rb._angularVelocity;
    return FromBt(rb._record->body->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& rb, const Vector3& w) {
    rb._angularVelocity = w;
    if (!rb._record || rb._record->kinematic) return;
    rb._record->body->setAngularVelocity(ToBt(w));
    rb._record->body->activate(true);
}

Vector3 PhysicsWorld::BodyPosition(const Rigidbody& rb) const {
    if (!rb._record) return rb.transform().position();
    // Brings in pending transform changes first, so the position read is not out of date.
    _impl->SyncAll();
    return FromBt(rb._record->body->getWorldTransform().getOrigin());
}

void PhysicsWorld::AddForce(Rigidbody& rb, const Vector3& force, ForceMode mode) {
    BodyRecord* b = rb._record;
    if (!b || b->kinematic) return;
    _impl->ApplySettings(*b);  // a mass set since the last step counts already
    btRigidBody& body = *b->body;
    // Bullet stores the inverse mass, where 0 means immovable; mass 0 then turns an acceleration
    // into no force.
    const btScalar mass = body.getInvMass() > 0 ? 1 / body.getInvMass() : 0;
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass again: an acceleration of 3 on mass 2 is applied as force
            // 6 and comes out as 3.
            body.applyCentralForce(ToBt(force) * mass);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + ToBt(force));
            break;
    }
    body.activate(true);
}

void PhysicsWorld::AddTorque(Rigidbody& rb, const Vector3& torque, ForceMode mode) {
    BodyRecord* b = rb._record;
    if (!b || b->kinematic) return;
    _impl->ApplySettings(*b);  // a mass set since the last step counts already
    btRigidBody& body = *b->body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // The inertia tensor plays the part of mass here, so the spin gained does not depend
            // on the body's shape.
            body.applyTorque(body.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + t);
            break;
    }
    body.activate(true);
}

// A null position or rotation leaves that half alone. Without a Bullet body the transform moves at
// once; otherwise only the target is noted, and a later call replaces an earlier one.
void PhysicsWorld::MoveBody(Rigidbody& rb, const Vector3* position, const Quaternion* rotation) {
    BodyRecord* b = rb._record;
    if (!b) {
        if (position) rb.transform().SetPosition(*position);
        if (rotation) rb.transform().SetRotation(*rotation);
        return;
    }
    if (position) {
        b->hasMovePosition = true;
        b->movePosition = *position;
    }
    if (rotation) {
        b->hasMoveRotation = true;
        b->moveRotation = *rotation;
    }
}

}  // namespace engine
