/*
 * Stores a box as its centre and half size, so the overlap tests compare the distance between
 * centres with the extents on each axis. Touching faces count as inside or intersecting.
 */
#pragma once
// An axis-aligned box in world space.
#include <glm/common.hpp>

#include "platform/math/Vector.h"

namespace engine {

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};  // half the size

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    bool Contains(const Vector3& p) const {
        Vector3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& o) const {
        Vector3 d = glm::abs(o.center - center);
        Vector3 e = o.extents + extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    static Bounds FromMinMax(const Vector3& lo, const Vector3& hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    // The world box around a local box under a transform matrix.
    static Bounds Transformed(const Bounds& local, const Matrix4& m) {
        Vector3 c = Vector3(m * Vector4(local.center, 1));
        Vector3 e{0, 0, 0};
        // glm indexes [column][row], so row i gathers what each local axis adds to world axis i.
        // Absolute values keep opposite signs from cancelling: extents of 1 turned 45 degrees
        // about z give about 1.41 in x and y.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * local.extents[j];
        return {c, e};
    }
};

}  // namespace engine
