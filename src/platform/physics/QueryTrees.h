#pragma once
// The physics world's own trees for queries, one per layer, apart from the simulation's
// broadphase. Internal to the physics room: Bullet's headers stay behind it.
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// An object's place in the query trees. Leaves are kept a little larger than the object so
// that small moves leave the tree alone; the exact box is kept beside it.
struct QueryProxy {
    btCollisionObject* object = nullptr;
    btDbvtNode* leaf = nullptr;
    int layer = -1;
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};
    // The object's broadphase filter, copied beside the box so that walks need not fetch it:
    // it is set when the object joins the world and only changes with a rebuild.
    int group = 0, mask = 0;
    bool noContactResponse = false;
};

inline bool BoxesMeet(const btVector3& alo, const btVector3& ahi, const btVector3& blo,
                      const btVector3& bhi) {
    return alo.x() <= bhi.x() && blo.x() <= ahi.x() && alo.y() <= bhi.y() && blo.y() <= ahi.y() &&
           alo.z() <= bhi.z() && blo.z() <= ahi.z();
}

inline bool BoxHolds(const btVector3& outerLo, const btVector3& outerHi, const btVector3& lo,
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
        _sweptLo = from;
        _sweptHi = from;
        _sweptLo.setMin(to);
        _sweptHi.setMax(to);
        _sweptLo += elo;
        _sweptHi += ehi;
        _exact = _delta.length2() > (ehi - elo).length2();
        if (_exact)
            for (int k = 0; k < 3; ++k) _inverse[k] = _delta[k] == 0 ? 0 : 1 / _delta[k];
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
    void Insert(QueryProxy& q, btCollisionObject* object, int layer);
    void Remove(QueryProxy& q);
    // The object moved or turned; the second form is given its new box.
    void Update(QueryProxy& q);
    void Update(QueryProxy& q, const btVector3& lo, const btVector3& hi);

    // Leaves moved one at a time make a poorer tree over time; a few passes a step mend it.
    void Optimize();

    // One region of the trees watched for changes: what a walk gathered there stays true
    // (the same proxies with the same boxes, in the same walk order) while watchIntact()
    // holds. A proxy of the owner (the walk's own object) does not count; any other proxy on
    // the masked layers whose box comes into, leaves or moves within the region does, and so
    // does one whose place in walk order changes while its box is there. Walk order changes
    // only for the leaf that is taken out and put back, never for the rest of a tree.
    void Watch(const btCollisionObject* owner, unsigned layerMask, const btVector3& lo,
               const btVector3& hi);
    bool watchIntact() const { return _watch.intact; }
    const btCollisionObject* watchOwner() const { return _watch.owner; }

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
    static void Measure(QueryProxy& q);
    // The leaf that the tree's next optimisation pass takes out and puts back.
    static const btDbvtNode* LeafOnPath(const btDbvt& tree);
    // The proxy's box [lo, hi] changed, or its place in walk order did.
    void Touch(const QueryProxy& q, const btVector3& lo, const btVector3& hi) {
        if (_watch.intact && (_watch.layerMask >> q.layer & 1u) && q.object != _watch.owner &&
            BoxesMeet(lo, hi, _watch.lo, _watch.hi))
            _watch.intact = false;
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
                    // The nodes lie wherever they were allocated: fetch both while the first
                    // is tested.
                    __builtin_prefetch(n->childs[1]);
                    __builtin_prefetch(n->childs[0]);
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
    struct Watched {
        const btCollisionObject* owner = nullptr;
        unsigned layerMask = 0;
        btVector3 lo{0, 0, 0}, hi{0, 0, 0};
        bool intact = false;
    } _watch;
    std::vector<const btDbvtNode*> _spareStack;
};

}  // namespace engine
