#include "platform/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsMessages.h"
#include "platform/time/Time.h"

namespace engine {

namespace {

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

// Longer rays lose precision in the hit fraction; nothing in a level is this far away.
constexpr float MaxCastLength = 10000;

// Bullet's damping multiplies the velocity by (1 - d)^dt per step; drag here means the
// velocity is divided by (1 + drag * dt) per fixed step.
float DampingFor(float drag) {
    if (drag <= 0) return 0;
    const float dt = Time::fixedDeltaTime();
    float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

enum RecordKind { ColliderRecordKind = 1, BodyRecordKind = 2 };

}  // namespace

struct ObjectLink;

// An object's place in the query trees. Leaves are kept a little larger than the object so
// that small moves leave the tree alone; the exact box is kept beside it.
struct QueryProxy {
    btCollisionObject* object = nullptr;
    btDbvtNode* leaf = nullptr;
    int layer = -1;
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};
};

// The physics side of one enabled collider.
struct ColliderRecord {
    Collider* collider = nullptr;
    ObjectLink* link = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btCollisionObject> object;  // none when part of a body's compound
    int childIndex = -1;
    ColliderShape builtShape;
    Vector3 builtScale{1, 1, 1};
    Vector3 builtCenter{0, 0, 0};
    bool builtTrigger = false;
    bool isController = false;
    QueryProxy query;  // standalone objects only
};

// The physics side of one enabled rigid body.
struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    ObjectLink* link = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRecord*> children;  // by compound child index
    bool kinematic = false;
    float mass = 1, drag = 0, angularDrag = 0;
    bool useGravity = true;
    bool skipNextSync = false;  // the transform was just written from the body
    bool hasMovePosition = false, hasMoveRotation = false;
    Vector3 movePosition{0, 0, 0};
    Quaternion moveRotation{1, 0, 0, 0};
    QueryProxy query;
};

// Everything physical on one scene object; it watches the object's transform.
struct ObjectLink final : TransformWatcher {
    PhysicsWorld::Impl* world = nullptr;
    GameObject* object = nullptr;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::unique_ptr<BodyRecord> body;
    bool queued = false;
    void OnTransformChanged() override;
};

namespace {

// Broadphase pairs only where the simulation needs contacts: at least one dynamic body.
// Controllers, triggers and queries find their contacts on their own.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
        auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
        return !oa->isStaticOrKinematicObject() || !ob->isStaticOrKinematicObject();
    }
};

// --- exact sweeps of upright shapes ------------------------------------------------------
// An upright capsule (a sphere is one with no length) swept against a box turned only about
// the vertical, another upright capsule or a sphere is a point moving against a rounded box:
// the target's core stretched by the capsule's segment, grown by both radii. These pairs are
// nearly every sweep a crowd of controllers makes, and the general convex cast spends a dozen
// distance iterations on each.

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

btVector3 ClosestOnBox(const btVector3& p, const btVector3& half) {
    return {std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
            std::clamp(p.z(), -half.z(), half.z())};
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

// Sweeps an upright cast shape (identity turn) from -> to against object, reporting to cb
// like the general convex cast does. False when the pair is not one this handles.
bool UprightSweep(const btConvexShape& castShape, const btTransform& from, const btTransform& to,
                  const btCollisionObject& object, btCollisionWorld::ConvexResultCallback& cb) {
    UprightShape cast;
    if (!AsUpright(castShape, cast) || !IsUpright(from.getBasis()) || !IsUpright(to.getBasis()))
        return false;
    const btCollisionShape& shape = *object.getCollisionShape();
    const btTransform& t = object.getWorldTransform();
    if (!IsUpright(t.getBasis())) return false;
    btVector3 core;  // the target less its radius
    UprightShape target;
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        core = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
    } else if (AsUpright(shape, target)) {
        core.setValue(0, target.halfLength, 0);
    } else {
        return false;
    }
    const btVector3 half = core + btVector3(0, cast.halfLength, 0);
    const btScalar radius = cast.radius + target.radius;
    const btMatrix3x3 toLocal = t.getBasis().transpose();
    const btVector3 p = t.invXform(from.getOrigin());
    const btVector3 d = toLocal * (to.getOrigin() - from.getOrigin());
    btScalar fraction;
    btVector3 localNormal;
    if (!PointMeetsRoundedBox(p, d, half, radius, fraction, localNormal)) return true;
    if (!(fraction < cb.m_closestHitFraction)) return true;
    // The touching point: on the target's core nearest the cast segment, out by its radius.
    const btVector3 at = p + d * fraction;
    const btScalar lo = std::max(at.y() - cast.halfLength, -core.y());
    const btScalar hi = std::min(at.y() + cast.halfLength, core.y());
    btVector3 segment = at;
    segment.setY(lo <= hi ? (lo + hi) / 2
                          : std::clamp(at.y() < 0 ? -core.y() : core.y(), at.y() - cast.halfLength,
                                       at.y() + cast.halfLength));
    const btVector3 point = t * (ClosestOnBox(segment, core) + localNormal * target.radius);
    btCollisionWorld::LocalConvexResult r(&object, nullptr, t.getBasis() * localNormal, point,
                                          fraction);
    cb.addSingleResult(r, true);
    return true;
}

// How much larger than its object a query leaf is made when it has to move.
constexpr btScalar QueryLeafMargin = 0.1f;

bool BoxesMeet(const btVector3& alo, const btVector3& ahi, const btVector3& blo,
               const btVector3& bhi) {
    return alo.x() <= bhi.x() && blo.x() <= ahi.x() && alo.y() <= bhi.y() && blo.y() <= ahi.y() &&
           alo.z() <= bhi.z() && blo.z() <= ahi.z();
}

bool BoxHolds(const btVector3& outerLo, const btVector3& outerHi, const btVector3& lo,
              const btVector3& hi) {
    return outerLo.x() <= lo.x() && outerLo.y() <= lo.y() && outerLo.z() <= lo.z() &&
           hi.x() <= outerHi.x() && hi.y() <= outerHi.y() && hi.z() <= outerHi.z();
}

// Which boxes a shape of extents [elo, ehi] moving from -> to may meet before a fraction of
// the way. The box around the whole segment turns most boxes away; the exact segment test
// only pays where the segment is long against the moving shape (a ray, a long cast).
class SegmentTest {
public:
    SegmentTest(const btVector3& from, const btVector3& to, const btVector3& elo,
                const btVector3& ehi)
        : _from(from), _delta(to - from), _elo(elo), _ehi(ehi) {
        for (int k = 0; k < 3; ++k) _inverse[k] = _delta[k] == 0 ? 0 : 1 / _delta[k];
        _sweptLo = from;
        _sweptHi = from;
        _sweptLo.setMin(to);
        _sweptHi.setMax(to);
        _sweptLo += elo;
        _sweptHi += ehi;
        _exact = _delta.length2() > (ehi - elo).length2();
    }

    bool exact() const { return _exact; }
    const btVector3& sweptLo() const { return _sweptLo; }
    const btVector3& sweptHi() const { return _sweptHi; }

    bool Meets(const btVector3& lo, const btVector3& hi, btScalar limit) const {
        return BoxesMeet(lo, hi, _sweptLo, _sweptHi) &&
               (!_exact || SegmentMeetsBox(lo - _ehi, hi - _elo, limit));
    }

private:
    // Whether the segment from + t delta, t in [0, limit], meets the box [lo, hi].
    bool SegmentMeetsBox(const btVector3& lo, const btVector3& hi, btScalar limit) const {
        btScalar t0 = 0, t1 = limit;
        for (int k = 0; k < 3; ++k) {
            if (_delta[k] == 0) {
                if (_from[k] < lo[k] || _from[k] > hi[k]) return false;
                continue;
            }
            btScalar a = (lo[k] - _from[k]) * _inverse[k], b = (hi[k] - _from[k]) * _inverse[k];
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1) return false;
        }
        return true;
    }

    btVector3 _from, _delta, _inverse{0, 0, 0}, _elo, _ehi, _sweptLo, _sweptHi;
    bool _exact = false;
};

// Queries walk trees of their own, one per layer, apart from the simulation's broadphase: a
// query limited to some layers never looks at the objects on the others (a ray against the
// level's walls does not wade through a crowd), and the simulation's pair search is untouched.
class QueryTrees {
public:
    void Insert(QueryProxy& q, btCollisionObject* object, int layer) {
        q.object = object;
        q.layer = layer;
        Measure(q);
        btDbvtVolume v = btDbvtVolume::FromMM(q.lo, q.hi);
        q.leaf = _trees[layer].insert(v, &q);
        _occupied |= 1u << layer;
        ++_generation;
    }
    void Remove(QueryProxy& q) {
        if (!q.leaf) return;
        btDbvt& tree = _trees[q.layer];
        tree.remove(q.leaf);
        if (!tree.m_root) _occupied &= ~(1u << q.layer);
        q.leaf = nullptr;
        q.object = nullptr;
        ++_generation;
    }
    // The object moved or turned.
    void Update(QueryProxy& q) {
        if (!q.leaf) return;
        Measure(q);
        btDbvtVolume v = btDbvtVolume::FromMM(q.lo, q.hi);
        _trees[q.layer].update(q.leaf, v, QueryLeafMargin);
        ++_generation;
    }

    // Leaves moved one at a time make a poorer tree over time; a few passes a step mend it.
    void Optimize() {
        for (unsigned layers = _occupied, layer = 0; layers; ++layer, layers >>= 1)
            if (layers & 1u) _trees[layer].optimizeIncremental(1 + _trees[layer].m_leaves / 64);
        ++_generation;
    }

    // Changes whenever a leaf comes, goes or moves, or a tree is reshaped: whatever was
    // gathered from a walk is stale once it differs.
    std::uint64_t generation() const { return _generation; }

    // Calls visit(proxy), in walk order, for the objects on the masked layers whose boxes pass
    // the test before the fraction limit(), which may shrink while the walk goes on. visit
    // returns false to stop.
    template <class Visit, class Limit>
    void Segment(unsigned layerMask, const SegmentTest& test, Limit limit, Visit visit) {
        Walk(
            layerMask,
            [&](const btDbvtNode* n) {
                return test.Meets(n->volume.Mins(), n->volume.Maxs(), limit());
            },
            [&](QueryProxy& q) { return !test.Meets(q.lo, q.hi, limit()) || visit(q); });
    }

    // Calls visit(proxy), in walk order, for the objects on the masked layers whose boxes meet
    // [lo, hi].
    template <class Visit>
    void Box(unsigned layerMask, const btVector3& lo, const btVector3& hi, Visit visit) {
        Walk(
            layerMask,
            [&](const btDbvtNode* n) {
                return BoxesMeet(n->volume.Mins(), n->volume.Maxs(), lo, hi);
            },
            [&](QueryProxy& q) {
                if (BoxesMeet(q.lo, q.hi, lo, hi)) visit(q);
                return true;
            });
    }

private:
    static void Measure(QueryProxy& q) {
        q.object->getCollisionShape()->getAabb(q.object->getWorldTransform(), q.lo, q.hi);
    }

    template <class Enter, class Leaf>
    void Walk(unsigned layerMask, Enter enter, Leaf leaf) {
        unsigned layers = layerMask & _occupied;
        // A query may run while another one is being answered; each walk has its own stack.
        std::vector<const btDbvtNode*> stack;
        std::swap(stack, _spareStack);
        for (int layer = 0; layers; ++layer, layers >>= 1) {
            if (!(layers & 1u)) continue;
            const btDbvt& tree = _trees[layer];
            // Children are pushed in pairs after their parent is popped, so the stack never
            // holds more than the tree is deep, plus one; no tree is deeper than its leaves.
            const std::size_t need = static_cast<std::size_t>(tree.m_leaves) + 2;
            if (stack.size() < need) stack.resize(need);
            const btDbvtNode** base = stack.data();
            const btDbvtNode** top = base;
            *top++ = tree.m_root;
            while (top != base) {
                const btDbvtNode* n = *--top;
                if (!enter(n)) continue;
                if (n->isinternal()) {
                    *top++ = n->childs[1];
                    *top++ = n->childs[0];
                } else if (!leaf(*static_cast<QueryProxy*>(n->data))) {
                    layers = 0;
                    break;
                }
            }
        }
        std::swap(stack, _spareStack);
    }

    btDbvt _trees[32];
    unsigned _occupied = 0;
    std::uint64_t _generation = 0;
    std::vector<const btDbvtNode*> _spareStack;
};

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner)
        : self(owner), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        world.getPairCache()->setOverlapFilterCallback(&pairFilter);
        // Only moving things need their boxes refreshed each step; the rest is done on sync.
        world.setForceUpdateAllAabbs(false);
        queryObject.setCollisionShape(&querySphere);
    }

    PhysicsWorld& self;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter pairFilter;
    btSphereShape querySphere{1};
    btCollisionObject queryObject;
    QueryTrees queryTrees;

    std::unordered_map<GameObject*, std::unique_ptr<ObjectLink>> links;
    std::vector<ObjectLink*> linkOrder;  // registration order, for repeatable walks
    std::vector<ObjectLink*> dirty;
    ObjectLink* writingBack = nullptr;
    bool tearingDown = false;

    // Current trigger overlaps as (trigger, other), sorted by creation order.
    std::vector<std::pair<Collider*, Collider*>> pairs;
    std::vector<std::pair<Collider*, Collider*>> scratchPairs;
    std::vector<Collider*> scratchColliders;

    World* steppedBy = nullptr;
    Event<float>::Id stepSubscription = 0;

    // --- records ---------------------------------------------------------------------

    static Collider* Resolve(const btCollisionObject* object, int childIndex) {
        if (!object) return nullptr;
        if (object->getUserIndex() == ColliderRecordKind)
            return static_cast<ColliderRecord*>(object->getUserPointer())->collider;
        if (object->getUserIndex() == BodyRecordKind) {
            auto* b = static_cast<BodyRecord*>(object->getUserPointer());
            if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
                return b->children[childIndex]->collider;
            if (b->children.size() == 1) return b->children[0]->collider;
        }
        return nullptr;
    }

    static int GroupOf(const GameObject& go) { return LayerMask::Bit(go.layer()); }
    static int MaskOf(const GameObject& go) { return LayerTable::Get().CollisionMask(go.layer()); }

    static Vector3 ScaleFor(const ColliderRecord& r, const Transform& t) {
        return r.isController ? Vector3(1) : glm::abs(t.lossyScale());
    }

    void BuildShape(ColliderRecord& r, const Vector3& scale) {
        const ColliderShape s = r.collider->Shape();
        r.builtShape = s;
        r.builtScale = scale;
        r.builtCenter = r.collider->center;
        r.builtTrigger = r.collider->isTrigger && !r.isController;
        switch (s.kind) {
            case ColliderShape::Kind::Box:
                r.shape = std::make_unique<btBoxShape>(
                    ToBt(glm::max(s.dimensions * scale * 0.5f, Vector3(1e-3f))));
                break;
            case ColliderShape::Kind::Sphere: {
                float k = std::max({scale.x, scale.y, scale.z});
                r.shape = std::make_unique<btSphereShape>(std::max(s.dimensions.x * k, 1e-3f));
                break;
            }
            case ColliderShape::Kind::Capsule: {
                float radius = std::max(s.dimensions.x * std::max(scale.x, scale.z), 1e-3f);
                float height = s.dimensions.y * scale.y;
                r.shape =
                    std::make_unique<btCapsuleShape>(radius, std::max(height - 2 * radius, 0.0f));
                break;
            }
            case ColliderShape::Kind::Mesh: {
                auto& mc = static_cast<MeshCollider&>(*r.collider);
                r.meshVertices.clear();
                for (const Vector3& v : mc.vertices) {
                    r.meshVertices.push_back(v.x * scale.x);
                    r.meshVertices.push_back(v.y * scale.y);
                    r.meshVertices.push_back(v.z * scale.z);
                }
                r.meshIndices.clear();
                const int n = static_cast<int>(mc.vertices.size());
                for (std::size_t i = 0; i + 2 < mc.indices.size(); i += 3) {
                    int a = mc.indices[i], b = mc.indices[i + 1], c = mc.indices[i + 2];
                    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
                    r.meshIndices.insert(r.meshIndices.end(), {a, b, c});
                }
                if (r.meshIndices.empty()) {
                    // Bullet refuses an empty mesh; an empty collider simply has no surface.
                    r.shape = std::make_unique<btEmptyShape>();
                    break;
                }
                r.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(r.meshIndices.size() / 3), r.meshIndices.data(),
                    3 * static_cast<int>(sizeof(int)), static_cast<int>(r.meshVertices.size() / 3),
                    r.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
                r.shape = std::make_unique<btBvhTriangleMeshShape>(r.meshArray.get(), true);
                break;
            }
        }
        r.shape->setUserPointer(&r);
    }

    btTransform StandaloneTransform(const ColliderRecord& r, const Transform& t) const {
        // A controller's capsule stays upright whichever way its object faces, and its centre
        // offset does not turn with it.
        if (r.isController)
            return btTransform(btMatrix3x3::getIdentity(), ToBt(t.position() + r.collider->center));
        Quaternion rot = t.rotation();
        Vector3 offset = rot * (r.collider->center * r.builtScale);
        return btTransform(ToBt(rot), ToBt(t.position() + offset));
    }

    static btTransform BodyTransform(const Transform& t) {
        return btTransform(ToBt(t.rotation()), ToBt(t.position()));
    }

    bool ShapesChanged(const ObjectLink& l, const Transform& t) const {
        for (auto& r : l.colliders) {
            if (r->collider->Shape() != r->builtShape) return true;
            if (!ApproximatelyEqual(ScaleFor(*r, t), r->builtScale)) return true;
            if ((r->collider->isTrigger && !r->isController) != r->builtTrigger) return true;
            // A body's children carry their centre in the compound.
            if (r->childIndex >= 0 && !ApproximatelyEqual(r->collider->center, r->builtCenter))
                return true;
        }
        return false;
    }

    static bool Wanted(const Component* c) { return c->isActiveAndEnabled(); }

    void RemoveFromBullet(ObjectLink& l) {
        for (auto& r : l.colliders)
            if (r->object) {
                queryTrees.Remove(r->query);
                world.removeCollisionObject(r->object.get());
            }
        if (l.body) {
            queryTrees.Remove(l.body->query);
            Rigidbody* rb = l.body->rigidbody;
            self.OnBodyRemoving.Raise(rb);
            rb->_velocity = FromBt(l.body->body->getLinearVelocity());
            rb->_angularVelocity = FromBt(l.body->body->getAngularVelocity());
            world.removeRigidBody(l.body->body.get());
            rb->_record = nullptr;
        }
        for (auto& r : l.colliders) r->collider->_record = nullptr;
    }

    void Rebuild(GameObject& go) {
        auto it = links.find(&go);
        ObjectLink* l = it == links.end() ? nullptr : it->second.get();

        std::vector<Collider*> before;
        if (l) {
            for (auto& r : l->colliders) before.push_back(r->collider);
            RemoveFromBullet(*l);
            l->colliders.clear();
            l->body.reset();
        }

        Rigidbody* rb = nullptr;
        std::vector<Collider*> wanted;
        if (!tearingDown) {
            for (auto& c : go.components()) {
                if (!Wanted(c.get())) continue;
                if (auto* col = dynamic_cast<Collider*>(c.get()))
                    wanted.push_back(col);
                else if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && !rb)
                    rb = body;
            }
        }

        if (wanted.empty() && !rb) {
            if (l) {
                go.transform().SetWatcher(nullptr);
                std::erase(linkOrder, l);
                std::erase(dirty, l);
                links.erase(it);
            }
        } else {
            if (!l) {
                auto owned = std::make_unique<ObjectLink>();
                l = owned.get();
                l->world = this;
                l->object = &go;
                links.emplace(&go, std::move(owned));
                linkOrder.push_back(l);
            }
            Build(*l, rb, wanted);
        }

        // Colliders that left take their trigger overlaps with them.
        for (Collider* c : before)
            if (std::find(wanted.begin(), wanted.end(), c) == wanted.end()) DropPairs(c);
    }

    void Build(ObjectLink& l, Rigidbody* rb, const std::vector<Collider*>& wanted) {
        GameObject& go = *l.object;
        Transform& t = go.transform();
        const int group = GroupOf(go), mask = MaskOf(go);
        if (rb) {
            l.body = std::make_unique<BodyRecord>();
            l.body->rigidbody = rb;
            l.body->link = &l;
            l.body->compound = std::make_unique<btCompoundShape>();
        }
        for (Collider* c : wanted) {
            auto r = std::make_unique<ColliderRecord>();
            r->collider = c;
            r->link = &l;
            r->isController = dynamic_cast<CharacterController*>(c) != nullptr;
            BuildShape(*r, ScaleFor(*r, t));
            c->_record = r.get();
            const bool joinsBody = rb && !r->builtTrigger && !r->isController &&
                                   r->builtShape.kind != ColliderShape::Kind::Mesh;
            if (joinsBody) {
                r->childIndex = static_cast<int>(l.body->children.size());
                btTransform local(btQuaternion::getIdentity(), ToBt(c->center * r->builtScale));
                l.body->compound->addChildShape(local, r->shape.get());
                l.body->children.push_back(r.get());
            } else {
                r->object = std::make_unique<btCollisionObject>();
                btCollisionObject& o = *r->object;
                o.setCollisionShape(r->shape.get());
                o.setUserPointer(r.get());
                o.setUserIndex(ColliderRecordKind);
                int flags = btCollisionObject::CF_STATIC_OBJECT;
                if (r->isController) flags = btCollisionObject::CF_KINEMATIC_OBJECT;
                if (r->builtTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
                o.setCollisionFlags(flags);
                o.setWorldTransform(StandaloneTransform(*r, t));
                world.addCollisionObject(&o, group, mask);
                queryTrees.Insert(r->query, &o, go.layer());
                // Never simulated: their boxes are refreshed when they move.
                o.forceActivationState(ISLAND_SLEEPING);
            }
            l.colliders.push_back(std::move(r));
        }
        if (rb) BuildBody(*l.body, group, mask);
        t.SetWatcher(&l);
        t.localToWorldMatrix();  // clean, so that the next change is heard
        // Code sets shape fields right after AddComponent; the next sync looks again.
        if (!l.queued) {
            l.queued = true;
            dirty.push_back(&l);
        }
    }

    void BuildBody(BodyRecord& b, int group, int mask) {
        Rigidbody& rb = *b.rigidbody;
        Transform& t = rb.transform();
        b.kinematic = rb._isKinematic;
        b.mass = rb.mass;
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        b.useGravity = rb.useGravity;
        const float mass = b.kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (mass > 0 && b.compound->getNumChildShapes() > 0)
            b.compound->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.compound.get(), inertia);
        info.m_startWorldTransform = BodyTransform(t);
        info.m_linearDamping = DampingFor(rb.drag);
        info.m_angularDamping = DampingFor(rb.angularDrag);
        b.body = std::make_unique<btRigidBody>(info);
        btRigidBody& body = *b.body;
        body.setUserPointer(&b);
        body.setUserIndex(BodyRecordKind);
        if (b.kinematic) {
            body.setCollisionFlags(body.getCollisionFlags() |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setActivationState(DISABLE_DEACTIVATION);
        }
        if (!rb.useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        world.addRigidBody(&body, group, mask);
        queryTrees.Insert(b.query, &body, rb.gameObject().layer());
        if (!rb.useGravity) body.setGravity(btVector3(0, 0, 0));
        if (!b.kinematic) {
            body.setLinearVelocity(ToBt(rb._velocity));
            body.setAngularVelocity(ToBt(rb._angularVelocity));
        }
        rb._record = &b;
        self.OnBodyBuilt.Raise(&rb);
    }

    // Settings a designer or gameplay may change between steps.
    void ApplySettings(BodyRecord& b) {
        Rigidbody& rb = *b.rigidbody;
        btRigidBody& body = *b.body;
        if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
            b.drag = rb.drag;
            b.angularDrag = rb.angularDrag;
            body.setDamping(DampingFor(rb.drag), DampingFor(rb.angularDrag));
        }
        if (rb.mass != b.mass && !b.kinematic) {
            b.mass = rb.mass;
            const float mass = std::max(rb.mass, 1e-4f);
            btVector3 inertia(0, 0, 0);
            if (b.compound->getNumChildShapes() > 0)
                b.compound->calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
            body.updateInertiaTensor();
        }
        if (rb.useGravity != b.useGravity) {
            b.useGravity = rb.useGravity;
            if (rb.useGravity) {
                body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
                body.setGravity(world.getGravity());
            } else {
                body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
                body.setGravity(btVector3(0, 0, 0));
            }
            body.activate(true);
        }
    }

    // --- transforms ------------------------------------------------------------------

    void Sync(ObjectLink& l) {
        l.queued = false;
        Transform& t = l.object->transform();
        if (ShapesChanged(l, t)) {
            Rebuild(*l.object);
            return;
        }
        for (auto& r : l.colliders) {
            if (!r->object) continue;
            // A controller placed by its move is already where its transform now says.
            const btTransform placed = StandaloneTransform(*r, t);
            if (placed == r->object->getWorldTransform()) continue;
            r->object->setWorldTransform(placed);
            world.updateSingleAabb(r->object.get());
            queryTrees.Update(r->query);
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
        t.localToWorldMatrix();
    }

    void SyncAll() {
        // Popped one at a time: a sync may rebuild, and a rebuild's messages may drop links.
        while (!dirty.empty()) {
            ObjectLink* l = dirty.back();
            dirty.pop_back();
            if (l->queued) Sync(*l);
        }
    }

    // --- stepping --------------------------------------------------------------------

    void Step(float dt) {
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

    void WriteBack() {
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
            t.localToWorldMatrix();
            writingBack = nullptr;
        }
    }

    // --- triggers --------------------------------------------------------------------

    struct TriggerCallback : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* trigger = nullptr;
        Collider* triggerCollider = nullptr;
        std::vector<std::pair<Collider*, Collider*>>* out = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
            const btBroadphaseProxy* mine = trigger->getBroadphaseHandle();
            return (mine->m_collisionFilterGroup & proxy->m_collisionFilterMask) &&
                   (proxy->m_collisionFilterGroup & mine->m_collisionFilterMask);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                 int index0, const btCollisionObjectWrapper* w1, int,
                                 int index1) override {
            if (cp.getDistance() > 0) return 0;
            const bool firstIsTrigger = w0->getCollisionObject() == trigger;
            const btCollisionObjectWrapper* w = firstIsTrigger ? w1 : w0;
            Collider* other = ResolveContact(w, firstIsTrigger ? index1 : index0);
            if (!other) return 0;
            // Messages need something that moves on one side.
            if (!triggerCollider->attachedRigidbody() && !other->attachedRigidbody() &&
                !dynamic_cast<CharacterController*>(other))
                return 0;
            out->emplace_back(triggerCollider, other);
            return 0;
        }
    };

    static Collider* ResolveContact(const btCollisionObjectWrapper* w, int index) {
        if (auto* r = static_cast<ColliderRecord*>(w->getCollisionShape()->getUserPointer()))
            return r->collider;
        return Resolve(w->getCollisionObject(), index);
    }

    static bool PairLess(const std::pair<Collider*, Collider*>& a,
                         const std::pair<Collider*, Collider*>& b) {
        if (a.first != b.first) return a.first->creationOrder() < b.first->creationOrder();
        return a.second->creationOrder() < b.second->creationOrder();
    }

    void UpdateTriggers() {
        SyncAll();
        auto& now = scratchPairs;
        now.clear();
        for (ObjectLink* l : linkOrder)
            for (auto& r : l->colliders) {
                if (!r->object || !r->builtTrigger) continue;
                TriggerCallback cb;
                cb.trigger = r->object.get();
                cb.triggerCollider = r->collider;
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

    bool Has(Collider* trigger, Collider* other) const {
        auto p = std::make_pair(trigger, other);
        return std::binary_search(pairs.begin(), pairs.end(), p, PairLess);
    }

    void DropPairs(Collider* c) {
        std::vector<std::pair<Collider*, Collider*>> gone;
        for (auto& p : pairs)
            if (p.first == c || p.second == c) gone.push_back(p);
        if (gone.empty()) return;
        std::erase_if(pairs, [c](auto& p) { return p.first == c || p.second == c; });
        if (tearingDown) return;
        for (auto& [trigger, other] : gone) Deliver(trigger, other, false);
    }

    static void Deliver(Collider* trigger, Collider* other, bool enter) {
        GameObject& a = trigger->gameObject();
        GameObject& b = other->gameObject();
        PhysicsMessages::Trigger(a, *other, enter);
        PhysicsMessages::Trigger(b, *trigger, enter);
    }

    // --- queries ---------------------------------------------------------------------

    struct QueryFilter {
        int layerMask = AllLayers;
        bool hitTriggers = false;
        bool Accepts(const btBroadphaseProxy* proxy) const {
            if (!(proxy->m_collisionFilterGroup & layerMask)) return false;
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return hitTriggers ||
                   !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
    };

    struct RayCallback : btCollisionWorld::RayResultCallback {
        QueryFilter filter;
        bool all = false;
        bool any = false;  // only whether something is hit matters
        btVector3 from, to;
        std::vector<RaycastHit>* hits = nullptr;
        RaycastHit closest;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.Accepts(proxy);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                                 bool normalInWorldSpace) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = Resolve(r.m_collisionObject, child);
            if (!c) return m_closestHitFraction;
            RaycastHit h;
            h.collider = c;
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_collisionObject->getWorldTransform().getBasis() *
                                                   r.m_hitNormalLocal;
            h.normal = FromBt(n.fuzzyZero() ? n : n.normalized());
            btVector3 p = from.lerp(to, r.m_hitFraction);
            h.point = FromBt(p);
            h.distance = r.m_hitFraction * (to - from).length();
            m_collisionObject = r.m_collisionObject;
            if (all) {
                hits->push_back(h);
                return m_closestHitFraction;
            }
            m_closestHitFraction = r.m_hitFraction;
            closest = h;
            return r.m_hitFraction;
        }
    };

    struct SweepCallback : btCollisionWorld::ConvexResultCallback {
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
            return (selfGroup & proxy->m_collisionFilterMask) &&
                   (proxy->m_collisionFilterGroup & selfMask);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                 bool normalInWorldSpace) override {
            btVector3 n =
                normalInWorldSpace
                    ? r.m_hitNormalLocal
                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (n.fuzzyZero()) return m_closestHitFraction;
            n.normalize();
            // Touching a surface while moving away from it does not block.
            if (n.dot(direction) >= 0) return m_closestHitFraction;
            // Overlapping at the start: the cast begins inside, and does not see it.
            if (r.m_hitFraction <= 0 && !self) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            normal = n;
            point = r.m_hitPointLocal;
            object = r.m_hitCollisionObject;
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return r.m_hitFraction;
        }
    };

    struct OverlapCallback : btCollisionWorld::ContactResultCallback {
        QueryFilter filter;
        const btCollisionObject* query = nullptr;
        std::vector<Collider*>* out = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.Accepts(proxy);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                 int index0, const btCollisionObjectWrapper* w1, int,
                                 int index1) override {
            if (cp.getDistance() > 0) return 0;
            const bool first = w0->getCollisionObject() == query;
            if (Collider* c = ResolveContact(first ? w1 : w0, first ? index1 : index0))
                out->push_back(c);
            return 0;
        }
    };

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
            if (d >= 0) return 0;
            const bool selfFirst = w0->getCollisionObject() == self;
            const btCollisionObject* other =
                selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
            // The normal on B points from B towards A.
            btVector3 push = (selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * -d;
            for (auto& e : deepest)
                if (e.object == other) {
                    if (-d > e.depth) e = {other, -d, push};
                    return 0;
                }
            deepest.push_back({other, -d, push});
            return 0;
        }
    };

    // --- query walks ---------------------------------------------------------------

    void RayQuery(unsigned layerMask, RayCallback& cb) {
        const btTransform from(btMatrix3x3::getIdentity(), cb.from),
            to(btMatrix3x3::getIdentity(), cb.to);
        const btVector3 none(0, 0, 0);
        const SegmentTest test(cb.from, cb.to, none, none);
        queryTrees.Segment(
            layerMask, test, [&] { return cb.m_closestHitFraction; },
            [&](QueryProxy& q) {
                if (!cb.needsCollision(q.object->getBroadphaseHandle())) return true;
                if (!RayBox(q.object, cb))
                    btCollisionWorld::rayTestSingle(from, to, q.object,
                                                    q.object->getCollisionShape(),
                                                    q.object->getWorldTransform(), cb);
                // Whether anything is hit is settled by the first hit.
                if (cb.any && cb.hasHit()) return false;
                return cb.m_closestHitFraction > 0;
            });
    }

    // Boxes are met exactly: the general convex cast reports hits up to a centimetre beside
    // a box's edges. False when the object is not a box.
    static bool RayBox(const btCollisionObject* object, btCollisionWorld::RayResultCallback& cb_) {
        auto& cb = static_cast<RayCallback&>(cb_);
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
        const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        const btTransform& t = object->getWorldTransform();
        const btVector3 from = t.invXform(cb.from);
        const btVector3 delta = t.getBasis().transpose() * (cb.to - cb.from);
        btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
        int axis = -1;
        for (int k = 0; k < 3; ++k) {
            if (delta[k] == 0) {
                if (from[k] < -half[k] || from[k] > half[k]) return true;
                continue;
            }
            btScalar a = (-half[k] - from[k]) / delta[k], b = (half[k] - from[k]) / delta[k];
            if (a > b) std::swap(a, b);
            if (a > enter) {
                enter = a;
                axis = k;
            }
            leave = std::min(leave, b);
        }
        // A ray that starts inside or on the box does not see it.
        if (axis < 0 || enter > leave || enter <= 0 || enter > 1) return true;
        if (!(enter < cb.m_closestHitFraction)) return true;
        btVector3 local(0, 0, 0);
        local[axis] = delta[axis] > 0 ? -1 : 1;
        btCollisionWorld::LocalRayResult r(object, nullptr, t.getBasis() * local, enter);
        cb.addSingleResult(r, true);
        return true;
    }

    // The object q against the cast; false once the cast can go no further.
    static bool SweepOne(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                         const QueryProxy& q, btCollisionWorld::ConvexResultCallback& cb) {
        if (!UprightSweep(shape, from, to, *q.object, cb))
            btCollisionWorld::objectQuerySingle(&shape, from, to, q.object,
                                                q.object->getCollisionShape(),
                                                q.object->getWorldTransform(), cb, 0);
        return cb.m_closestHitFraction > 0;
    }

    static SegmentTest CastTest(const btConvexShape& shape, const btTransform& from,
                                const btTransform& to) {
        btVector3 elo, ehi;
        shape.getAabb(btTransform(from.getBasis(), btVector3(0, 0, 0)), elo, ehi);
        return SegmentTest(from.getOrigin(), to.getOrigin(), elo, ehi);
    }

    void SweepQuery(unsigned layerMask, const btConvexShape& shape, const btTransform& from,
                    const btTransform& to, btCollisionWorld::ConvexResultCallback& cb) {
        const SegmentTest test = CastTest(shape, from, to);
        queryTrees.Segment(
            layerMask, test, [&] { return cb.m_closestHitFraction; },
            [&](QueryProxy& q) {
                return !cb.needsCollision(q.object->getBroadphaseHandle()) ||
                       SweepOne(shape, from, to, q, cb);
            });
    }

    // One controller move sweeps the same small neighbourhood several times over (up, across
    // in a few slides, down). The objects there that the controller can hit are gathered once,
    // in walk order, and each short sweep tests only those, until anything in the trees
    // changes or a sweep leaves the gathered box. The sweeps meet exactly the objects a walk
    // would, in the same order.
    struct Neighbour {
        btVector3 lo, hi;  // the proxy's box, kept beside the others for a quick scan
        const QueryProxy* proxy;
    };
    struct Neighbourhood {
        const btCollisionObject* owner = nullptr;
        unsigned layerMask = 0;
        std::uint64_t generation = 0;
        btVector3 lo{0, 0, 0}, hi{0, 0, 0};
        std::vector<Neighbour> members;
    };
    Neighbourhood neighbourhood;

    void Gather(const btCollisionObject& self, unsigned layerMask, const btVector3& lo,
                const btVector3& hi, const SweepCallback& cb) {
        Neighbourhood& n = neighbourhood;
        n.owner = &self;
        n.layerMask = layerMask;
        n.generation = queryTrees.generation();
        n.lo = lo;
        n.hi = hi;
        n.members.clear();
        queryTrees.Box(layerMask, lo, hi, [&](QueryProxy& q) {
            if (cb.needsCollision(q.object->getBroadphaseHandle()))
                n.members.push_back({q.lo, q.hi, &q});
        });
    }

    // A sweep of a controller's own shape; reach is how far around the sweep's box the
    // neighbourhood is gathered when it has to be.
    void ControllerSweep(const btCollisionObject& self, btScalar reach, unsigned layerMask,
                         const btConvexShape& shape, const btTransform& from, const btTransform& to,
                         SweepCallback& cb) {
        const SegmentTest test = CastTest(shape, from, to);
        if (test.exact()) {  // a long sweep: its own walk prunes far better
            SweepQuery(layerMask, shape, from, to, cb);
            return;
        }
        const Neighbourhood& n = neighbourhood;
        if (n.owner != &self || n.layerMask != layerMask ||
            n.generation != queryTrees.generation() ||
            !BoxHolds(n.lo, n.hi, test.sweptLo(), test.sweptHi())) {
            const btVector3 grow(reach, reach, reach);
            Gather(self, layerMask, test.sweptLo() - grow, test.sweptHi() + grow, cb);
        }
        for (const Neighbour& m : n.members)
            if (test.Meets(m.lo, m.hi, cb.m_closestHitFraction) &&
                !SweepOne(shape, from, to, *m.proxy, cb))
                break;
    }

    // Contacts of query (not in the world) with the objects on the masked layers near it.
    void ContactQuery(unsigned layerMask, btCollisionObject& query,
                      btCollisionWorld::ContactResultCallback& cb) {
        btVector3 lo, hi;
        query.getCollisionShape()->getAabb(query.getWorldTransform(), lo, hi);
        queryTrees.Box(layerMask, lo, hi, [&](QueryProxy& q) {
            if (q.object != &query && cb.needsCollision(q.object->getBroadphaseHandle()))
                world.contactPairTest(&query, q.object, cb);
        });
    }

    // Whether a sphere touches or overlaps a standalone sphere, capsule or box, however turned,
    // solved exactly; nullopt for the shapes left to the general contact test.
    static std::optional<bool> SphereMeets(const btVector3& centre, btScalar radius,
                                           const btCollisionObject& object) {
        const btCollisionShape& shape = *object.getCollisionShape();
        const btTransform& t = object.getWorldTransform();
        switch (shape.getShapeType()) {
            case SPHERE_SHAPE_PROXYTYPE: {
                const btScalar reach =
                    radius + static_cast<const btSphereShape&>(shape).getRadius();
                return (centre - t.getOrigin()).length2() <= reach * reach;
            }
            case CAPSULE_SHAPE_PROXYTYPE: {
                auto& c = static_cast<const btCapsuleShape&>(shape);
                const int up = c.getUpAxis();
                const btVector3 local = t.invXform(centre);
                btVector3 onAxis(0, 0, 0);
                onAxis[up] = std::clamp(local[up], -c.getHalfHeight(), c.getHalfHeight());
                const btScalar reach = radius + c.getRadius();
                return (local - onAxis).length2() <= reach * reach;
            }
            case BOX_SHAPE_PROXYTYPE: {
                const btVector3 half =
                    static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
                const btVector3 local = t.invXform(centre);
                return (local - ClosestOnBox(local, half)).length2() <= radius * radius;
            }
            default:
                return std::nullopt;
        }
    }

    // The colliders on the masked layers that the sphere touches or overlaps, unsorted; the
    // query object stands for the sphere where the general test is needed.
    void SphereOverlapQuery(unsigned layerMask, const btVector3& centre, btScalar radius,
                            OverlapCallback& cb) {
        const btVector3 lo = centre - btVector3(radius, radius, radius),
                        hi = centre + btVector3(radius, radius, radius);
        queryTrees.Box(layerMask, lo, hi, [&](QueryProxy& q) {
            if (!cb.needsCollision(q.object->getBroadphaseHandle())) return;
            if (q.object->getUserIndex() == ColliderRecordKind) {
                if (auto meets = SphereMeets(centre, radius, *q.object)) {
                    if (*meets) cb.out->push_back(Resolve(q.object, -1));
                    return;
                }
            }
            world.contactPairTest(&queryObject, q.object, cb);
        });
    }

    btVector3 CastEnd(const Vector3& origin, const Vector3& direction, float maxDistance) const {
        float len = std::min(maxDistance, MaxCastLength);
        return ToBt(origin + direction * len);
    }
};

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

// --- PhysicsWorld --------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : _scene(scene), _impl(std::make_unique<Impl>(*this)) {
    _impl->world.setGravity(ToBt(_gravity));
    if (World* w = World::Current()) {
        _impl->steppedBy = w;
        _impl->stepSubscription = w->OnPhysicsStep.Subscribe([this](float dt) {
            // Only the running scene is simulated.
            if (World* cur = World::Current(); cur && &cur->scene() == &_scene) Step(dt);
        });
    }
}

PhysicsWorld::~PhysicsWorld() {
    if (_impl->steppedBy && World::Current() == _impl->steppedBy)
        _impl->steppedBy->OnPhysicsStep.Unsubscribe(_impl->stepSubscription);
    _impl->tearingDown = true;
    for (ObjectLink* l : _impl->linkOrder) {
        _impl->RemoveFromBullet(*l);
        l->object->transform().SetWatcher(nullptr);
    }
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    _gravity = g;
    _impl->world.setGravity(ToBt(g));
    for (ObjectLink* l : _impl->linkOrder)
        if (l->body && !l->body->kinematic) {
            if (l->body->useGravity) l->body->body->setGravity(ToBt(g));
            l->body->body->activate(true);
        }
}

void PhysicsWorld::Step(float dt) {
    _impl->Step(dt);
}
void PhysicsWorld::SyncTransforms() {
    _impl->SyncAll();
}
void PhysicsWorld::Refresh(GameObject& object) {
    _impl->Rebuild(object);
}

void PhysicsWorld::RefreshIfReshaped(Collider& collider) {
    ColliderRecord* r = collider._record;
    if (r && _impl->ShapesChanged(*r->link, collider.transform()))
        _impl->Rebuild(collider.gameObject());
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit* hit, int layerMask, bool hitTriggers) {
    float len = glm::length(direction);
    if (len < 1e-8f || !(maxDistance > 0)) return false;
    _impl->SyncAll();
    Impl::RayCallback cb;
    cb.filter = {layerMask, hitTriggers};
    cb.from = ToBt(origin);
    cb.to = _impl->CastEnd(origin, direction / len, maxDistance);
    cb.any = hit == nullptr;
    _impl->RayQuery(static_cast<unsigned>(layerMask), cb);
    if (!cb.hasHit()) return false;
    if (hit) *hit = cb.closest;
    return true;
}

void PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                              int layerMask, bool hitTriggers, std::vector<RaycastHit>& out) {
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
        hit->distance = cb.m_closestHitFraction * (to - a.getOrigin()).length();
    }
    return true;
}

void PhysicsWorld::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                 bool hitTriggers, std::vector<Collider*>& out) {
    out.clear();
    if (!(radius >= 0)) return;
    _impl->SyncAll();
    const float r = std::max(radius, 1e-4f);
    _impl->querySphere.setUnscaledRadius(r);
    _impl->queryObject.setWorldTransform(btTransform(btMatrix3x3::getIdentity(), ToBt(position)));
    Impl::OverlapCallback cb;
    cb.filter = {layerMask, hitTriggers};
    cb.query = &_impl->queryObject;
    cb.out = &out;
    _impl->SphereOverlapQuery(static_cast<unsigned>(layerMask), ToBt(position), r, cb);
    std::sort(out.begin(), out.end(),
              [](Collider* a, Collider* b) { return a->creationOrder() < b->creationOrder(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

int PhysicsWorld::OverlapSphereNonAlloc(const Vector3& position, float radius, Collider** results,
                                        int capacity, int layerMask, bool hitTriggers) {
    auto& found = _impl->scratchColliders;
    OverlapSphere(position, radius, layerMask, hitTriggers, found);
    int n = std::min(capacity, static_cast<int>(found.size()));
    for (int i = 0; i < n; ++i) results[i] = found[i];
    return std::max(n, 0);
}

Bounds PhysicsWorld::BoundsOf(const Collider& collider) {
    _impl->SyncAll();
    const ColliderRecord* r = collider._record;
    if (!r) return Bounds{collider.transform().position(), Vector3(0)};
    btVector3 lo, hi;
    if (r->object) {
        r->shape->getAabb(r->object->getWorldTransform(), lo, hi);
    } else {
        const BodyRecord& b = *r->link->body;
        btTransform t = b.body->getWorldTransform() * b.compound->getChildTransform(r->childIndex);
        r->shape->getAabb(t, lo, hi);
    }
    return Bounds{FromBt((lo + hi) * 0.5f), FromBt((hi - lo) * 0.5f)};
}

btDiscreteDynamicsWorld& PhysicsWorld::DynamicsWorld() {
    return _impl->world;
}

btRigidBody* PhysicsWorld::BulletBody(const Rigidbody& rb) const {
    return rb._record ? rb._record->body.get() : nullptr;
}

Vector3 PhysicsWorld::Velocity(const Rigidbody& rb) const {
    if (!rb._record) return rb._velocity;
    return FromBt(rb._record->body->getLinearVelocity());
}

void PhysicsWorld::SetVelocity(Rigidbody& rb, const Vector3& v) {
    rb._velocity = v;
    if (!rb._record || rb._record->kinematic) return;
    rb._record->body->setLinearVelocity(ToBt(v));
    rb._record->body->activate(true);
}

Vector3 PhysicsWorld::AngularVelocity(const Rigidbody& rb) const {
    if (!rb._record) return rb._angularVelocity;
    return FromBt(rb._record->body->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& rb, const Vector3& w) {
    rb._angularVelocity = w;
    if (!rb._record || rb._record->kinematic) return;
    rb._record->body->setAngularVelocity(ToBt(w));
    rb._record->body->activate(true);
}

Vector3 PhysicsWorld::BodyPosition(const Rigidbody& rb) const {
    if (!rb._record) return rb.transform().position();
    _impl->SyncAll();
    return FromBt(rb._record->body->getWorldTransform().getOrigin());
}

void PhysicsWorld::AddForce(Rigidbody& rb, const Vector3& force, ForceMode mode) {
    BodyRecord* b = rb._record;
    if (!b || b->kinematic) return;
    _impl->ApplySettings(*b);  // a mass set since the last step counts already
    btRigidBody& body = *b->body;
    const btScalar mass = body.getInvMass() > 0 ? 1 / body.getInvMass() : 0;
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            body.applyCentralForce(ToBt(force) * mass);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + ToBt(force));
            break;
    }
    body.activate(true);
}

void PhysicsWorld::AddTorque(Rigidbody& rb, const Vector3& torque, ForceMode mode) {
    BodyRecord* b = rb._record;
    if (!b || b->kinematic) return;
    _impl->ApplySettings(*b);  // a mass set since the last step counts already
    btRigidBody& body = *b->body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            body.applyTorque(body.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + t);
            break;
    }
    body.activate(true);
}

void PhysicsWorld::MoveBody(Rigidbody& rb, const Vector3* position, const Quaternion* rotation) {
    BodyRecord* b = rb._record;
    if (!b) {
        if (position) rb.transform().SetPosition(*position);
        if (rotation) rb.transform().SetRotation(*rotation);
        return;
    }
    if (position) {
        b->hasMovePosition = true;
        b->movePosition = *position;
    }
    if (rotation) {
        b->hasMoveRotation = true;
        b->moveRotation = *rotation;
    }
}

Vector3 PhysicsWorld::ControllerCentre(const CharacterController& cc) const {
    return cc.transform().position() + cc.center;
}

bool PhysicsWorld::SweepController(CharacterController& cc, const Vector3& from, const Vector3& to,
                                   SweepHit& hit) {
    const ColliderRecord* r = cc._record;
    if (!r || !r->object) return false;
    _impl->SyncAll();
    Vector3 d = to - from;
    float len = glm::length(d);
    if (len < 1e-7f) return false;
    Impl::SweepCallback cb;
    cb.self = r->object.get();
    cb.selfGroup = r->object->getBroadphaseHandle()->m_collisionFilterGroup;
    cb.selfMask = r->object->getBroadphaseHandle()->m_collisionFilterMask;
    cb.direction = ToBt(d / len);
    btTransform a(btMatrix3x3::getIdentity(), ToBt(from)), b(btMatrix3x3::getIdentity(), ToBt(to));
    // Around the first sweep of a move, enough for the rest of it at walking pace: the step
    // up and back down and the stride across, each with the skin. A longer stride gathers
    // again.
    const float reach = std::max(len, std::max(cc.stepOffset, 0.0f) + std::max(cc.skinWidth, 0.0f));
    _impl->ControllerSweep(*r->object, reach, static_cast<unsigned>(cb.selfMask),
                           *static_cast<btConvexShape*>(r->shape.get()), a, b, cb);
    if (!cb.hasHit()) return false;
    hit.collider = Impl::Resolve(cb.object, cb.child);
    if (!hit.collider) return false;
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
    const btTransform saved = o.getWorldTransform();
    o.setWorldTransform(btTransform(btMatrix3x3::getIdentity(), ToBt(centre)));
    Impl::PenetrationCallback cb;
    cb.self = &o;
    cb.selfGroup = o.getBroadphaseHandle()->m_collisionFilterGroup;
    cb.selfMask = o.getBroadphaseHandle()->m_collisionFilterMask;
    _impl->ContactQuery(static_cast<unsigned>(cb.selfMask), o, cb);
    o.setWorldTransform(saved);
    btVector3 push(0, 0, 0);
    for (auto& e : cb.deepest) push += e.push;
    return FromBt(push);
}

void PhysicsWorld::PlaceController(CharacterController& cc, const Vector3& centre) {
    ColliderRecord* r = cc._record;
    if (!r || !r->object) return;
    r->object->setWorldTransform(btTransform(btMatrix3x3::getIdentity(), ToBt(centre)));
    _impl->world.updateSingleAabb(r->object.get());
    _impl->queryTrees.Update(r->query);
}

}  // namespace engine
