#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/physics/PhysicsMessages.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/time/Time.h"

namespace engine {

HB_REGISTER(CharacterController)

void CharacterController::Reflect(Reflector<CharacterController>& r) {
    r.Field(HB_FIELD(radius))
        .Field(HB_FIELD(height))
        .Field(HB_FIELD(skinWidth))
        .Field(HB_FIELD(slopeLimit))
        .Field(HB_FIELD(stepOffset));
}

CharacterController::CharacterController() {
    center = Vector3(0, 1, 0);
}

namespace {

constexpr int SlideIterations = 4;
constexpr float MinMove = 1e-5f;
// Normals steeper than this (in y) count as touching below or above rather than at the side.
constexpr float VerticalContact = 0.05f;

enum class PassKind { Up, Side, Down };

struct Touch {
    Collider* collider;
    Vector3 point;
    Vector3 normal;
};

// The outcome of one try at the whole move (with or without stepping up).
struct Attempt {
    Vector3 position{0, 0, 0};
    CollisionFlags flags = CollisionFlags::None;
    bool grounded = false;
    bool steepLanding = false;  // the downward pass ended on ground too steep to stand on
    bool closeContact = false;  // some surface was met nearer than half the skin width
    // At most one a slide: a move makes thousands a second in a crowd, so they stay off the
    // heap.
    std::array<Touch, 3 * SlideIterations> touches;
    int touchCount = 0;
};

class Mover {
public:
    Mover(CharacterController& cc, PhysicsWorld& world, float cosLimit)
        : _cc(cc), _world(world), _cosLimit(cosLimit) {}

    Attempt Run(const Vector3& start, const Vector3& delta, float stepUp) {
        Attempt a;
        Vector3 p = start;
        const Vector3 horizontal(delta.x, 0, delta.z);
        const float vertical = delta.y;

        // Up: the step offset, plus the upward part of the move.
        const float up = stepUp + std::max(vertical, 0.0f);
        float raised = 0;
        if (up > MinMove) {
            p = Slide(p, Vector3(0, up, 0), PassKind::Up, a);
            raised = p.y - start.y;
        }
        if (glm::length(horizontal) > MinMove) p = Slide(p, horizontal, PassKind::Side, a);
        // Down: undo the step, and the downward part of the move.
        const float stepRaised = std::clamp(raised - std::max(vertical, 0.0f), 0.0f, stepUp);
        const float down = stepRaised + std::max(-vertical, 0.0f);
        if (down > MinMove) p = Slide(p, Vector3(0, -down, 0), PassKind::Down, a);
        a.position = p;
        return a;
    }

private:
    Vector3 Slide(Vector3 p, const Vector3& delta, PassKind pass, Attempt& a) {
        Vector3 remaining = delta;
        const Vector3 intended = delta;
        Vector3 previousNormal(0);
        bool havePrevious = false;
        for (int i = 0; i < SlideIterations; ++i) {
            const float len = glm::length(remaining);
            if (len < MinMove) break;
            const Vector3 dir = remaining / len;
            SweepHit hit;
            if (!_world.SweepController(_cc, p, p + dir * (len + _cc.skinWidth), hit)) {
                p += remaining;
                break;
            }
            const float travel = std::clamp(hit.distance - _cc.skinWidth, 0.0f, len);
            if (hit.distance - travel < _cc.skinWidth * 0.5f) a.closeContact = true;
            p += dir * travel;
            remaining -= dir * travel;

            const Vector3 n = hit.normal;
            a.touches[a.touchCount++] = {hit.collider, hit.point, n};
            if (n.y > VerticalContact)
                a.flags = a.flags | CollisionFlags::Below;
            else if (n.y < -VerticalContact)
                a.flags = a.flags | CollisionFlags::Above;
            else
                a.flags = a.flags | CollisionFlags::Sides;

            const bool walkable = n.y > 0 && n.y >= _cosLimit - 1e-4f;
            if (pass == PassKind::Up) break;  // a ceiling ends the rise
            if (pass == PassKind::Down) {
                if (walkable || OnWalkableFace(hit, p)) {
                    a.grounded = true;
                    a.steepLanding = false;
                    break;
                }
                a.steepLanding = n.y > VerticalContact;
            }

            // Slide along the surface. Steep surfaces met sideways act as walls, so that they
            // cannot be climbed by pushing into them.
            Vector3 slideNormal = n;
            if (pass == PassKind::Side && !walkable) {
                Vector3 flat(n.x, 0, n.z);
                float fl = glm::length(flat);
                if (fl > 1e-4f) slideNormal = flat / fl;
            }
            float into = glm::dot(remaining, slideNormal);
            if (into < 0) remaining -= slideNormal * into;
            // Two surfaces at once (a corner, a crease): follow the line where they meet.
            if (havePrevious && glm::dot(remaining, previousNormal) < 0) {
                Vector3 crease = glm::cross(previousNormal, slideNormal);
                float cl = glm::length(crease);
                remaining =
                    cl > 1e-4f ? crease / cl * glm::dot(remaining, crease / cl) : Vector3(0);
            }
            // Never turn back against the intended motion (that only jitters in corners).
            if (glm::dot(remaining, intended) <= 0) break;
            previousNormal = slideNormal;
            havePrevious = true;
        }
        return p;
    }

    // A sweep that lands on an edge (a stair's nosing) reports a slanted normal; the face
    // under the contact decides whether it can be stood on.
    bool OnWalkableFace(const SweepHit& hit, const Vector3& capsuleCentre) {
        Vector3 toAxis(capsuleCentre.x - hit.point.x, 0, capsuleCentre.z - hit.point.z);
        float l = glm::length(toAxis);
        Vector3 origin = hit.point + Vector3(0, 0.05f, 0);
        if (l > 1e-4f) origin += toAxis / l * 0.02f;
        const int mask = LayerTable::Get().CollisionMask(_cc.gameObject().layer());
        _world.RaycastAll(origin, Vector3(0, -1, 0), 0.1f + std::max(_cc.stepOffset, 0.0f), mask,
                          false, _probe);
        for (const RaycastHit& h : _probe)
            if (h.collider != &_cc) return h.normal.y >= _cosLimit - 1e-4f;
        return false;
    }

    std::vector<RaycastHit> _probe;
    CharacterController& _cc;
    PhysicsWorld& _world;
    float _cosLimit;
};

}  // namespace

CollisionFlags CharacterController::Move(const Vector3& delta) {
    _flags = CollisionFlags::None;
    _grounded = false;
    _velocity = Vector3(0);
    if (!isActiveAndEnabled()) return _flags;
    PhysicsWorld& world = PhysicsWorld::Of(gameObject().scene());
    world.RefreshAndSync(*this);

    const Vector3 start = world.ControllerCentre(*this);
    Vector3 from = start;
    // Something may have moved into the capsule since the last move (a door, a teleport).
    if (!ApproximatelyEqual(start, _lastCentre)) _mayOverlap = true;
    for (int i = 0; _mayOverlap && i < 4; ++i) {
        Vector3 push = world.ControllerPenetration(*this, from);
        float pl = glm::length(push);
        if (pl < 1e-5f) break;
        from += push + push / pl * std::min(skinWidth, 0.01f);
    }

    // A crowd's avoidance makes dozens of moves per character a frame at the same limit.
    if (!(slopeLimit == _cosSlopeOf)) {
        _cosSlopeOf = slopeLimit;
        _cosSlope = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
    }
    Mover mover(*this, world, _cosSlope);
    const bool sideways = delta.x * delta.x + delta.z * delta.z > MinMove * MinMove;
    const float stepUp = sideways ? std::max(stepOffset, 0.0f) : 0.0f;
    {
        // Every sweep below stays this near the start: the rise, then slides no longer than
        // the stride (which may climb or sink), then the descent back to no lower than the
        // stride and the move's own fall below the start, each sweep a skin further.
        const float stride = std::sqrt(delta.x * delta.x + delta.z * delta.z);
        const float skin = std::max(skinWidth, 0.0f);
        world.ExpectControllerSweeps(*this, from, stepUp + std::max(delta.y, 0.0f) + stride + skin,
                                     stride + skin, std::max(-delta.y, 0.0f) + stride + 2 * skin);
    }
    Attempt a = mover.Run(from, delta, stepUp);
    // Stepping up must not become a way up a slope too steep to walk.
    if (stepUp > 0 && a.steepLanding && a.position.y > from.y + std::max(delta.y, 0.0f) + 1e-4f)
        a = mover.Run(from, delta, 0);

    Transform& t = transform();
    t.SetPosition(a.position - center);
    // Placed where the transform puts it (to the last bit), so that the world has nothing
    // left to do for this move when it next looks at pending transforms.
    world.PlaceController(*this, world.ControllerCentre(*this));
    _lastCentre = a.position;
    _mayOverlap = a.closeContact;
    _flags = a.flags;
    _grounded = a.grounded;
    const float dt = Time::deltaTime();
    _velocity = dt > 0 ? (a.position - start) / dt : Vector3(0);

    // Touches are reported once the controller is in place, one per collider.
    const float moveLength = glm::length(delta);
    const Vector3 moveDirection = moveLength > 0 ? delta / moveLength : Vector3(0);
    const auto touchesEnd = a.touches.begin() + a.touchCount;
    for (auto it = a.touches.begin(); it != touchesEnd; ++it) {
        const Touch& touch = *it;
        const auto seen = [&](const Touch& t) { return t.collider == touch.collider; };
        if (std::find_if(a.touches.begin(), it, seen) != it) continue;
        ControllerColliderHit hit{this,         touch.collider, touch.point,
                                  touch.normal, moveDirection,  moveLength};
        Report(hit);
    }
    return _flags;
}

void CharacterController::Report(const ControllerColliderHit& hit) {
    PhysicsMessages::ControllerHit(gameObject(), hit);
    OnColliderHit.Raise(hit);
}

}  // namespace engine
