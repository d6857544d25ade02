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
    q.object = object;
    q.layer = layer;
    Measure(q);
    btDbvtVolume v = btDbvtVolume::FromMM(q.lo, q.hi);
    q.leaf = _trees[layer].insert(v, &q);
    _occupied |= 1u << layer;
    ++_generation;
}

void QueryTrees::Remove(QueryProxy& q) {
    if (!q.leaf) return;
    btDbvt& tree = _trees[q.layer];
    tree.remove(q.leaf);
    if (!tree.m_root) _occupied &= ~(1u << q.layer);
    q.leaf = nullptr;
    q.object = nullptr;
    ++_generation;
}

void QueryTrees::Update(QueryProxy& q) {
    if (!q.leaf) return;
    Measure(q);
    btDbvtVolume v = btDbvtVolume::FromMM(q.lo, q.hi);
    _trees[q.layer].update(q.leaf, v, QueryLeafMargin);
    ++_generation;
}

void QueryTrees::Optimize() {
    for (unsigned layers = _occupied, layer = 0; layers; ++layer, layers >>= 1)
        if (layers & 1u) _trees[layer].optimizeIncremental(1 + _trees[layer].m_leaves / 64);
    ++_generation;
}

void QueryTrees::Measure(QueryProxy& q) {
    q.object->getCollisionShape()->getAabb(q.object->getWorldTransform(), q.lo, q.hi);
}

}  // namespace engine
