#include "platform/physics/SweepGeometry.h"

#include <cmath>

namespace engine {

namespace {

struct UprightShape {
    btScalar radius = 0, halfLength = 0;  // the capsule's segment runs +-halfLength in y
};

bool IsUpright(const btMatrix3x3& basis) {
    return std::abs(basis[1][1] - 1) < 1e-6f;
}

bool AsUpright(const btCollisionShape& shape, UprightShape& out) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            out = {static_cast<const btSphereShape&>(shape).getRadius(), 0};
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto& c = static_cast<const btCapsuleShape&>(shape);
            if (c.getUpAxis() != 1) return false;
            out = {c.getRadius(), c.getHalfHeight()};
            return true;
        }
        default:
            return false;
    }
}

// The first t >= 0 at which p + t d is at distance radius from centre; false if none.
bool PointMeetsSphere(const btVector3& p, const btVector3& d, const btVector3& centre,
                      btScalar radius, btScalar& t) {
    const btVector3 m = p - centre;
    const btScalar a = d.length2(), b = m.dot(d), c = m.length2() - radius * radius;
    if (a <= 0 || b >= 0) return false;
    const btScalar disc = b * b - a * c;
    if (disc < 0) return false;
    t = std::max<btScalar>((-b - std::sqrt(disc)) / a, 0);
    return true;
}

// The same against a capsule whose segment runs from centre along axis k by +-half.
bool PointMeetsAxisCapsule(const btVector3& p, const btVector3& d, const btVector3& centre, int k,
                           btScalar half, btScalar radius, btScalar& t) {
    bool found = false;
    t = BT_LARGE_FLOAT;
    const int i = (k + 1) % 3, j = (k + 2) % 3;
    const btScalar mi = p[i] - centre[i], mj = p[j] - centre[j];
    const btScalar a = d[i] * d[i] + d[j] * d[j], b = mi * d[i] + mj * d[j];
    const btScalar c = mi * mi + mj * mj - radius * radius;
    if (a > 0 && b < 0) {
        const btScalar disc = b * b - a * c;
        if (disc >= 0) {
            const btScalar tc = std::max<btScalar>((-b - std::sqrt(disc)) / a, 0);
            if (std::abs(p[k] + tc * d[k] - centre[k]) <= half) {
                t = tc;
                found = true;
            }
        }
    }
    for (btScalar side : {-half, half}) {
        btVector3 end = centre;
        end[k] += side;
        btScalar ts;
        if (PointMeetsSphere(p, d, end, radius, ts) && ts < t) {
            t = ts;
            found = true;
        }
    }
    return found;
}

// The point p + t d, t in [0, 1], against the box +-half grown by radius. On a hit, t and the
// outward normal where it is met; a start inside counts as a hit at 0.
bool PointMeetsRoundedBox(const btVector3& p, const btVector3& d, const btVector3& half,
                          btScalar radius, btScalar& t, btVector3& normal) {
    const btVector3 k0 = ClosestOnBox(p, half);
    const btVector3 off = p - k0;
    if (off.length2() <= radius * radius) {
        t = 0;
        if (off.length2() > 1e-12f) {
            normal = off.normalized();
        } else {
            // Inside the core: out through the nearest face.
            int axis = 0;
            btScalar best = BT_LARGE_FLOAT;
            for (int k = 0; k < 3; ++k)
                if (btScalar depth = half[k] - std::abs(p[k]); depth < best) {
                    best = depth;
                    axis = k;
                }
            normal.setValue(0, 0, 0);
            normal[axis] = p[axis] >= 0 ? 1 : -1;
        }
        return true;
    }
    // The box grown by radius on every side holds the rounded one.
    btScalar enter = 0, leave = 1;
    for (int k = 0; k < 3; ++k) {
        const btScalar lo = -half[k] - radius, hi = half[k] + radius;
        if (d[k] == 0) {
            if (p[k] < lo || p[k] > hi) return false;
            continue;
        }
        btScalar a = (lo - p[k]) / d[k], b = (hi - p[k]) / d[k];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave) return false;
    }
    const btVector3 q = p + d * enter;
    int outside = 0, lastOutside = -1;
    for (int k = 0; k < 3; ++k)
        if (std::abs(q[k]) > half[k]) {
            ++outside;
            lastOutside = k;
        }
    if (outside <= 1) {
        // On a face, where the two shapes agree.
        t = enter;
        normal.setValue(0, 0, 0);
        const int axis = lastOutside >= 0 ? lastOutside : 0;
        normal[axis] = q[axis] >= 0 ? 1 : -1;
        return true;
    }
    // Near an edge or a corner: the edges there, each a capsule of the radius.
    t = BT_LARGE_FLOAT;
    bool found = false;
    for (int k = 0; k < 3; ++k) {
        if (outside == 2 && std::abs(q[k]) > half[k]) continue;  // the edge along the inside axis
        btVector3 centre(0, 0, 0);
        for (int m = 0; m < 3; ++m)
            if (m != k) centre[m] = q[m] >= 0 ? half[m] : -half[m];
        btScalar te;
        if (PointMeetsAxisCapsule(p, d, centre, k, half[k], radius, te) && te < t) {
            t = te;
            found = true;
        }
    }
    if (!found || t > 1) return false;
    const btVector3 at = p + d * t;
    const btVector3 n = at - ClosestOnBox(at, half);
    if (n.length2() <= 1e-12f) return false;
    normal = n.normalized();
    return true;
}

}  // namespace

bool DescribeUprightPair(const btConvexShape& castShape, const btCollisionObject& object,
                         UprightPair& out) {
    UprightShape cast;
    if (!AsUpright(castShape, cast)) return false;
    const btCollisionShape& shape = *object.getCollisionShape();
    const btTransform& t = object.getWorldTransform();
    if (!IsUpright(t.getBasis())) return false;
    btVector3 core;
    UprightShape target;
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        core = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
    } else if (AsUpright(shape, target)) {
        core.setValue(0, target.halfLength, 0);
    } else {
        return false;
    }
    out.object = &object;
    out.transform = t;
    out.core = core;
    out.targetRadius = target.radius;
    out.castHalfLength = cast.halfLength;
    out.half = core + btVector3(0, cast.halfLength, 0);
    out.radius = cast.radius + target.radius;
    // Upright allows a tilt of up to 1.5e-3 radians, which moves the target's top and bottom
    // sideways by that much of their height.
    const btScalar lean = (out.half.y() + out.radius) * 1.5e-3f;
    out.wideReach = out.radius + std::sqrt(core.x() * core.x() + core.z() * core.z()) + lean;
    return true;
}

void SweepUprightPair(const UprightPair& pair, const btVector3& from, const btVector3& to,
                      btCollisionWorld::ConvexResultCallback& cb) {
    if (PassesWide(pair, from, to - from)) return;
    SweepUprightPairNear(pair, from, to, cb);
}

void SweepUprightPairNear(const UprightPair& pair, const btVector3& from, const btVector3& to,
                          btCollisionWorld::ConvexResultCallback& cb) {
    const btTransform& t = pair.transform;
    const btMatrix3x3 toLocal = t.getBasis().transpose();
    const btVector3 p = t.invXform(from);
    const btVector3 d = toLocal * (to - from);
    btScalar fraction;
    btVector3 localNormal;
    if (!PointMeetsRoundedBox(p, d, pair.half, pair.radius, fraction, localNormal)) return;
    if (!(fraction < cb.m_closestHitFraction)) return;
    // The touching point: on the target's core nearest the cast segment, out by its radius.
    const btVector3& core = pair.core;
    const btScalar castHalf = pair.castHalfLength;
    const btVector3 at = p + d * fraction;
    const btScalar lo = std::max(at.y() - castHalf, -core.y());
    const btScalar hi = std::min(at.y() + castHalf, core.y());
    btVector3 segment = at;
    segment.setY(lo <= hi ? (lo + hi) / 2
                          : std::clamp(at.y() < 0 ? -core.y() : core.y(), at.y() - castHalf,
                                       at.y() + castHalf));
    const btVector3 point = t * (ClosestOnBox(segment, core) + localNormal * pair.targetRadius);
    btCollisionWorld::LocalConvexResult r(pair.object, nullptr, t.getBasis() * localNormal, point,
                                          fraction);
    cb.addSingleResult(r, true);
}

bool UprightSweep(const btConvexShape& castShape, const btTransform& from, const btTransform& to,
                  const btCollisionObject& object, btCollisionWorld::ConvexResultCallback& cb) {
    if (!IsUpright(from.getBasis()) || !IsUpright(to.getBasis())) return false;
    UprightPair pair;
    if (!DescribeUprightPair(castShape, object, pair)) return false;
    SweepUprightPair(pair, from.getOrigin(), to.getOrigin(), cb);
    return true;
}

}  // namespace engine
