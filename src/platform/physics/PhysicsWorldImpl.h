#pragma once
// The inside of PhysicsWorld, shared by the files it is written in: the records that tie the
// components to Bullet (PhysicsWorldRecords.cpp), the fixed step (PhysicsWorldStepping.cpp),
// trigger overlaps (PhysicsWorldTriggers.cpp) and the queries (PhysicsWorldQueries.cpp), on
// top of the query trees (QueryTrees) and the exact upright sweeps (SweepGeometry). Included
// by those files only: Bullet's headers stay here.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/QueryTrees.h"
#include "platform/physics/SweepGeometry.h"

namespace engine {

class World;

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

// Longer rays lose precision in the hit fraction; nothing in a level is this far away.
constexpr float MaxCastLength = 10000;

// What a Bullet object's user pointer points at, told by its user index.
enum RecordKind { ColliderRecordKind = 1, BodyRecordKind = 2 };

struct ObjectLink;

// What Bullet's general test found for one pair a trigger met, kept while neither side moves:
// a resting piece on the floor is tested with the same figures step after step.
struct TriggerMemo {
    const btCollisionObject* other;
    const btCollisionShape* otherShape;
    btTransform triggerAt, otherAt;
    std::uint64_t removals;           // PhysicsWorld::Impl::removals when it was found
    std::vector<Collider*> touching;  // every contact at or below zero distance
};

// The physics side of one enabled collider: a standalone object of its own, or a child of
// its body's compound shape (childIndex, no object), never both.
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
    // A controller's capsule box about its centre, which every one of its sweeps starts from.
    btVector3 castLo{0, 0, 0}, castHi{0, 0, 0};
    // A trigger's memos of the last step, and those of this one being made.
    std::vector<TriggerMemo> memos, nextMemos;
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

// Broadphase pairs only where the simulation needs contacts: at least one dynamic body.
// Controllers, triggers and queries find their contacts on their own.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);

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
    // Whose shapes were just found unchanged, so that its sync need not look again; cleared
    // by any rebuild, whose messages may change them.
    const ObjectLink* shapesChecked = nullptr;
    bool tearingDown = false;
    // Counts the records taken out of Bullet: a memo made before then may name their colliders.
    std::uint64_t removals = 0;

    // Current trigger overlaps as (trigger, other), sorted by creation order.
    std::vector<std::pair<Collider*, Collider*>> pairs;
    std::vector<std::pair<Collider*, Collider*>> scratchPairs;
    std::vector<Collider*> scratchColliders;

    World* steppedBy = nullptr;
    Event<float>::Id stepSubscription = 0;

    // --- records (PhysicsWorldRecords.cpp) -------------------------------------------

    static Collider* Resolve(const btCollisionObject* object, int childIndex);
    static int GroupOf(const GameObject& go) { return LayerMask::Bit(go.layer()); }
    static int MaskOf(const GameObject& go) { return LayerTable::Get().CollisionMask(go.layer()); }
    static Vector3 ScaleFor(const ColliderRecord& r, const Transform& t);
    static btTransform BodyTransform(const Transform& t);
    static bool Wanted(const Component* c) { return c->isActiveAndEnabled(); }

    void BuildShape(ColliderRecord& r, const Vector3& scale);
    btTransform StandaloneTransform(const ColliderRecord& r, const Transform& t) const;
    bool ShapesChanged(const ObjectLink& l, const Transform& t) const;
    void RemoveFromBullet(ObjectLink& l);
    void Rebuild(GameObject& go);
    void Build(ObjectLink& l, Rigidbody* rb, const std::vector<Collider*>& wanted);
    void BuildBody(BodyRecord& b, int group, int mask);
    // Settings a designer or gameplay may change between steps.
    void ApplySettings(BodyRecord& b);

    // --- transforms and stepping (PhysicsWorldStepping.cpp) --------------------------

    // The broadphase box and the query tree leaf of a standalone object that moved.
    void UpdateBoxes(btCollisionObject& o, QueryProxy& q);
    // The same for an object whose shape's box [lo, hi] is known.
    void UpdateBoxes(btCollisionObject& o, QueryProxy& q, const btVector3& lo, const btVector3& hi);
    void Sync(ObjectLink& l);
    void SyncAll();
    void Step(float dt);
    void WriteBack();

    // --- triggers (PhysicsWorldTriggers.cpp) -----------------------------------------

    static Collider* ResolveContact(const btCollisionObjectWrapper* w, int index);
    void UpdateTriggers();
    bool Has(Collider* trigger, Collider* other) const;
    void DropPairs(Collider* c);
    static void Deliver(Collider* trigger, Collider* other, bool enter);

    // --- queries (PhysicsWorldQueries.cpp) -------------------------------------------

    struct RayCallback;
    struct SweepCallback;
    struct OverlapCallback;

    void RayQuery(unsigned layerMask, RayCallback& cb);
    void SweepQuery(unsigned layerMask, const btConvexShape& shape, const btTransform& from,
                    const btTransform& to, btCollisionWorld::ConvexResultCallback& cb);
    // A sweep of a controller's own shape, upright from centre to centre, whose box about its
    // centre is [elo, ehi]; reach is how far around the sweep's box the neighbourhood is
    // gathered when it has to be.
    void ControllerSweep(const btCollisionObject& self, btScalar reach, unsigned layerMask,
                         const btConvexShape& shape, const btVector3& elo, const btVector3& ehi,
                         const btVector3& from, const btVector3& to, SweepCallback& cb);
    // Contacts of a controller's own object, moved to where its box is [lo, hi], with the
    // objects its filter lets it meet, from its neighbourhood (gathered reach around the box
    // if need be).
    void ControllerContacts(btCollisionObject& self, btScalar reach, int selfGroup, int selfMask,
                            const btVector3& lo, const btVector3& hi,
                            btCollisionWorld::ContactResultCallback& cb);
    // The colliders on the masked layers that the sphere touches or overlaps, unsorted; the
    // query object stands for the sphere where the general test is needed.
    void SphereOverlapQuery(unsigned layerMask, const btVector3& centre, btScalar radius,
                            OverlapCallback& cb);
    btVector3 CastEnd(const Vector3& origin, const Vector3& direction, float maxDistance) const;

    // One controller move sweeps the same small neighbourhood several times over (up, across
    // in a few slides, down). The objects there that the controller can hit are gathered once,
    // in walk order, and each short sweep tests only those, until something else in the
    // gathered box changes (QueryTrees::Watch) or a sweep leaves it. The controller's own
    // placements between its moves leave it valid, so the pushes of a crowd's avoidance cost
    // a scan of a short list each. The sweeps meet exactly the objects a walk would, in the
    // same order.
    // Each neighbour's pair with the controller's shape is described the first time a sweep
    // reaches it, for the rest of the neighbourhood's life: what a description reads can only
    // change through the trees, which ends the neighbourhood.
    enum class PairKind : unsigned char { Unknown, Upright, General };
    struct Neighbour {
        Neighbour() {}     // filled in by Gather, field by field
        btVector3 lo, hi;  // the proxy's box, kept beside the others for a quick scan
        const QueryProxy* proxy;
        PairKind kind;
        UprightPair pair;  // for Upright
    };
    // The sweeps of one move all lie in a box known before the first (ExpectControllerSweeps):
    // the members whose boxes meet it are listed once, in order, and a sweep inside that box
    // scans only those. A crowd's pushes are short moves among many neighbours, most of which
    // no sweep of the move can reach.
    struct Neighbourhood {
        const btCollisionObject* owner = nullptr;
        const btConvexShape* shape = nullptr;
        unsigned layerMask = 0;
        btVector3 lo{0, 0, 0}, hi{0, 0, 0};
        std::vector<Neighbour> members;
        const btCollisionObject* mover = nullptr;
        btVector3 moveLo{0, 0, 0}, moveHi{0, 0, 0};
        bool moveListed = false;  // moveMembers is the list for these members and this box
        int movesServed = 0;      // moves whose sweeps these members answered
        int singleMoves = 0;      // gathers in a row before these that served one move or none
        std::vector<unsigned> moveMembers;
    };
    Neighbourhood neighbourhood;

    // Whether the neighbourhood serves a query of the controller self over [lo, hi].
    bool NeighbourhoodHolds(const btCollisionObject& self, const btConvexShape& shape,
                            unsigned layerMask, const btVector3& lo, const btVector3& hi) const;
    void Gather(const btCollisionObject& self, const btConvexShape& shape, unsigned layerMask,
                const btVector3& lo, const btVector3& hi, int selfGroup, int selfMask);
};

}  // namespace engine
