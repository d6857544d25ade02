#pragma once
// A half-line in world space: the cameras' picking rays and the physics queries' input.
#include "platform/math/Vector.h"

namespace engine {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};  // unit length when built by the engine

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
