// PhysicsWorld: trigger overlaps, found after each step and delivered as enter and exit
// messages in creation order.
#include <algorithm>
#include <iterator>

#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsMessages.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/TriggerOverlap.h"

namespace engine {

namespace {

// Messages need something that moves on one side.
bool Moves(const Collider& c) {
    // A CharacterController counts as moving by itself, without a rigid body attached.
    return c.attachedRigidbody() || dynamic_cast<const CharacterController*>(&c);
}

// Passes Bullet's pair filter and ours; gathers the colliders a pair test touches.
struct TriggerCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* trigger = nullptr;
    bool triggerMoves = false;  // the trigger has a rigid body
    std::vector<Collider*>* touching = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // This runs before the pair test and the memo lookup, so a refused object costs neither.
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        const btBroadphaseProxy* mine = trigger->getBroadphaseHandle();
        // Both sides must agree: group 1 with mask 2 passes against group 2 with mask 1, but fails
        // if either mask lacks the other's bit.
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
        // Bullet also reports points that are near but still apart, with a positive distance; only
        // a distance of zero or less is an overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the two objects in either order, so the other side is found by
        // comparison and takes its own index with it.
        const bool firstIsTrigger = w0->getCollisionObject() == trigger;
        const btCollisionObjectWrapper* w = firstIsTrigger ? w1 : w0;
        if (Collider* other =
                PhysicsWorld::Impl::ResolveContact(w, firstIsTrigger ? index1 : index0))
            touching->push_back(other);
        return 0;
    }
};

// Bullet's contact test of one trigger: the same candidates from the broadphase and the same
// pairs found, with Bullet's pair test made only where the quick one is unsure and the pair
// has moved since it was last made.
struct TriggerScan : btBroadphaseAabbCallback {
    btCollisionWorld* world = nullptr;
    ColliderRecord* record = nullptr;
    // Stamped on each memo; one with a different stamp is not used again, even if its pointers and
    // poses match.
    std::uint64_t removals = 0;
    TriggerCallback cb;
    std::vector<std::pair<Collider*, Collider*>>* out = nullptr;

    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        btCollisionObject& trigger = *record->object;
        if (o == &trigger || !cb.needsCollision(o->getBroadphaseHandle())) return true;
        switch (QuickTriggerOverlap(trigger, *o)) {
            case TriggerOverlap::Apart:
                break;
            case TriggerOverlap::Touching:
                // Only standalone objects are answered touching: their collider is the object's.
                if (Collider* other = PhysicsWorld::Impl::Resolve(o, -1)) Add(other);
                break;
            case TriggerOverlap::Unsure:
                for (Collider* other : Memo(*o).touching) Add(other);
                break;
        }
        return true;
    }

    void Add(Collider* other) {
        // Checked for each collider, since needsCollision can only judge objects that stand for a
        // single collider.
        if (cb.triggerMoves || Moves(*other)) out->emplace_back(record->collider, other);
    }

    // Finds last step's answer for this pair or makes the contact test anew. Read the result
    // before asking for another memo, as nextMemos may move its entries when it grows.
    const TriggerMemo& Memo(btCollisionObject& o) {
        btCollisionObject& trigger = *record->object;
        // Poses are compared exactly, so the slightest move or turn of either object brings a new
        // test.
        for (TriggerMemo& m : record->memos)
            if (m.other == &o && m.otherShape == o.getCollisionShape() && m.removals == removals &&
                m.triggerAt == trigger.getWorldTransform() && m.otherAt == o.getWorldTransform()) {
                record->nextMemos.push_back(std::move(m));
                m.other = nullptr;  // taken
                return record->nextMemos.back();
            }
        // The memo is kept even if nothing touches, so a resting pair that is near but apart is
        // not tested again.
        TriggerMemo& m = record->nextMemos.emplace_back();
        m.other = &o;
        m.otherShape = o.getCollisionShape();
        m.triggerAt = trigger.getWorldTransform();
        m.otherAt = o.getWorldTransform();
        m.removals = removals;
        cb.touching = &m.touching;
        world->contactPairTest(&trigger, &o, cb);
        return m;
    }
};

// Ordered by creation and not by address, so that messages come in a repeatable order: trigger 3
// with other 9 goes before trigger 5 with other 1. The sort, both differences and the search in
// Has must share this order.
static bool PairLess(const std::pair<Collider*, Collider*>& a,
                     const std::pair<Collider*, Collider*>& b) {
    if (a.first != b.first) return a.first->creationOrder() < b.first->creationOrder();
    return a.second->creationOrder() < b.second->creationOrder();
}

}  // namespace

Collider* PhysicsWorld::Impl::ResolveContact(const btCollisionObjectWrapper* w, int index) {
    // A shape that carries its own record names the collider directly; otherwise the object and
    // the child index decide.
    if (auto* r = static_cast<ColliderRecord*>(w->getCollisionShape()->getUserPointer()))
        return r->collider;
    return Resolve(w->getCollisionObject(), index);
}

// Builds the full list of overlaps afresh and compares it with the last one. If pairs held A and B
// and now holds B and C, A gets an exit, C gets an enter and B gets nothing.
void PhysicsWorld::Impl::UpdateTriggers() {
    SyncAll();
    auto& now = scratchPairs;
    now.clear();
    TriggerScan scan;
    scan.world = &world;
    scan.removals = removals;
    scan.out = &now;
    for (ObjectLink* l : linkOrder)
        for (auto& r : l->colliders) {
            if (!r->object || !r->builtTrigger) continue;
            scan.record = r.get();
            scan.cb.trigger = r->object.get();
            scan.cb.triggerMoves = r->collider->attachedRigidbody() != nullptr;
            // The scan moves or adds the memos it needs into nextMemos, and the swap after it
            // makes them current. Pairs not asked about in this step thus lose their memo.
            r->nextMemos.clear();
            btVector3 lo, hi;
            r->object->getCollisionShape()->getAabb(r->object->getWorldTransform(), lo, hi);
            broadphase.aabbTest(lo, hi, scan);
            r->memos.swap(r->nextMemos);
        }
    std::sort(now.begin(), now.end(), PairLess);
    // One pair may be found many times, once for each contact point or child shape; sorting has
    // put the copies side by side.
    now.erase(std::unique(now.begin(), now.end()), now.end());

    std::vector<std::pair<Collider*, Collider*>> exits, enters;
    std::set_difference(pairs.begin(), pairs.end(), now.begin(), now.end(),
                        std::back_inserter(exits), PairLess);
    std::set_difference(now.begin(), now.end(), pairs.begin(), pairs.end(),
                        std::back_inserter(enters), PairLess);
    // Swapped before any message goes out, so that handlers reaching Has or DropPairs work on the
    // new list. The exits and enters are local copies and are not disturbed by that.
    pairs.swap(now);
    for (auto& [trigger, other] : exits) Deliver(trigger, other, false);
    for (auto& [trigger, other] : enters)
        if (trigger->_record && other->_record && Has(trigger, other))
            Deliver(trigger, other, true);
}

bool PhysicsWorld::Impl::Has(Collider* trigger, Collider* other) const {
    auto p = std::make_pair(trigger, other);
    // Relies on pairs being sorted by PairLess, which reads through the pointers: colliders must
    // leave the list before they are destroyed.
    return std::binary_search(pairs.begin(), pairs.end(), p, PairLess);
}

void PhysicsWorld::Impl::DropPairs(Collider* c) {
    std::vector<std::pair<Collider*, Collider*>> gone;
    for (auto& p : pairs)
        if (p.first == c || p.second == c) gone.push_back(p);
    if (gone.empty()) return;
    // Erased before delivery, so a handler that comes back here does not send the same exits
    // twice. Erasing keeps the rest in order, as Has needs.
    std::erase_if(pairs, [c](auto& p) { return p.first == c || p.second == c; });
    // During teardown the pairs still go, but without messages.
    if (tearingDown) return;
    for (auto& [trigger, other] : gone) Deliver(trigger, other, false);
}

void PhysicsWorld::Impl::Deliver(Collider* trigger, Collider* other, bool enter) {
    GameObject& a = trigger->gameObject();
    GameObject& b = other->gameObject();
    // Each object is told of the other's collider, the trigger's object first.
    PhysicsMessages::Trigger(a, *other, enter);
    PhysicsMessages::Trigger(b, *trigger, enter);
}

}  // namespace engine
