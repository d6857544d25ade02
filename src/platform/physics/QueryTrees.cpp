#include "platform/physics/QueryTrees.h"

#include "platform/debug/Assert.h"

namespace engine {

namespace {
// How much larger than its object a query leaf is made when it has to move.
constexpr btScalar QueryLeafMargin = 0.1f;
}  // namespace

void QueryTrees::Insert(QueryProxy& q, btCollisionObject* object, int layer) {
    HB_ASSERT(!q.leaf, "A query proxy joins the trees once; remove it before inserting it again.");
    HB_ASSERT(object && layer >= 0 && layer < 32,
              "A query proxy needs its collision object and a layer from 0 to 31.");
    const btBroadphaseProxy* handle = object->getBroadphaseHandle();
    HB_ASSERT(handle, "A collision object joins the world before it joins the query trees.");
    q.object = object;
    q.layer = layer;
    q.group = handle->m_collisionFilterGroup;
    q.mask = handle->m_collisionFilterMask;
    q.noContactResponse = object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE;
    Measure(q);
    btDbvtVolume v = btDbvtVolume::FromMM(q.lo, q.hi);
    q.leaf = _trees[layer].insert(v, &q);
    _occupied |= 1u << layer;
    Touch(q, q.lo, q.hi);
}

void QueryTrees::Remove(QueryProxy& q) {
    if (!q.leaf) return;
    Touch(q, q.lo, q.hi);
    // What was gathered for an object that leaves is never asked for again: its address may
    // be reused by the next object built.
    if (q.object == _watch.owner) _watch.intact = false;
    btDbvt& tree = _trees[q.layer];
    tree.remove(q.leaf);
    if (!tree.m_root) _occupied &= ~(1u << q.layer);
    q.leaf = nullptr;
    q.object = nullptr;
}

void QueryTrees::Update(QueryProxy& q) {
    if (!q.leaf) return;
    btVector3 lo, hi;
    q.object->getCollisionShape()->getAabb(q.object->getWorldTransform(), lo, hi);
    Update(q, lo, hi);
}

void QueryTrees::Update(QueryProxy& q, const btVector3& lo, const btVector3& hi) {
    if (!q.leaf) return;
    Touch(q, q.lo, q.hi);
    q.lo = lo;
    q.hi = hi;
    Touch(q, q.lo, q.hi);
    btDbvtVolume v = btDbvtVolume::FromMM(q.lo, q.hi);
    _trees[q.layer].update(q.leaf, v, QueryLeafMargin);
}

void QueryTrees::Optimize() {
    for (unsigned layers = _occupied, layer = 0; layers; ++layer, layers >>= 1) {
        if (!(layers & 1u)) continue;
        btDbvt& tree = _trees[layer];
        // One pass at a time, as optimizeIncremental(n) makes them: each turns nodes on the
        // path that m_opath picks (which keeps the order of the leaves below them) and puts
        // the leaf at its end back into the tree, the one leaf whose walk order changes.
        for (int pass = 0, passes = 1 + tree.m_leaves / 64; pass < passes; ++pass) {
            if (_watch.intact) {
                const QueryProxy& moved = *static_cast<QueryProxy*>(LeafOnPath(tree)->data);
                Touch(moved, moved.lo, moved.hi);
            }
            tree.optimizeIncremental(1);
        }
    }
}

void QueryTrees::Watch(const btCollisionObject* owner, unsigned layerMask, const btVector3& lo,
                       const btVector3& hi) {
    _watch = {owner, layerMask, lo, hi, true};
}

const btDbvtNode* QueryTrees::LeafOnPath(const btDbvt& tree) {
    const btDbvtNode* node = tree.m_root;
    unsigned bit = 0;
    while (node->isinternal()) {
        node = node->childs[(tree.m_opath >> bit) & 1];
        bit = (bit + 1) & (sizeof(unsigned) * 8 - 1);
    }
    return node;
}

void QueryTrees::Measure(QueryProxy& q) {
    q.object->getCollisionShape()->getAabb(q.object->getWorldTransform(), q.lo, q.hi);
}

}  // namespace engine
