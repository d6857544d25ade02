/*
 * Folds a scene into one 64-bit value by xor and multiply over raw bytes, objects first and the
 * random state last.
 */
#include "platform/object/SceneHash.h"

#include <cstring>

#include "platform/math/Random.h"
#include "platform/object/Scene.h"

namespace engine {

namespace {
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            // The multiply after each xor makes the result depend on the order of the bytes, not
            // just on which occur.
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    void Float(float f) {
        if (f == 0) f = 0;  // -0 and +0 are the same state
        Bytes(&f, sizeof f);
    }
};
}  // namespace

std::uint64_t SceneHash(const Scene& scene) {
    Fnv f;
    for (GameObject* o : scene.objects()) {
        f.Bytes(o->name().data(), o->name().size());
        bool active = o->activeInHierarchy();
        f.Bytes(&active, 1);
        // Reading the pose refreshes the transform's mutable caches, even though the scene is
        // const.
        Vector3 p = o->transform().position();
        Quaternion q = o->transform().rotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) f.Float(v);
    }
    RandomState r = Random::State();
    f.Bytes(&r, sizeof r);
    return f.h;
}

}  // namespace engine
