/*
 * Ties a collider's enabling, disabling and layer changes to its scene's physics world, which is
 * asked each time to refresh the whole object rather than this one collider.
 */
#include "platform/physics/Collider.h"

#include <atomic>

#include "platform/data/ReflectionBuilder.h"
#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

HB_REGISTER(Collider)

void Collider::Reflect(Reflector<Collider>& r) {
    r.Field(HB_FIELD(isTrigger)).Field(HB_FIELD(center));
}

namespace {
// Atomic, so colliders constructed on different threads still get distinct serials.
std::atomic<std::uint64_t> gNextCollider{1};
}

Collider::Collider() : _creationOrder(gNextCollider++) {}

Bounds Collider::bounds() const {
    // Without a record the physics world has no box for it, so an empty one at the object's
    // position stands in.
    if (!_record) return Bounds{transform().position(), Vector3(0)};
    return PhysicsWorld::Of(gameObject().scene()).BoundsOf(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (auto& c : gameObject().components())
        if (auto* rb = ComponentCast<Rigidbody>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Of(gameObject().scene()).Refresh(gameObject());
}

void Collider::OnDisable() {
    if (auto* w = PhysicsWorld::Find(gameObject().scene())) w->Refresh(gameObject());
}

void Collider::OnLayerChanged() {
    if (_record) PhysicsWorld::Of(gameObject().scene()).Refresh(gameObject());
}

}  // namespace engine
