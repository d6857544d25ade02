#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// Along the object's local y axis; height is the full length, end caps included.
class CapsuleCollider : public Collider {
    HB_REFLECT(CapsuleCollider, Collider)
public:
    float radius = 0.5f;  // local units
    float height = 2;     // local units, at least twice the radius

    ColliderShape Shape() const override {
        return {ColliderShape::Kind::Capsule, {radius, height, 0}};
    }
};

}  // namespace engine
