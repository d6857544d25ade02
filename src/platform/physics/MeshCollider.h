#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace engine {

// A static triangle mesh (level geometry). The triangles are read when the collider is
// enabled; change them by disabling and enabling it again. Never part of a moving body.
class MeshCollider : public Collider {
    HB_REFLECT(MeshCollider, Collider)
public:
    std::vector<Vector3> vertices;  // local space
    std::vector<int> indices;       // three per triangle

    ColliderShape Shape() const override { return {ColliderShape::Kind::Mesh, {0, 0, 0}}; }
};

}  // namespace engine
