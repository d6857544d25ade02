/*
 * Forwards scene queries, gravity and syncing to the PhysicsWorld of the running World's scene.
 * Each static Physics call looks that world up afresh through Active, so nothing is cached here
 * and a change of scene takes effect at the next call. Arguments pass through unchecked; the
 * trigger enum shrinks to a bool on the way.
 */
#include "platform/physics/Physics.h"

#include "platform/debug/Assert.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {
// A World must be current: its pointer is dereferenced right after the assert.
PhysicsWorld& Active() {
    World* w = World::Current();
    HB_ASSERT(w, "Physics queries need a running World; create one first.");
    return PhysicsWorld::Of(w->scene());
}
bool Triggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide;
}
}  // namespace

// A hit without a collider gives null, so a default-constructed RaycastHit can be asked too.
Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}
Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Vector3 Physics::gravity() {
    return Active().gravity();
}
void Physics::SetGravity(const Vector3& g) {
    Active().SetGravity(g);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      RaycastHit& hit, int layerMask, QueryTriggerInteraction triggers) {
    return Active().Raycast(origin, direction, maxDistance, &hit, layerMask, Triggers(triggers));
}

// The null hit pointer asks the world for a yes or no only; the overload above passes the caller's
// record instead.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return Active().Raycast(origin, direction, maxDistance, nullptr, layerMask, Triggers(triggers));
}

// Goes through the first overload, whose maxDistance comes before the hit, hence the changed order
// of arguments.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, hit, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    // The world fills this list, which stays empty when it adds nothing.
    std::vector<RaycastHit> out;
    Active().RaycastAll(origin, direction, maxDistance, layerMask, Triggers(triggers), out);
    return out;
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    return Active().SphereCast(origin, radius, direction, maxDistance, &hit, layerMask,
                               Triggers(triggers));
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    Active().OverlapSphere(position, radius, layerMask, Triggers(triggers), out);
    return out;
}

// The caller owns results and must give it room for capacity pointers.
int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, Collider** results,
                                   int capacity, int layerMask, QueryTriggerInteraction triggers) {
    return Active().OverlapSphereNonAlloc(position, radius, results, capacity, layerMask,
                                          Triggers(triggers));
}

void Physics::SyncTransforms() {
    Active().SyncTransforms();
}

}  // namespace engine
