// PhysicsWorld: pending transforms into Bullet, the fixed step, and dynamic bodies back out.
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

// Past this many moving bodies a placement leaves the pair search to Bullet rather than
// look for one nearby.
constexpr int MaxBodiesScanned = 64;

// Whether a dynamic body's broadphase leaf meets [lo, hi].
bool DynamicBodyMeets(btDiscreteDynamicsWorld& world, const btVector3& lo, const btVector3& hi) {
    const int n = world.getNonStaticRigidBodies().size();
    if (n > MaxBodiesScanned) return true;
    for (int i = 0; i < n; ++i) {
        const btRigidBody* body = world.getNonStaticRigidBodies()[i];
        if (body->isStaticOrKinematicObject()) continue;
        const auto* proxy = static_cast<const btDbvtProxy*>(body->getBroadphaseHandle());
        if (!proxy || !proxy->leaf) return true;
        if (BoxesMeet(lo, hi, proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs())) return true;
    }
    return false;
}

}  // namespace

// Bullet looks for new pairs as soon as a box leaves its leaf, and a pair needs a dynamic
// body (PairFilter): where none is near the box, the leaf is moved as Bullet moves it and
// the search that could find nothing is left out, so the broadphase ends up exactly as it
// would have.
// The box is measured once for both: updateSingleAabb's own steps for an object that is not
// a rigid body, the contact threshold added for the broadphase.
void PhysicsWorld::Impl::UpdateBoxes(btCollisionObject& o, QueryProxy& q) {
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    UpdateBoxes(o, q, lo, hi);
}

void PhysicsWorld::Impl::UpdateBoxes(btCollisionObject& o, QueryProxy& q, const btVector3& lo,
                                     const btVector3& hi) {
    // The most a leaf grows past the box it is given.
    const btVector3 g(2 * gDbvtMargin, 2 * gDbvtMargin, 2 * gDbvtMargin);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    const btVector3 bplo = lo - threshold, bphi = hi + threshold;
    if (o.isStaticObject() || (bphi - bplo).length2() < btScalar(1e12)) {
        broadphase.m_deferedcollide = !DynamicBodyMeets(world, bplo - g, bphi + g);
        broadphase.setAabb(o.getBroadphaseHandle(), bplo, bphi, &dispatcher);
        broadphase.m_deferedcollide = false;
    } else {
        world.updateSingleAabb(&o);  // Bullet's word on an object far too large
    }
    queryTrees.Update(q, lo, hi);
}

void PhysicsWorld::Impl::Sync(ObjectLink& l) {
    l.queued = false;
    Transform& t = l.object->transform();
    if (&l != shapesChecked && ShapesChanged(l, t)) {
        Rebuild(*l.object);
        return;
    }
    for (auto& r : l.colliders) {
        if (!r->object) continue;
        // A controller placed by its move is already where its transform now says.
        const btTransform placed = StandaloneTransform(*r, t);
        if (placed == r->object->getWorldTransform()) continue;
        r->object->setWorldTransform(placed);
        UpdateBoxes(*r->object, r->query);
    }
    if (BodyRecord* b = l.body.get()) {
        if (b->skipNextSync) {
            b->skipNextSync = false;
        } else {
            btRigidBody& body = *b->body;
            body.setWorldTransform(BodyTransform(t));
            if (!b->kinematic) {
                // A dynamic body placed by hand is teleported there.
                body.setInterpolationWorldTransform(body.getWorldTransform());
                body.activate(true);
            }
            world.updateSingleAabb(&body);
            queryTrees.Update(b->query);
        }
    }
    t.position();  // read, so that the next change is heard
}

void PhysicsWorld::Impl::SyncAll() {
    // Popped one at a time: a sync may rebuild, and a rebuild's messages may drop links.
    while (!dirty.empty()) {
        ObjectLink* l = dirty.back();
        dirty.pop_back();
        if (l->queued) Sync(*l);
    }
}

void PhysicsWorld::Impl::Step(float dt) {
    SyncAll();
    // Settings and shapes changed without a transform change.
    for (std::size_t i = 0; i < linkOrder.size(); ++i) {
        ObjectLink* l = linkOrder[i];
        if (ShapesChanged(*l, l->object->transform())) {
            Rebuild(*l->object);
            continue;
        }
        if (l->body) ApplySettings(*l->body);
    }
    for (ObjectLink* l : linkOrder) {
        BodyRecord* b = l->body.get();
        if (!b || (!b->hasMovePosition && !b->hasMoveRotation)) continue;
        btTransform target = b->body->getWorldTransform();
        if (b->hasMovePosition) target.setOrigin(ToBt(b->movePosition));
        if (b->hasMoveRotation) target.setRotation(ToBt(b->moveRotation));
        b->body->setWorldTransform(target);
        if (!b->kinematic) b->body->setInterpolationWorldTransform(target);
        b->body->activate(true);
    }
    world.stepSimulation(dt, 0);
    for (ObjectLink* l : linkOrder)
        if (l->body) queryTrees.Update(l->body->query);
    queryTrees.Optimize();
    WriteBack();
    UpdateTriggers();
}

void PhysicsWorld::Impl::WriteBack() {
    for (ObjectLink* l : linkOrder) {
        BodyRecord* b = l->body.get();
        if (!b) continue;
        const bool moved = b->hasMovePosition || b->hasMoveRotation;
        b->hasMovePosition = b->hasMoveRotation = false;
        if (b->kinematic ? !moved : !b->body->isActive()) continue;
        const btTransform& bt = b->body->getWorldTransform();
        Transform& t = l->object->transform();
        writingBack = l;
        t.SetPositionAndRotation(FromBt(bt.getOrigin()), FromBt(bt.getRotation()));
        t.position();  // read, so that the next change is heard
        writingBack = nullptr;
    }
}

void ObjectLink::OnTransformChanged() {
    if (world->writingBack == this) {
        if (body) body->skipNextSync = true;
    } else if (body) {
        body->skipNextSync = false;
    }
    if (!queued) {
        queued = true;
        world->dirty.push_back(this);
    }
}

}  // namespace engine
