#pragma once
// Exact sweeps of upright shapes for the physics world's queries. Internal to the physics
// room: Bullet's headers stay behind it.
//
// An upright capsule (a sphere is one with no length) swept against a box turned only about
// the vertical, another upright capsule or a sphere is a point moving against a rounded box:
// the target's core stretched by the capsule's segment, grown by both radii. These pairs are
// nearly every sweep a crowd of controllers makes, and the general convex cast spends a dozen
// distance iterations on each.
#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine {

// The point of the box +-half nearest p (p itself inside).
inline btVector3 ClosestOnBox(const btVector3& p, const btVector3& half) {
    return {std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
            std::clamp(p.z(), -half.z(), half.z())};
}

// One upright cast shape against one object, with every figure that depends on the pair
// alone worked out once: a controller sweeps the same neighbours several times a move.
struct UprightPair {
    // Left unset until described: a crowd's neighbourhoods make and drop thousands a frame.
    const btCollisionObject* object;
    btTransform transform;  // the object's, as it was described
    btVector3 core;         // the target less its radius
    btScalar targetRadius, castHalfLength;
    btVector3 half;      // the core stretched by the cast's segment
    btScalar radius;     // both radii
    btScalar wideReach;  // beyond this from the target's axis nothing is met
};

// Describes the pair of an upright cast shape and object. False when the pair is not one the
// exact sweep handles (the object's transform is read now: describe again once it moves).
bool DescribeUprightPair(const btConvexShape& castShape, const btCollisionObject& object,
                         UprightPair& out);

// Whether the cast of pair from p to p + d stays further than the pair's reach from the
// vertical line through its object, by more than any rounding in the exact test could make
// up: a crowd's neighbours are mostly near enough for their boxes to meet and too far for
// their shapes to. Every hit the exact test reports lies within that reach, so the pairs this
// turns away are exactly pairs it would have missed. Inline: most of a crowd's pairs end here.
inline bool PassesWide(const UprightPair& pair, const btVector3& p, const btVector3& d) {
    constexpr btScalar Slack = 0.01f;  // world units, far above float rounding at level sizes
    const btVector3& centre = pair.transform.getOrigin();
    const btScalar wx = centre.x() - p.x(), wz = centre.z() - p.z();
    const btScalar dd = d.x() * d.x() + d.z() * d.z();
    btScalar s = dd > 0 ? (wx * d.x() + wz * d.z()) / dd : 0;
    s = std::clamp<btScalar>(s, 0, 1);
    const btScalar ex = wx - s * d.x(), ez = wz - s * d.z();
    const btScalar limit = pair.wideReach + Slack;
    return ex * ex + ez * ez > limit * limit;
}

// Sweeps the cast of pair, upright with an identity turn, from -> to against its object,
// reporting to cb like the general convex cast does.
void SweepUprightPair(const UprightPair& pair, const btVector3& from, const btVector3& to,
                      btCollisionWorld::ConvexResultCallback& cb);
// The same for a pair that does not pass wide of the cast.
void SweepUprightPairNear(const UprightPair& pair, const btVector3& from, const btVector3& to,
                          btCollisionWorld::ConvexResultCallback& cb);

// Sweeps an upright cast shape (identity turn) from -> to against object, reporting to cb
// like the general convex cast does. False when the pair is not one this handles.
bool UprightSweep(const btConvexShape& castShape, const btTransform& from, const btTransform& to,
                  const btCollisionObject& object, btCollisionWorld::ConvexResultCallback& cb);

}  // namespace engine
