#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// Scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
    HB_REFLECT(SphereCollider, Collider)
public:
    float radius = 0.5f;  // local units

    ColliderShape Shape() const override { return {ColliderShape::Kind::Sphere, {radius, 0, 0}}; }
};

}  // namespace engine
