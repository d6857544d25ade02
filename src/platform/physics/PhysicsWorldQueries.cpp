// PhysicsWorld: rays, casts, overlaps and the controller sweeps, answered from the query
// trees with exact tests where Bullet's general ones are slow or loose.
#include <algorithm>
#include <optional>

#include "platform/debug/Assert.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/SweepGeometry.h"

namespace engine {

namespace {

// Decides which objects a ray, cast or overlap may meet. An object's filter group holds its
// layer's bit (GroupOf), so the layer test is one AND with the mask. Objects without contact
// response are let through when hitTriggers is set.
struct QueryFilter {
    int layerMask = AllLayers;
    bool hitTriggers = false;
    bool Accepts(const btBroadphaseProxy* proxy) const {
        if (!(proxy->m_collisionFilterGroup & layerMask)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return hitTriggers || !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    // The same from the query tree's copies, without a visit to the object.
    bool Accepts(const QueryProxy& q) const {
        // Must agree with the overload above: rays and overlaps ask this one, plain sphere casts
        // the other.
        return (q.group & layerMask) && (hitTriggers || !q.noContactResponse);
    }
};

}  // namespace

// Takes hits from both Bullet's ray test and RayBox, in one of three ways: the nearest hit by
// default, every reported hit with all, or just the fact of a hit with any, where RayQuery ends
// the walk.
struct PhysicsWorld::Impl::RayCallback : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    bool all = false;
    bool any = false;  // only whether something is hit matters
    btVector3 from, to;
    std::vector<RaycastHit>* hits = nullptr;
    RaycastHit closest;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // The shape info's index names the part that was hit; a shape that reports no parts gives
        // none, and -1 stands for that.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = Resolve(r.m_collisionObject, child);
        // A hit that resolves to no collider leaves the fraction as it was, so it hides nothing
        // behind it.
        if (!c) return m_closestHitFraction;
        RaycastHit h;
        h.collider = c;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        // A zero normal is passed on as it is, since normalising it would divide by zero.
        h.normal = FromBt(n.fuzzyZero() ? n : n.normalized());
        btVector3 p = from.lerp(to, r.m_hitFraction);
        h.point = FromBt(p);
        // The fraction runs over the whole segment: 0.25 on a ray 40 units long is a distance of
        // 10.
        h.distance = r.m_hitFraction * (to - from).length();
        // hasHit() looks at this field, so it has to be set here in every mode, also when hits go
        // to the list.
        m_collisionObject = r.m_collisionObject;
        // The fraction stays at its starting value of 1, so the walk is not cut short and farther
        // objects are reported too.
        if (all) {
            hits->push_back(h);
            return m_closestHitFraction;
        }
        // Lowering the fraction makes the walk and the later tests pass over whatever lies beyond
        // this hit.
        m_closestHitFraction = r.m_hitFraction;
        closest = h;
        return r.m_hitFraction;
    }
};

// Keeps the nearest surface that faces the motion. With self null it serves SphereCast and goes by
// filter; with self set it serves a controller, which goes by collision groups and masks and does
// not meet triggers.
struct PhysicsWorld::Impl::SweepCallback : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    // For controller sweeps: the controller itself and its layer filter.
    const btCollisionObject* self = nullptr;
    int selfGroup = 0, selfMask = 0;
    btVector3 direction{0, 0, 0};
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
    const btCollisionObject* object = nullptr;
    int child = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!self) return filter.Accepts(proxy);
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return false;
        // Both sides must agree: each one's group has to be in the other's mask. Gather applies
        // the same rule to the proxies' copies, and the two must stay alike.
        return (selfGroup & proxy->m_collisionFilterMask) &&
               (proxy->m_collisionFilterGroup & selfMask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        // Without a normal there is no telling whether the surface faces the motion, so the hit is
        // dropped.
        if (n.fuzzyZero()) return m_closestHitFraction;
        n.normalize();
        // Touching a surface while moving away from it does not block.
        if (n.dot(direction) >= 0) return m_closestHitFraction;
        // Overlapping at the start: the cast begins inside, and does not see it.
        if (r.m_hitFraction <= 0 && !self) return m_closestHitFraction;
        // A controller gets this far with a fraction of 0 as well: a surface it already touches
        // and moves into blocks it at distance 0. Nothing can be nearer, so the sweep then stops.
        m_closestHitFraction = r.m_hitFraction;
        normal = n;
        // Bullet gives this point in world space in spite of the field's name, so it is not
        // transformed as the normal may be.
        point = r.m_hitPointLocal;
        object = r.m_hitCollisionObject;
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

// Collects colliders from Bullet's general contact test. One pair may yield several contact
// points, so the same collider can be added more than once; OverlapSphere removes the repeats.
struct PhysicsWorld::Impl::OverlapCallback : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* query = nullptr;
    std::vector<Collider*>* out = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // The contact test can also report points that are still apart; a distance of exactly 0
        // counts as touching.
        if (cp.getDistance() > 0) return 0;
        // Bullet may hand over the pair in either order, so the side that is not the query object
        // is looked up, with its own index.
        const bool first = w0->getCollisionObject() == query;
        if (Collider* c = ResolveContact(first ? w1 : w0, first ? index1 : index0))
            out->push_back(c);
        return 0;
    }
};

namespace {

// Gathers what ControllerPenetration needs: for each object the controller overlaps, the deepest
// contact and the push that undoes it. Keeping one per object stops a flat floor with several
// contact points from pushing several times.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    int selfGroup = 0, selfMask = 0;
    struct Deepest {
        const btCollisionObject* object;
        btScalar depth;
        btVector3 push;
    };
    std::vector<Deepest> deepest;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return false;
        return (selfGroup & proxy->m_collisionFilterMask) &&
               (proxy->m_collisionFilterGroup & selfMask);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const btScalar d = cp.getDistance();
        // Mere touching, at distance 0, needs no push.
        if (d >= 0) return 0;
        const bool selfFirst = w0->getCollisionObject() == self;
        const btCollisionObject* other =
            selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        // The normal on B points from B towards A.
        btVector3 push = (selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * -d;
        // Contacts of 0.02 and then 0.05 deep with the same object leave one entry, with the push
        // of 0.05. Different objects get entries of their own.
        for (auto& e : deepest)
            if (e.object == other) {
                if (-d > e.depth) e = {other, -d, push};
                return 0;
            }
        deepest.push_back({other, -d, push});
        return 0;
    }
};

// Boxes are met exactly: the general convex cast reports hits up to a centimetre beside
// a box's edges. False when the object is not a box.
bool RayBox(const btCollisionObject* object, btCollisionWorld::RayResultCallback& cb_) {
    // RayQuery is the one caller and passes a RayCallback, which is what makes this downcast
    // valid. The ends of the ray are read from it.
    auto& cb = static_cast<PhysicsWorld::Impl::RayCallback&>(cb_);
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    const btTransform& t = object->getWorldTransform();
    // In the box's own frame its faces lie square to the axes. Turning and shifting do not change
    // fractions along the ray, so the result holds in world space as well.
    const btVector3 from = t.invXform(cb.from);
    const btVector3 delta = t.getBasis().transpose() * (cb.to - cb.from);
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    for (int k = 0; k < 3; ++k) {
        // A ray parallel to this pair of faces misses the box if it runs outside them. Otherwise
        // they set no limit, and the division below must be skipped.
        if (delta[k] == 0) {
            if (from[k] < -half[k] || from[k] > half[k]) return true;
            continue;
        }
        // The fractions at which the ray crosses the two planes. With half 1, from -3 and delta 4
        // they are (-1 + 3) / 4 = 0.5 and (1 + 3) / 4 = 1. Going the other way they come out
        // swapped, hence the exchange.
        btScalar a = (-half[k] - from[k]) / delta[k], b = (half[k] - from[k]) / delta[k];
        if (a > b) std::swap(a, b);
        // The ray is inside the box once it has passed the entry plane of all axes, so the latest
        // entry counts, and its axis tells which face was hit. In the same way the earliest exit
        // counts for leave.
        if (a > enter) {
            enter = a;
            axis = k;
        }
        leave = std::min(leave, b);
    }
    // A ray that starts inside or on the box does not see it.
    if (axis < 0 || enter > leave || enter <= 0 || enter > 1) return true;
    // Something at least as near is already known. The true returned here, as for a miss, means
    // that the box has been dealt with and the general test is not wanted.
    if (!(enter < cb.m_closestHitFraction)) return true;
    btVector3 local(0, 0, 0);
    // The normal faces back along the ray: moving towards positive x, it enters through the face
    // at negative x.
    local[axis] = delta[axis] > 0 ? -1 : 1;
    // A box that is an object's whole shape has no parts, so no shape info is passed and the
    // callback resolves it with -1. The normal is turned to world space here, as the true in the
    // call below says.
    btCollisionWorld::LocalRayResult r(object, nullptr, t.getBasis() * local, enter);
    cb.addSingleResult(r, true);
    return true;
}

// The object q against the cast; false once the cast can go no further.
bool SweepOne(const btConvexShape& shape, const btTransform& from, const btTransform& to,
              const QueryProxy& q, btCollisionWorld::ConvexResultCallback& cb) {
    // UprightSweep answers the pairs it has an exact solution for and returns false for others,
    // which go to Bullet's general sweep. Both report through cb.
    if (!UprightSweep(shape, from, to, *q.object, cb))
        btCollisionWorld::objectQuerySingle(&shape, from, to, q.object,
                                            q.object->getCollisionShape(),
                                            q.object->getWorldTransform(), cb, 0);
    return cb.m_closestHitFraction > 0;
}

// The test that SweepQuery prunes the trees with: the path of the shape's centre, and the shape's
// box around that centre.
SegmentTest CastTest(const btConvexShape& shape, const btTransform& from, const btTransform& to) {
    btVector3 elo, ehi;
    // The box is taken with the shape's rotation but at the origin, because the path itself
    // supplies the position. The starting rotation stands for the whole path; casts here do not
    // turn.
    shape.getAabb(btTransform(from.getBasis(), btVector3(0, 0, 0)), elo, ehi);
    return SegmentTest(from.getOrigin(), to.getOrigin(), elo, ehi);
}

// Whether a sphere touches or overlaps a standalone sphere, capsule or box, however turned,
// solved exactly; nullopt for the shapes left to the general contact test.
std::optional<bool> SphereMeets(const btVector3& centre, btScalar radius,
                                const btCollisionObject& object) {
    const btCollisionShape& shape = *object.getCollisionShape();
    const btTransform& t = object.getWorldTransform();
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar reach = radius + static_cast<const btSphereShape&>(shape).getRadius();
            // Squared lengths save a square root, and equality counts as touching: radii 0.5 and 1
            // meet up to a squared distance of 2.25.
            return (centre - t.getOrigin()).length2() <= reach * reach;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto& c = static_cast<const btCapsuleShape&>(shape);
            const int up = c.getUpAxis();
            // In the capsule's frame its axis is a coordinate axis, so the nearest point of its
            // inner segment is a clamp. With up 1, half height 1 and both radii 0.5, a centre at
            // (0.8, 1.5, 0) has (0, 1, 0) nearest; the squared distance 0.89 is within 1, so they
            // meet.
            const btVector3 local = t.invXform(centre);
            btVector3 onAxis(0, 0, 0);
            onAxis[up] = std::clamp(local[up], -c.getHalfHeight(), c.getHalfHeight());
            const btScalar reach = radius + c.getRadius();
            return (local - onAxis).length2() <= reach * reach;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            const btVector3 local = t.invXform(centre);
            // The nearest point is sought in the box's frame, so a turned box needs no case of its
            // own.
            return (local - ClosestOnBox(local, half)).length2() <= radius * radius;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

// Walks the query trees along the ray and tests what the filter accepts, boxes exactly and other
// shapes through Bullet. The visitor returns true to go on and false to end the walk.
void PhysicsWorld::Impl::RayQuery(unsigned layerMask, RayCallback& cb) {
    const btTransform from(btMatrix3x3::getIdentity(), cb.from),
        to(btMatrix3x3::getIdentity(), cb.to);
    // A ray is a sweep of a box without size, so it shares the trees' segment walk with the casts.
    const btVector3 none(0, 0, 0);
    const SegmentTest test(cb.from, cb.to, none, none);
    // The fraction is handed over as a function so that the walk sees it shrink as hits come in.
    queryTrees.Segment(
        layerMask, test, [&] { return cb.m_closestHitFraction; },
        [&](QueryProxy& q) {
            if (!cb.filter.Accepts(q)) return true;
            if (!RayBox(q.object, cb))
                btCollisionWorld::rayTestSingle(from, to, q.object, q.object->getCollisionShape(),
                                                q.object->getWorldTransform(), cb);
            // Whether anything is hit is settled by the first hit.
            if (cb.any && cb.hasHit()) return false;
            // At fraction 0 nothing can be nearer.
            return cb.m_closestHitFraction > 0;
        });
}

// Serves sphere casts and the long sweeps of controllers. It therefore asks the callback's own
// needsCollision, which knows both ways of filtering, rather than a QueryFilter.
void PhysicsWorld::Impl::SweepQuery(unsigned layerMask, const btConvexShape& shape,
                                    const btTransform& from, const btTransform& to,
                                    btCollisionWorld::ConvexResultCallback& cb) {
    const SegmentTest test = CastTest(shape, from, to);
    queryTrees.Segment(
        layerMask, test, [&] { return cb.m_closestHitFraction; },
        [&](QueryProxy& q) {
            // An object the callback refuses gives true, so the walk goes on past it; otherwise
            // SweepOne decides.
            return !cb.needsCollision(q.object->getBroadphaseHandle()) ||
                   SweepOne(shape, from, to, q, cb);
        });
}

bool PhysicsWorld::Impl::NeighbourhoodHolds(const btCollisionObject& self,
                                            const btConvexShape& shape, unsigned layerMask,
                                            const btVector3& lo, const btVector3& hi) const {
    const Neighbourhood& n = neighbourhood;
    // The members were filtered for one controller and one mask, and their pair descriptions are
    // made for one shape, so all three must match. The watch must be unbroken and still this
    // controller's, and the box asked about must lie wholly inside the gathered one.
    return n.owner == &self && n.shape == &shape && n.layerMask == layerMask &&
           queryTrees.watchIntact() && queryTrees.watchOwner() == &self &&
           BoxHolds(n.lo, n.hi, lo, hi);
}

void PhysicsWorld::Impl::Gather(const btCollisionObject& self, const btConvexShape& shape,
                                unsigned layerMask, const btVector3& lo, const btVector3& hi,
                                int selfGroup, int selfMask) {
    Neighbourhood& n = neighbourhood;
    n.owner = &self;
    n.shape = &shape;
    n.layerMask = layerMask;
    n.lo = lo;
    n.hi = hi;
    // Clearing keeps the vector's storage, so repeated gathers seldom allocate.
    n.members.clear();
    // The move's list holds indices into the members just dropped.
    n.moveListed = false;
    // Judges the outgoing members before their count is reset: if they served one move or none,
    // the run grows by one, otherwise it starts again at 0. Four such gathers in a row bring it to
    // the 4 that ControllerSweep asks for. The cap keeps the counter from overflowing.
    n.singleMoves = n.movesServed <= 1 ? std::min(n.singleMoves + 1, 1 << 20) : 0;
    n.movesServed = 0;
    // The watch covers the same layers and box that are gathered next, so a change that could add,
    // move or remove a member ends it.
    queryTrees.Watch(&self, layerMask, lo, hi);
    // The controller's filter (SweepCallback::needsCollision), read from the proxies' copies.
    queryTrees.Box(layerMask, lo, hi, [&](QueryProxy& q) {
        if (q.object != &self && !q.noContactResponse && (selfGroup & q.mask) &&
            (q.group & selfMask)) {
            // A new member starts with its fields unset, so each one read later must be filled in
            // here; pair stays unset until kind says Upright.
            Neighbour& m = n.members.emplace_back();
            m.lo = q.lo;
            m.hi = q.hi;
            // The pointer and the copied box hold as long as the watch is intact, which
            // NeighbourhoodHolds checks before the members are used again.
            m.proxy = &q;
            m.kind = PairKind::Unknown;
        }
    });
}

// Sweeps a controller against its gathered neighbourhood, gathering anew if the present one does
// not serve. Long sweeps go to SweepQuery instead. The filter's group and mask are read from cb,
// so the caller must set them first.
void PhysicsWorld::Impl::ControllerSweep(const btCollisionObject& self, btScalar reach,
                                         unsigned layerMask, const btConvexShape& shape,
                                         const btVector3& elo, const btVector3& ehi,
                                         const btVector3& from, const btVector3& to,
                                         SweepCallback& cb) {
    const SegmentTest test(from, to, elo, ehi);
    if (test.exact()) {  // a long sweep: its own walk prunes far better
        SweepQuery(layerMask, shape, btTransform(btMatrix3x3::getIdentity(), from),
                   btTransform(btMatrix3x3::getIdentity(), to), cb);
        return;
    }
    Neighbourhood& n = neighbourhood;
    // The move's short list may be used if the expected move is this controller's and the whole
    // swept box stays inside it.
    const bool inMove =
        n.mover == &self && BoxHolds(n.moveLo, n.moveHi, test.sweptLo(), test.sweptHi());
    if (!NeighbourhoodHolds(self, shape, layerMask, test.sweptLo(), test.sweptHi())) {
        // The tight box is chosen when the neighbourhood passes from another controller to this
        // one, and both the outgoing members and at least four gathers before them served no more
        // than one move each.
        if (inMove && n.owner != &self && n.movesServed <= 1 && n.singleMoves >= 4) {
            // Where each controller moves once among others that move (a crowd walking), what
            // is gathered serves one move only: just the box its sweeps stay in. Where some
            // make many short moves in a row (pushes), the box around the first sweep serves
            // the moves after it too.
            Gather(self, shape, layerMask, n.moveLo, n.moveHi, cb.selfGroup, cb.selfMask);
        } else {
            // Room on every side for the sweeps to come: with a reach of 0.4 the gathered box
            // extends 0.4 beyond the swept one in each direction.
            const btVector3 grow(reach, reach, reach);
            Gather(self, shape, layerMask, test.sweptLo() - grow, test.sweptHi() + grow,
                   cb.selfGroup, cb.selfMask);
        }
    }
    // Either way the members are met in gathered order: those left off the move's list have
    // boxes apart from the whole move's, so this sweep's test would turn them away.
    const btVector3 delta = to - from;
    // Tests one member and returns false when the scan can end. Members are in walk order, not by
    // distance, so one that lies beyond the nearest hit is skipped and the scan goes on.
    const auto sweep = [&](Neighbour& m) {
        if (!test.Meets(m.lo, m.hi, cb.m_closestHitFraction)) return true;
        if (m.kind == PairKind::Unknown)
            m.kind = DescribeUprightPair(shape, *m.proxy->object, m.pair) ? PairKind::Upright
                                                                          : PairKind::General;
        // PassesWide turns away a sweep that misses the described pair before the fuller sweep is
        // worked out.
        if (m.kind == PairKind::Upright) {
            if (PassesWide(m.pair, from, delta)) return true;
            SweepUprightPairNear(m.pair, from, to, cb);
        } else {
            // Pairs without an upright description take Bullet's general sweep, with no rotation
            // at either end because the controller stays upright.
            btCollisionObject* o = m.proxy->object;
            btCollisionWorld::objectQuerySingle(
                &shape, btTransform(btMatrix3x3::getIdentity(), from),
                btTransform(btMatrix3x3::getIdentity(), to), o, o->getCollisionShape(),
                o->getWorldTransform(), cb, 0);
        }
        return cb.m_closestHitFraction > 0;
    };
    if (inMove) {
        // The list is made on the first sweep that needs it. ExpectControllerSweeps and Gather
        // both clear the flag, so members gathered in the middle of a move count that move as
        // served too.
        if (!n.moveListed) {
            ++n.movesServed;
            n.moveMembers.clear();
            // Rising indices keep the gathered order, so hits at equal fractions come out as they
            // would in a scan of all members.
            for (unsigned i = 0; i < n.members.size(); ++i)
                if (BoxesMeet(n.members[i].lo, n.members[i].hi, n.moveLo, n.moveHi))
                    n.moveMembers.push_back(i);
            n.moveListed = true;
        }
        for (unsigned i : n.moveMembers)
            if (!sweep(n.members[i])) break;
        return;
    }
    // This sweep leaves the expected box, where the short list could lack something it meets, so
    // all members are scanned.
    for (Neighbour& m : n.members)
        if (!sweep(m)) break;
}

// The contact test reads self's world transform, so the caller must already have moved it to match
// [lo, hi]; the box alone picks the candidates.
void PhysicsWorld::Impl::ControllerContacts(btCollisionObject& self, btScalar reach, int selfGroup,
                                            int selfMask, const btVector3& lo, const btVector3& hi,
                                            btCollisionWorld::ContactResultCallback& cb) {
    // Valid for controllers, whose shape is a convex capsule.
    const auto& shape = *static_cast<const btConvexShape*>(self.getCollisionShape());
    // Groups are layer bits, so the controller's collision mask also serves as the mask of layers
    // to walk. SweepController passes the same value, which lets sweeps and contact tests share
    // one neighbourhood.
    const unsigned layerMask = static_cast<unsigned>(selfMask);
    if (!NeighbourhoodHolds(self, shape, layerMask, lo, hi)) {
        const btVector3 grow(reach, reach, reach);
        Gather(self, shape, layerMask, lo - grow, hi + grow, selfGroup, selfMask);
    }
    // The members are the objects a walk of the trees over [lo, hi] with the controller's
    // filter would meet, in the same order.
    for (const Neighbour& m : neighbourhood.members)
        if (BoxesMeet(m.lo, m.hi, lo, hi)) world.contactPairTest(&self, m.proxy->object, cb);
}

// The colliders on the masked layers that the sphere touches or overlaps, unsorted; the
// query object stands for the sphere where the general test is needed.
void PhysicsWorld::Impl::SphereOverlapQuery(unsigned layerMask, const btVector3& centre,
                                            btScalar radius, OverlapCallback& cb) {
    const btVector3 lo = centre - btVector3(radius, radius, radius),
                    hi = centre + btVector3(radius, radius, radius);
    // The sphere's box is just the first sieve: an object at its corner may still be clear of the
    // sphere, which the tests below settle.
    queryTrees.Box(layerMask, lo, hi, [&](QueryProxy& q) {
        // Filtered here because contactPairTest does not ask the callback's needsCollision.
        if (!cb.filter.Accepts(q)) return;
        // A standalone collider is its object's whole shape and can be solved directly. A body's
        // object carries a compound, and the contact test has to tell which child is met.
        if (q.object->getUserIndex() == ColliderRecordKind) {
            if (auto meets = SphereMeets(centre, radius, *q.object)) {
                if (*meets) cb.out->push_back(Resolve(q.object, -1));
                return;
            }
        }
        // The query object must already stand at centre with this radius; OverlapSphere sets both
        // before it calls.
        world.contactPairTest(&queryObject, q.object, cb);
    });
}

// Expects a unit direction. An infinite maxDistance ends at MaxCastLength, so fractions stay
// usable.
btVector3 PhysicsWorld::Impl::CastEnd(const Vector3& origin, const Vector3& direction,
                                      float maxDistance) const {
    float len = std::min(maxDistance, MaxCastLength);
    return ToBt(origin + direction * len);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit* hit, int layerMask, bool hitTriggers) {
    float len = glm::length(direction);
    // A direction of almost no length cannot be normalised. Written as a negation, the second test
    // also turns away a maxDistance that is not a number.
    if (len < 1e-8f || !(maxDistance > 0)) return false;
    // Brings pending transform changes into the trees, so that the ray sees objects where they are
    // now.
    _impl->SyncAll();
    Impl::RayCallback cb;
    cb.filter = {layerMask, hitTriggers};
    cb.from = ToBt(origin);
    // Dividing by the length makes distances come out in world units, however long a direction the
    // caller gave.
    cb.to = _impl->CastEnd(origin, direction / len, maxDistance);
    // A caller who wants no details is content with whichever hit is found first, which ends the
    // walk early.
    cb.any = hit == nullptr;
    _impl->RayQuery(static_cast<unsigned>(layerMask), cb);
    if (!cb.hasHit()) return false;
    if (hit) *hit = cb.closest;
    return true;
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                              int layerMask, bool hitTriggers, std::vector<RaycastHit>& out) {
    // Cleared before the early returns, so bad input gives an empty list and not the last one.
    out.clear();
    float len = glm::length(direction);
    if (len < 1e-8f || !(maxDistance > 0)) return;
    _impl->SyncAll();
    Impl::RayCallback cb;
    cb.filter = {layerMask, hitTriggers};
    cb.all = true;
    cb.hits = &out;
    cb.from = ToBt(origin);
    cb.to = _impl->CastEnd(origin, direction / len, maxDistance);
    _impl->RayQuery(static_cast<unsigned>(layerMask), cb);
    // Hits arrive in walk order. Equal distances fall back on creation order, which keeps the
    // result repeatable.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->creationOrder() < b.collider->creationOrder();
    });
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              float maxDistance, RaycastHit* hit, int layerMask, bool hitTriggers) {
    float len = glm::length(direction);
    if (len < 1e-8f || !(maxDistance > 0) || !(radius > 0)) return false;
    _impl->SyncAll();
    Vector3 dir = direction / len;
    btSphereShape sphere(radius);
    Impl::SweepCallback cb;
    cb.filter = {layerMask, hitTriggers};
    // The callback needs the direction to reject surfaces that the sphere moves along or away
    // from.
    cb.direction = ToBt(dir);
    btVector3 to = _impl->CastEnd(origin, dir, maxDistance);
    btTransform a(btMatrix3x3::getIdentity(), ToBt(origin)), b(btMatrix3x3::getIdentity(), to);
    _impl->SweepQuery(static_cast<unsigned>(layerMask), sphere, a, b, cb);
    if (!cb.hasHit()) return false;
    Collider* c = Impl::Resolve(cb.object, cb.child);
    if (!c) return false;
    if (hit) {
        hit->collider = c;
        hit->normal = FromBt(cb.normal);
        hit->point = FromBt(cb.point);
        // This is how far the sphere's centre travels, not the distance to the contact point: a
        // sphere of radius 0.5 sent straight at a wall 10 units away reports 9.5.
        hit->distance = cb.m_closestHitFraction * (to - a.getOrigin()).length();
    }
    return true;
}

void PhysicsWorld::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                 bool hitTriggers, std::vector<Collider*>& out) {
    out.clear();
    // Turns away negative radii and ones that are not a number; zero is allowed and means a point.
    if (!(radius >= 0)) return;
    _impl->SyncAll();
    // A point query gets a tiny radius, so the sphere used by the general test keeps some size.
    const float r = std::max(radius, 1e-4f);
    // The sphere and the query object are shared by all overlap queries, so both are set afresh
    // for each one.
    _impl->querySphere.setUnscaledRadius(r);
    _impl->queryObject.setWorldTransform(btTransform(btMatrix3x3::getIdentity(), ToBt(position)));
    Impl::OverlapCallback cb;
    cb.filter = {layerMask, hitTriggers};
    cb.query = &_impl->queryObject;
    cb.out = &out;
    _impl->SphereOverlapQuery(static_cast<unsigned>(layerMask), ToBt(position), r, cb);
    // Creation order is the promised order, and sorting also brings repeats of a collider
    // together, which the erase below relies on.
    std::sort(out.begin(), out.end(),
              [](Collider* a, Collider* b) { return a->creationOrder() < b->creationOrder(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

int PhysicsWorld::OverlapSphereNonAlloc(const Vector3& position, float radius, Collider** results,
                                        int capacity, int layerMask, bool hitTriggers) {
    // The scratch vector keeps its storage between calls, so once grown it needs no new memory.
    auto& found = _impl->scratchColliders;
    OverlapSphere(position, radius, layerMask, hitTriggers, found);
    // With five found and a capacity of 3, the three created first are written and 3 is returned.
    // A negative capacity writes nothing and returns 0.
    int n = std::min(capacity, static_cast<int>(found.size()));
    for (int i = 0; i < n; ++i) results[i] = found[i];
    return std::max(n, 0);
}

Bounds PhysicsWorld::BoundsOf(const Collider& collider) {
    _impl->SyncAll();
    const ColliderRecord* r = collider._record;
    // A collider without a physics record gets bounds of no size at its object's position.
    if (!r) return Bounds{collider.transform().position(), Vector3(0)};
    btVector3 lo, hi;
    if (r->object) {
        r->shape->getAabb(r->object->getWorldTransform(), lo, hi);
    } else {
        HB_ASSERT(r->link->body && r->childIndex >= 0 &&
                      r->childIndex < static_cast<int>(r->link->body->children.size()) &&
                      r->link->body->children[r->childIndex] == r,
                  "A collider without a Bullet object of its own must be a child of its "
                  "body's compound shape.");
        const BodyRecord& b = *r->link->body;
        // The child's transform is relative to the body, so the body's comes first in the product.
        btTransform t = b.body->getWorldTransform() * b.compound->getChildTransform(r->childIndex);
        r->shape->getAabb(t, lo, hi);
    }
    // The second value is half the size: a box from 2 to 6 on an axis has centre 4 and extent 2.
    return Bounds{FromBt((lo + hi) * 0.5f), FromBt((hi - lo) * 0.5f)};
}

Vector3 PhysicsWorld::ControllerCentre(const CharacterController& cc) const {
    return cc.transform().position() + cc.center;
}

bool PhysicsWorld::SweepController(CharacterController& cc, const Vector3& from, const Vector3& to,
                                   SweepHit& hit) {
    const ColliderRecord* r = cc._record;
    // A controller with no physics object reports a free path.
    if (!r || !r->object) return false;
    HB_ASSERT(r->isController, "A controller's record must hold its upright capsule.");
    // A move makes several sweeps, and the full sync is skipped when nothing is queued.
    if (!_impl->dirty.empty()) _impl->SyncAll();
    Vector3 d = to - from;
    float len = glm::length(d);
    if (len < 1e-7f) return false;
    Impl::SweepCallback cb;
    // Setting self switches the callback to the controller's rules, so its QueryFilter goes
    // unused.
    cb.self = r->object.get();
    cb.selfGroup = r->object->getBroadphaseHandle()->m_collisionFilterGroup;
    cb.selfMask = r->object->getBroadphaseHandle()->m_collisionFilterMask;
    cb.direction = ToBt(d / len);
    // Around the first sweep of a move, enough for the rest of it at walking pace: the step
    // up and back down and the stride across, each with the skin. A longer stride gathers
    // again.
    const float reach = std::max(len, std::max(cc.stepOffset, 0.0f) + std::max(cc.skinWidth, 0.0f));
    _impl->ControllerSweep(*r->object, reach, static_cast<unsigned>(cb.selfMask),
                           *static_cast<btConvexShape*>(r->shape.get()), r->castLo, r->castHi,
                           ToBt(from), ToBt(to), cb);
    if (!cb.hasHit()) return false;
    hit.collider = Impl::Resolve(cb.object, cb.child);
    if (!hit.collider) return false;
    // The fraction is of this sweep alone: 0.3 of a sweep of 0.5 is 0.15 units.
    hit.distance = cb.m_closestHitFraction * len;
    hit.normal = FromBt(cb.normal);
    hit.point = FromBt(cb.point);
    return true;
}

Vector3 PhysicsWorld::ControllerPenetration(CharacterController& cc, const Vector3& centre) {
    ColliderRecord* r = cc._record;
    if (!r || !r->object) return Vector3(0);
    _impl->SyncAll();
    btCollisionObject& o = *r->object;
    // The capsule is put at centre just for the contact test and then put back. Its boxes in the
    // broadphase and the query trees are left alone, so this trial placement does not disturb the
    // neighbourhood.
    const btTransform saved = o.getWorldTransform();
    o.setWorldTransform(btTransform(btMatrix3x3::getIdentity(), ToBt(centre)));
    PenetrationCallback cb;
    cb.self = &o;
    cb.selfGroup = o.getBroadphaseHandle()->m_collisionFilterGroup;
    cb.selfMask = o.getBroadphaseHandle()->m_collisionFilterMask;
    // The capsule's box, as its shape gives it for an upright capsule at centre.
    const btVector3 at = ToBt(centre);
    const float reach = std::max(cc.stepOffset, 0.0f) + std::max(cc.skinWidth, 0.0f);
    _impl->ControllerContacts(o, reach, cb.selfGroup, cb.selfMask, at + r->castLo, at + r->castHi,
                              cb);
    o.setWorldTransform(saved);
    btVector3 push(0, 0, 0);
    // Pushes from different objects add up: 0.02 up from a floor and 0.05 along x from a wall give
    // (0.05, 0.02, 0).
    for (auto& e : cb.deepest) push += e.push;
    return FromBt(push);
}

void PhysicsWorld::ExpectControllerSweeps(CharacterController& cc, const Vector3& centre, float up,
                                          float across, float down) {
    const ColliderRecord* r = cc._record;
    if (!r || !r->object) return;
    Impl::Neighbourhood& n = _impl->neighbourhood;
    const btVector3 at = ToBt(centre);
    // Call this before the sweeps of a move. ControllerSweep uses the box just for this
    // controller; sweeps that leave it still work, but scan all members.
    n.mover = r->object.get();
    // With the centre at y 5, a capsule box from -1 to 1, up 0.3 and down 0.5, the move's box runs
    // from 3.5 to 6.3 in y.
    n.moveLo = at + r->castLo - btVector3(across, down, across);
    n.moveHi = at + r->castHi + btVector3(across, up, across);
    // The old list was picked for another box; clearing the flag also makes the next sweep inside
    // this one count as a new move.
    n.moveListed = false;
}

void PhysicsWorld::PlaceController(CharacterController& cc, const Vector3& centre) {
    ColliderRecord* r = cc._record;
    if (!r || !r->object) return;
    const btVector3 at = ToBt(centre);
    r->object->setWorldTransform(btTransform(btMatrix3x3::getIdentity(), at));
    // The capsule's box, as its shape gives it for an upright capsule at centre.
    _impl->UpdateBoxes(*r->object, r->query, at + r->castLo, at + r->castHi);
}

}  // namespace engine
