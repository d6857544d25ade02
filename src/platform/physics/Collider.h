#pragma once
// A collision shape on a scene object. It takes part in physics while the component is
// enabled on an active object; its object's layer decides what it collides with (the layer
// table's matrix) and which layer-masked queries see it. A collider on an object with a
// Rigidbody becomes part of that body; otherwise it is static, or moved with its transform.
#include <cstdint>

#include "platform/data/Reflection.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector.h"
#include "platform/object/Component.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct ColliderRecord;

// What a collider's shape is, in its object's local units (before the object's scale).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 dimensions{0, 0, 0};  // box: size; sphere: (radius); capsule: (radius, height)
    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

class Collider : public Component {
    HB_REFLECT(Collider, Component)
public:
    bool isTrigger = false;   // overlaps are reported, nothing is blocked
    Vector3 center{0, 0, 0};  // shape centre in the object's local space

    // The world-space box around the shape as the physics world has it now.
    Bounds bounds() const;
    // The enabled Rigidbody on this object, if any.
    Rigidbody* attachedRigidbody() const;
    // Creation serial: overlap results and trigger messages follow this order.
    std::uint64_t creationOrder() const { return _creationOrder; }

    virtual ColliderShape Shape() const = 0;

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;
    void OnLayerChanged() override;

private:
    friend class PhysicsWorld;
    std::uint64_t _creationOrder;
    ColliderRecord* _record = nullptr;  // owned by the physics world while registered
};

}  // namespace engine
