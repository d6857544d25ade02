// PhysicsWorld: trigger overlaps, found after each step and delivered as enter and exit
// messages in creation order.
#include <algorithm>
#include <iterator>

#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsMessages.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

// Messages need something that moves on one side.
bool Moves(const Collider& c) {
    return c.attachedRigidbody() || dynamic_cast<const CharacterController*>(&c);
}

struct TriggerCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* trigger = nullptr;
    Collider* triggerCollider = nullptr;
    bool triggerMoves = false;  // the trigger has a rigid body
    std::vector<std::pair<Collider*, Collider*>>* out = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        const btBroadphaseProxy* mine = trigger->getBroadphaseHandle();
        if (!(mine->m_collisionFilterGroup & proxy->m_collisionFilterMask) ||
            !(proxy->m_collisionFilterGroup & mine->m_collisionFilterMask))
            return false;
        // A collider of its own that does not move could give no message (see below): the
        // contact test, the dearest part, is not worth making.
        if (!triggerMoves && o->getUserIndex() == ColliderRecordKind &&
            !Moves(*static_cast<const ColliderRecord*>(o->getUserPointer())->collider))
            return false;
        return true;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        if (cp.getDistance() > 0) return 0;
        const bool firstIsTrigger = w0->getCollisionObject() == trigger;
        const btCollisionObjectWrapper* w = firstIsTrigger ? w1 : w0;
        Collider* other = PhysicsWorld::Impl::ResolveContact(w, firstIsTrigger ? index1 : index0);
        if (!other) return 0;
        if (!triggerMoves && !Moves(*other)) return 0;
        out->emplace_back(triggerCollider, other);
        return 0;
    }
};

static bool PairLess(const std::pair<Collider*, Collider*>& a,
                     const std::pair<Collider*, Collider*>& b) {
    if (a.first != b.first) return a.first->creationOrder() < b.first->creationOrder();
    return a.second->creationOrder() < b.second->creationOrder();
}

}  // namespace

Collider* PhysicsWorld::Impl::ResolveContact(const btCollisionObjectWrapper* w, int index) {
    if (auto* r = static_cast<ColliderRecord*>(w->getCollisionShape()->getUserPointer()))
        return r->collider;
    return Resolve(w->getCollisionObject(), index);
}

void PhysicsWorld::Impl::UpdateTriggers() {
    SyncAll();
    auto& now = scratchPairs;
    now.clear();
    for (ObjectLink* l : linkOrder)
        for (auto& r : l->colliders) {
            if (!r->object || !r->builtTrigger) continue;
            TriggerCallback cb;
            cb.trigger = r->object.get();
            cb.triggerCollider = r->collider;
            cb.triggerMoves = r->collider->attachedRigidbody() != nullptr;
            cb.out = &now;
            world.contactTest(r->object.get(), cb);
        }
    std::sort(now.begin(), now.end(), PairLess);
    now.erase(std::unique(now.begin(), now.end()), now.end());

    std::vector<std::pair<Collider*, Collider*>> exits, enters;
    std::set_difference(pairs.begin(), pairs.end(), now.begin(), now.end(),
                        std::back_inserter(exits), PairLess);
    std::set_difference(now.begin(), now.end(), pairs.begin(), pairs.end(),
                        std::back_inserter(enters), PairLess);
    pairs.swap(now);
    for (auto& [trigger, other] : exits) Deliver(trigger, other, false);
    for (auto& [trigger, other] : enters)
        if (trigger->_record && other->_record && Has(trigger, other))
            Deliver(trigger, other, true);
}

bool PhysicsWorld::Impl::Has(Collider* trigger, Collider* other) const {
    auto p = std::make_pair(trigger, other);
    return std::binary_search(pairs.begin(), pairs.end(), p, PairLess);
}

void PhysicsWorld::Impl::DropPairs(Collider* c) {
    std::vector<std::pair<Collider*, Collider*>> gone;
    for (auto& p : pairs)
        if (p.first == c || p.second == c) gone.push_back(p);
    if (gone.empty()) return;
    std::erase_if(pairs, [c](auto& p) { return p.first == c || p.second == c; });
    if (tearingDown) return;
    for (auto& [trigger, other] : gone) Deliver(trigger, other, false);
}

void PhysicsWorld::Impl::Deliver(Collider* trigger, Collider* other, bool enter) {
    GameObject& a = trigger->gameObject();
    GameObject& b = other->gameObject();
    PhysicsMessages::Trigger(a, *other, enter);
    PhysicsMessages::Trigger(b, *trigger, enter);
}

}  // namespace engine
