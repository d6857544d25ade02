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

// Sweeps an upright cast shape (identity turn) from -> to against object, reporting to cb
// like the general convex cast does. False when the pair is not one this handles.
bool UprightSweep(const btConvexShape& castShape, const btTransform& from, const btTransform& to,
                  const btCollisionObject& object, btCollisionWorld::ConvexResultCallback& cb);

}  // namespace engine
