#pragma once
// An upright capsule moved by code rather than by forces. Move() sweeps the capsule through
// the world and slides it along what it hits: it keeps skinWidth away from surfaces, climbs
// ledges up to stepOffset, stands on slopes up to slopeLimit and slides down steeper ones.
// Controllers block each other and every non-trigger collider their layer collides with;
// dynamic bodies are pushed aside by the simulation. It has no gravity of its own: callers
// fold gravity into the delta they pass.
#include <cstdint>
#include <limits>

#include "platform/physics/Collider.h"
#include "platform/time/Event.h"

namespace engine {

enum class CollisionFlags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (set & flag) != CollisionFlags::None;
}

class CharacterController;

// One touch during a Move.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};         // from the surface towards the controller
    Vector3 moveDirection{0, 0, 0};  // of the whole Move, unit length
    float moveLength = 0;            // of the whole Move, world units
};

class CharacterController : public Collider {
    HB_REFLECT(CharacterController, Collider)
public:
    CharacterController();

    float radius = 0.5f;      // world units
    float height = 2;         // world units, end caps included
    float skinWidth = 0.08f;  // world units kept free around the capsule
    float slopeLimit = 45;    // degrees; steeper ground is slid down
    float stepOffset = 0.3f;  // world units; higher ledges block

    // Moves by delta (world units), as far as the world allows.
    CollisionFlags Move(const Vector3& delta);

    bool isGrounded() const { return _grounded; }
    CollisionFlags collisionFlags() const { return _flags; }
    // The displacement of the last Move over the frame's delta time (world units per second).
    Vector3 velocity() const { return _velocity; }

    // Raised for each touch during a Move, after the object's components heard of it.
    Event<const ControllerColliderHit&> OnColliderHit;

    ColliderShape Shape() const override {
        return {ColliderShape::Kind::Capsule, {radius, height, 0}};
    }

private:
    void Report(const ControllerColliderHit& hit);

    bool _grounded = false;
    // Whether the next Move must first push the capsule out of overlaps: after a teleport,
    // or when the last Move ended closer to something than half the skin width.
    bool _mayOverlap = true;
    Vector3 _lastCentre{0, 0, 0};
    CollisionFlags _flags = CollisionFlags::None;
    Vector3 _velocity{0, 0, 0};
    // The cosine of slopeLimit as last worked out, and the limit it was worked out for (none
    // yet: NaN equals no limit, where any number might be the designer's).
    float _cosSlopeOf = std::numeric_limits<float>::quiet_NaN(), _cosSlope = 0;
};

}  // namespace engine
