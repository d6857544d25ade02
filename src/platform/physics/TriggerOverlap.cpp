#include "platform/physics/TriggerOverlap.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A shape as Bullet's distance routine sees it: a core grown by a radius.
struct Core {
    enum Kind { Point, Segment, Box } kind = Point;
    btVector3 a{0, 0, 0}, b{0, 0, 0};  // the point, or the segment's ends
    btTransform frame;                 // the box's
    btVector3 half{0, 0, 0};           // the box's core, its margin taken off
    btScalar radius = 0;
    btScalar size = 0;  // how far from the world's origin its figures reach
};

bool UnitScale(const btCollisionShape& s) {
    return s.getLocalScaling() == btVector3(1, 1, 1);
}

bool CoreOf(const btCollisionObject& o, Core& out) {
    const btCollisionShape& s = *o.getCollisionShape();
    if (!UnitScale(s)) return false;
    const btTransform& t = o.getWorldTransform();
    switch (s.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            out.kind = Core::Point;
            out.a = t.getOrigin();
            out.radius = static_cast<const btSphereShape&>(s).getRadius();
            out.size = out.a.length() + out.radius;
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(s);
            // Its whole radius is its margin; a capsule whose margin was changed is not that.
            if (c.getMargin() != c.getRadius()) return false;
            btVector3 axis(0, 0, 0);
            axis[c.getUpAxis()] = c.getHalfHeight();
            out.kind = Core::Segment;
            out.a = t(axis);
            out.b = t(-axis);
            out.radius = c.getRadius();
            out.size = std::max(out.a.length(), out.b.length()) + out.radius;
            return true;
        }
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(s);
            out.kind = Core::Box;
            out.frame = t;
            out.half = box.getHalfExtentsWithoutMargin();
            if (out.half.x() < 0 || out.half.y() < 0 || out.half.z() < 0) return false;
            out.radius = box.getMargin();
            out.size = t.getOrigin().length() + out.half.length() + out.radius;
            return true;
        }
        default:
            return false;
    }
}

btScalar PointPoint(const btVector3& p, const btVector3& q) {
    return (p - q).length();
}

btScalar PointSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
    const btVector3 ab = b - a;
    const btScalar l2 = ab.length2();
    btScalar t = l2 > 0 ? (p - a).dot(ab) / l2 : 0;
    t = std::clamp(t, btScalar(0), btScalar(1));
    return (p - (a + ab * t)).length();
}

// The nearest points of two segments (Ericson, Real-Time Collision Detection, 5.1.9).
btScalar SegmentSegment(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                        const btVector3& q2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    constexpr btScalar tiny = 1e-12f;
    btScalar s = 0, t = 0;
    if (a <= tiny && e <= tiny) return r.length();
    if (a <= tiny) {
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= tiny) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).length();
}

btScalar LocalPointBox(const btVector3& p, const btVector3& half) {
    const btVector3 q(std::clamp(p.x(), -half.x(), half.x()),
                      std::clamp(p.y(), -half.y(), half.y()),
                      std::clamp(p.z(), -half.z(), half.z()));
    return (p - q).length();
}

btScalar PointBox(const btVector3& p, const Core& box) {
    return LocalPointBox(box.frame.invXform(p), box.half);
}

// The distance from a point of the segment to the box is convex along it, so a golden-section
// search finds its least value; each step narrows the span by 0.618, and 40 of them leave
// far less than the margin of the answer.
btScalar SegmentBox(const btVector3& a, const btVector3& b, const Core& box) {
    const btVector3 la = box.frame.invXform(a), lb = box.frame.invXform(b);
    const btVector3 d = lb - la;
    auto at = [&](btScalar t) { return LocalPointBox(la + d * t, box.half); };
    constexpr btScalar g = 0.6180339887f;
    btScalar lo = 0, hi = 1;
    btScalar x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    btScalar f1 = at(x1), f2 = at(x2);
    for (int i = 0; i < 40 && f1 > 0 && f2 > 0; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = at(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = at(x2);
        }
    }
    return std::min({f1, f2, at(0), at(1)});
}

// The distance between two cores; false where this does not work it out.
bool CoreDistance(const Core& p, const Core& q, btScalar& out) {
    if (p.kind > q.kind) return CoreDistance(q, p, out);
    switch (p.kind) {
        case Core::Point:
            switch (q.kind) {
                case Core::Point:
                    out = PointPoint(p.a, q.a);
                    return true;
                case Core::Segment:
                    out = PointSegment(p.a, q.a, q.b);
                    return true;
                case Core::Box:
                    out = PointBox(p.a, q);
                    return true;
            }
            break;
        case Core::Segment:
            if (q.kind == Core::Segment) {
                out = SegmentSegment(p.a, p.b, q.a, q.b);
                return true;
            }
            out = SegmentBox(p.a, p.b, q);
            return true;
        case Core::Box:
            break;  // two boxes: the general test
    }
    return false;
}

// Whether the boxes are apart by more than gap on some axis.
bool BoxesApart(const btVector3& alo, const btVector3& ahi, const btVector3& blo,
                const btVector3& bhi, btScalar gap) {
    for (int i = 0; i < 3; ++i)
        if (alo[i] > bhi[i] + gap || blo[i] > ahi[i] + gap) return true;
    return false;
}

// Bullet tests a body's parts one by one, each only where its box meets the trigger's.
TriggerOverlap CompoundOverlap(const btCollisionObject& trigger, const btCollisionObject& other) {
    const auto& compound = static_cast<const btCompoundShape&>(*other.getCollisionShape());
    const int n = compound.getNumChildShapes();
    if (n == 0) return TriggerOverlap::Apart;
    btVector3 tlo, thi;
    trigger.getCollisionShape()->getAabb(trigger.getWorldTransform(), tlo, thi);
    const btScalar gap = 1e-3f + 1e-5f * std::max(tlo.length(), thi.length());
    for (int i = 0; i < n; ++i) {
        btVector3 lo, hi;
        compound.getChildShape(i)->getAabb(
            other.getWorldTransform() * compound.getChildTransform(i), lo, hi);
        if (!BoxesApart(tlo, thi, lo, hi, gap)) return TriggerOverlap::Unsure;
    }
    return TriggerOverlap::Apart;
}

}  // namespace

TriggerOverlap QuickTriggerOverlap(const btCollisionObject& trigger,
                                   const btCollisionObject& other) {
    if (other.getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE)
        return CompoundOverlap(trigger, other);
    Core p, q;
    if (!CoreOf(trigger, p) || !CoreOf(other, q)) return TriggerOverlap::Unsure;
    btScalar d = 0;
    if (!CoreDistance(p, q, d)) return TriggerOverlap::Unsure;
    // Well clear of the edge, where float rounding in either routine cannot tip the answer.
    const btScalar band = 1e-3f + 1e-5f * (p.size + q.size);
    const btScalar gap = d - (p.radius + q.radius);
    if (gap < -band) return TriggerOverlap::Touching;
    if (gap > band) return TriggerOverlap::Apart;
    return TriggerOverlap::Unsure;
}

}  // namespace engine
