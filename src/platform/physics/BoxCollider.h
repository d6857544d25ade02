/*
 * Describes a box collision shape whose size is handed on as its dimensions.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    HB_REFLECT(BoxCollider, Collider)
public:
    Vector3 size{1, 1, 1};  // local units

    ColliderShape Shape() const override { return {ColliderShape::Kind::Box, size}; }
};

}  // namespace engine
