/*
 * Turns a character's rigid bodies into a jointed ragdoll that muscles pull towards a recorded
 * rest pose. EnsureParts runs once and fills _parts, _bodies and _joints, whose joints hold
 * indices into _parts. Apply compares the effective mode with the last one applied and switches
 * bodies, colliders and constraints to match. While the mode is Active, FixedUpdate steers the
 * bodies by setting their velocities. Awake has to find the PhysicsWorld before joints can be
 * made, and that world's events drop and remake constraints as Bullet bodies go and come.
 */
#include "platform/physics/PhysicsPuppet.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/object/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/time/Time.h"

namespace engine {

HB_REGISTER(PhysicsPuppet)

void PhysicsPuppet::Reflect(Reflector<PhysicsPuppet>& r) {
    // Mode and state are bound as members, not through SetMode and SetState, so a mode written
    // this way takes effect when Apply next runs.
    r.Field(HB_FIELD(targetAnimator))
        .Field(HB_FIELD(buildHumanoid))
        .Field(HB_FIELD(humanoidHeight))
        .Field(HB_FIELD(humanoidMass))
        .Field(HB_FIELD(partLayer))
        .Field(HB_FIELD(muscleStrength))
        .Field(HB_FIELD(resurrectTime))
        .Field("mode", &PhysicsPuppet::_mode)
        .Field("state", &PhysicsPuppet::_state);
}

namespace {

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
// Bullet takes w last, while the glm constructor used in FromXTo takes it first.
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

// The rotation that turns +x onto the unit vector to (cone-twist joints twist about x).
Quaternion FromXTo(const Vector3& to) {
    // The quaternion (1 + cosine, cross product), once normalized, turns by exactly the angle
    // between the two vectors. For (0, -1, 0) the cosine is 0 and the cross product (0, 0, -1),
    // which gives a turn of -90 degrees about z.
    const Vector3 x(1, 0, 0);
    float d = glm::dot(x, to);
    // Near -x both 1 + d and the cross product shrink to zero and could not be normalized, so a
    // half turn about y is used.
    if (d < -0.9999f) return glm::angleAxis(Mathf::PI, Vector3(0, 1, 0));
    Vector3 axis = glm::cross(x, to);
    Quaternion q(1 + d, axis.x, axis.y, axis.z);
    return glm::normalize(q);
}

// Also how BuildHumanoid recognises parts that a copied object already has.
constexpr const char* PartsName = "PuppetParts";

// The built humanoid, with heights as fractions of the figure's height. Each part's origin is
// its joint; its shape hangs from there.
struct HumanoidPart {
    // Must be unique in the table, since BuildHumanoid finds each part again by this name.
    const char* name;
    int parent;  // index into this table; -1 for the root part
    Vector3 origin;
    ColliderShape::Kind kind;
    Vector3 size;    // box: size; sphere: (radius); capsule: (radius, length)
    Vector3 centre;  // of the shape, from the origin
    // The shares add up to 1, so a mass of 60 gives the torso 25.2.
    float massShare;
    // Unused for the root part, which gets no joint.
    float swing, twist;  // degrees
};

// clang-format off: one part per row reads as a table
constexpr HumanoidPart HumanoidParts[] = {
    {"Torso",
     -1,
     {0, 0.5f, 0},
     ColliderShape::Kind::Box,
     {0.22f, 0.33f, 0.14f},
     {0, 0.165f, 0},
     0.42f,
     0,
     0},
    {"Head",
     0,
     {0, 0.83f, 0},
     ColliderShape::Kind::Sphere,
     {0.07f, 0, 0},
     {0, 0.08f, 0},
     0.08f,
     30,
     30},
    {"LeftArm",
     0,
     {-0.14f, 0.8f, 0},
     ColliderShape::Kind::Capsule,
     {0.035f, 0.38f, 0},
     {0, -0.19f, 0},
     0.05f,
     80,
     30},
    {"RightArm",
     0,
     {0.14f, 0.8f, 0},
     ColliderShape::Kind::Capsule,
     {0.035f, 0.38f, 0},
     {0, -0.19f, 0},
     0.05f,
     80,
     30},
    {"LeftLeg",
     0,
     {-0.06f, 0.5f, 0},
     ColliderShape::Kind::Capsule,
     {0.05f, 0.48f, 0},
     {0, -0.24f, 0},
     0.2f,
     60,
     20},
    {"RightLeg",
     0,
     {0.06f, 0.5f, 0},
     ColliderShape::Kind::Capsule,
     {0.05f, 0.48f, 0},
     {0, -0.24f, 0},
     0.2f,
     60,
     20},
};
// clang-format on

}  // namespace

// A link between two parts that stays in _joints while its constraint comes and goes with the mode
// and the Bullet bodies. A null constraint means the joint is not in the simulation.
struct PhysicsPuppet::Joint {
    int a = 0, b = 0;              // the part and the part it hangs from
    // CollectParts keeps these defaults; BuildHumanoid overwrites them from its table.
    float swing = 45, twist = 20;  // degrees
    Rigidbody* bodyA = nullptr;    // the bodies the constraint was made with
    Rigidbody* bodyB = nullptr;
    std::unique_ptr<btConeTwistConstraint> constraint;
};

// Defined here, where Joint is complete, because the unique_ptr members need its full type to
// destroy it.
PhysicsPuppet::PhysicsPuppet() = default;
PhysicsPuppet::~PhysicsPuppet() = default;

void PhysicsPuppet::Awake() {
    _world = &PhysicsWorld::Of(gameObject().scene());
    _builtSubscription =
        _world->OnBodyBuilt.Subscribe([this](Rigidbody* rb) { OnBodyBuilt(rb); }, this);
    _removingSubscription =
        _world->OnBodyRemoving.Subscribe([this](Rigidbody* rb) { OnBodyRemoving(rb); }, this);
    EnsureParts();
}

// Joints go first, while _world is still set, because RemoveJoints needs it to take them out of
// the simulation.
void PhysicsPuppet::OnDestroy() {
    RemoveJoints();
    // Unsubscribes only when the scene still has the very world that Awake subscribed to.
    if (PhysicsWorld* w = PhysicsWorld::Find(gameObject().scene()); w && w == _world) {
        w->OnBodyBuilt.Unsubscribe(_builtSubscription);
        w->OnBodyRemoving.Unsubscribe(_removingSubscription);
    }
    _world = nullptr;
}

void PhysicsPuppet::OnEnable() {
    Apply();
}

void PhysicsPuppet::OnDisable() {
    // With the puppet off, the animator has to carry the character again.
    if (Animator* a = targetAnimator.get()) a->SetEnabled(true);
    Apply();
}

PuppetMode PhysicsPuppet::effectiveMode() const {
    return isActiveAndEnabled() ? _mode : PuppetMode::Disabled;
}

// On a disabled component this only stores the mode, since effectiveMode stays Disabled; OnEnable
// applies it later.
void PhysicsPuppet::SetMode(PuppetMode mode) {
    _mode = mode;
    Apply();
}

void PhysicsPuppet::SetState(PuppetState state) {
    _state = state;
    // Ends a running recovery, so muscleWeight gives full strength at once.
    _resurrecting = false;
}

void PhysicsPuppet::Resurrect() {
    _state = PuppetState::Alive;
    _resurrecting = true;
    _resurrectTimer = 0;
}

float PhysicsPuppet::muscleWeight() const {
    if (_state == PuppetState::Dead) return 0;
    float w = Mathf::Clamp01(muscleStrength);
    // With strength 0.8 and a resurrectTime of 2, half a second after Resurrect the weight is 0.8
    // * 0.25 = 0.2. A resurrectTime of zero skips the ramp and the division.
    if (_resurrecting && resurrectTime > 0) w *= Mathf::Clamp01(_resurrectTimer / resurrectTime);
    return w;
}

int PhysicsPuppet::activeJointCount() const {
    return static_cast<int>(std::count_if(_joints.begin(), _joints.end(),
                                          [](const auto& j) { return j->constraint != nullptr; }));
}

// Parts whose body is gone are passed over; the first exact match in part order wins.
Rigidbody* PhysicsPuppet::FindPart(std::string_view name) const {
    for (const Part& p : _parts)
        if (Rigidbody* rb = p.body.get(); rb && rb->gameObject().name() == name) return rb;
    return nullptr;
}

// --- parts ---------------------------------------------------------------------------

void PhysicsPuppet::EnsureParts() {
    if (_partsReady) return;
    // Set before the work starts, because FixMusclePositions below calls EnsureParts again and
    // would otherwise recurse without end.
    _partsReady = true;
    if (buildHumanoid) {
        BuildHumanoid();
    } else {
        CollectParts();
    }
    FixMusclePositions();
}

void PhysicsPuppet::BuildHumanoid() {
    // A copy of an object whose puppet was built already brings its parts along.
    GameObject* container = nullptr;
    for (Transform* c : transform().children())
        if (c->gameObject().name() == PartsName) container = &c->gameObject();
    const float h = humanoidHeight;
    // An existing container is taken as it stands: height, mass and layer count only when the
    // parts are first made, though the joints are still set up below.
    if (!container) {
        container = CreateGameObject(PartsName, &transform());
        for (const HumanoidPart& d : HumanoidParts) {
            GameObject* go = CreateGameObject(d.name, &container->transform());
            go->SetLayer(partLayer);
            // Parts are siblings under the container, so origins are measured from it and not from
            // the parent part. At height 1.8 the head's joint sits at 0.83 * 1.8 = 1.494.
            go->transform().SetLocalPosition(d.origin * h);
            auto* rb = go->AddComponent<Rigidbody>();
            rb->mass = humanoidMass * d.massShare;
            rb->drag = 0.1f;
            rb->angularDrag = 2;
            // Held kinematic until Apply picks the mode, so the parts do not fall before their
            // joints exist.
            rb->SetIsKinematic(true);
            Collider* c = nullptr;
            switch (d.kind) {
                case ColliderShape::Kind::Box: {
                    auto* box = go->AddComponent<BoxCollider>();
                    box->size = d.size * h;
                    c = box;
                    break;
                }
                case ColliderShape::Kind::Sphere: {
                    auto* s = go->AddComponent<SphereCollider>();
                    s->radius = d.size.x * h;
                    c = s;
                    break;
                }
                default: {
                    auto* cap = go->AddComponent<CapsuleCollider>();
                    cap->radius = d.size.x * h;
                    cap->height = d.size.y * h;
                    c = cap;
                    break;
                }
            }
            c->center = d.centre * h;
        }
    }
    _parts.clear();
    _joints.clear();
    // Walks the table rather than the children, so that _parts keeps the table's order and parent
    // indices stay valid. A part missing from a copied container still takes its slot, with a null
    // body.
    for (std::size_t i = 0; i < std::size(HumanoidParts); ++i) {
        Rigidbody* rb = nullptr;
        for (Transform* c : container->transform().children())
            if (c->gameObject().name() == HumanoidParts[i].name)
                rb = c->gameObject().GetComponent<Rigidbody>();
        Part p;
        p.body = rb;
        if (rb) p.colliders = rb->gameObject().GetComponents<Collider>();
        _parts.push_back(std::move(p));
        if (HumanoidParts[i].parent >= 0) {
            auto j = std::make_unique<Joint>();
            j->a = static_cast<int>(i);
            j->b = HumanoidParts[i].parent;
            j->swing = HumanoidParts[i].swing;
            j->twist = HumanoidParts[i].twist;
            _joints.push_back(std::move(j));
        }
    }
    // Leaves out missing parts, so an index into _bodies may differ from one into _parts here.
    _bodies.clear();
    for (Part& p : _parts)
        if (p.body) _bodies.push_back(p.body.get());
}

void PhysicsPuppet::CollectParts() {
    _parts.clear();
    _joints.clear();
    _bodies = gameObject().GetComponentsInChildren<Rigidbody>(true);
    // Filled in the order of _bodies, so the indices found below fit _parts as well.
    for (Rigidbody* rb : _bodies) {
        Part p;
        p.body = rb;
        p.colliders = rb->gameObject().GetComponents<Collider>();
        _parts.push_back(std::move(p));
    }
    // Each part hangs from the nearest part above it in the hierarchy.
    for (std::size_t i = 0; i < _bodies.size(); ++i) {
        for (Transform* up = _bodies[i]->transform().parent(); up; up = up->parent()) {
            auto it = std::find_if(_bodies.begin(), _bodies.end(),
                                   [up](Rigidbody* rb) { return &rb->transform() == up; });
            // Objects without a body are stepped over: a hand under an empty wrist under an arm is
            // joined to the arm. A part with no body above it gets no joint.
            if (it == _bodies.end()) continue;
            auto j = std::make_unique<Joint>();
            j->a = static_cast<int>(i);
            j->b = static_cast<int>(it - _bodies.begin());
            _joints.push_back(std::move(j));
            break;
        }
    }
}

void PhysicsPuppet::FixMusclePositions() {
    // Returns at once when EnsureParts itself is the caller; a call from outside before Awake
    // makes the parts here.
    EnsureParts();
    const Transform& root = transform();
    // Undoes the character's own position and turn, so the pose can be replayed wherever it goes.
    // With the root at (10, 0, 0) turned 90 degrees about y, a part at (11, 1.5, 0) is stored as
    // (0, 1.5, 1).
    const Quaternion inverse = glm::inverse(root.rotation());
    for (Part& p : _parts) {
        Rigidbody* rb = p.body.get();
        if (!rb) continue;
        p.restPosition = inverse * (rb->transform().position() - root.position());
        p.restRotation = inverse * rb->transform().rotation();
    }
}

void PhysicsPuppet::SnapToRest() {
    const Transform& root = transform();
    for (Part& p : _parts) {
        Rigidbody* rb = p.body.get();
        if (!rb) continue;
        rb->transform().SetPositionAndRotation(root.position() + root.rotation() * p.restPosition,
                                               root.rotation() * p.restRotation);
        // Clears the motion left over from the ragdoll, so it does not carry on from the rest
        // pose.
        rb->SetVelocity(Vector3(0));
        rb->SetAngularVelocity(Vector3(0));
    }
}

// Puts the parts into the physics the current mode asks for. Only changes of mode do
// anything, so the ragdoll wrapper's own switches (kinematic bodies, trigger colliders) last
// until the next one.
void PhysicsPuppet::Apply() {
    EnsureParts();
    const PuppetMode m = effectiveMode();
    // The first call must go through even for Disabled: _applied starts with that value, yet the
    // bodies have not been switched off.
    if (_appliedOnce && m == _applied) return;
    // Read before _applied is overwritten just below.
    const bool wasActive = _appliedOnce && _applied == PuppetMode::Active;
    _applied = m;
    _appliedOnce = true;
    // Constraints go before the parts are moved or made kinematic.
    if (m != PuppetMode::Active) RemoveJoints();
    if (wasActive) SnapToRest();
    for (Part& p : _parts) {
        Rigidbody* rb = p.body.get();
        if (!rb) continue;
        const bool on = m != PuppetMode::Disabled;
        rb->SetIsKinematic(m != PuppetMode::Active);
        for (Collider* c : p.colliders) c->SetEnabled(on);
        rb->SetEnabled(on);
    }
    // Comes last, since a constraint needs the Bullet bodies of enabled parts.
    if (m == PuppetMode::Active) AddJoints();
}

// --- joints --------------------------------------------------------------------------

void PhysicsPuppet::AddJoints() {
    if (!_world) return;
    for (auto& j : _joints) {
        // Joints already in place are kept, so repeated calls add only what is missing.
        if (j->constraint) continue;
        Part& pa = _parts[static_cast<std::size_t>(j->a)];
        Part& pb = _parts[static_cast<std::size_t>(j->b)];
        Rigidbody* ra = pa.body.get();
        Rigidbody* rb = pb.body.get();
        if (!ra || !rb) continue;
        btRigidBody* ba = _world->BulletBody(*ra);
        btRigidBody* bb = _world->BulletBody(*rb);
        // A joint whose bodies do not both exist yet is left open; OnBodyBuilt tries again.
        if (!ba || !bb) continue;
        // The joint sits at the part's origin and twists along the part's length.
        Vector3 along = pa.colliders.empty() ? Vector3(0) : pa.colliders.front()->center;
        // A shape centred on its origin gives no direction, so straight down is assumed.
        along = glm::length(along) > 1e-4f ? glm::normalize(along) : Vector3(0, -1, 0);
        btTransform frameA(ToBt(FromXTo(along)), btVector3(0, 0, 0));
        btTransform restA(ToBt(pa.restRotation), ToBt(pa.restPosition));
        btTransform restB(ToBt(pb.restRotation), ToBt(pb.restPosition));
        // The same joint seen from the other part, taken from the rest poses and not the current
        // ones, so a joint remade while the body is bent keeps its limits around the rest pose. At
        // height 1.8 the built left arm's joint lies at (-0.252, 0.54, 0) in the torso's frame.
        btTransform frameB = restB.inverse() * restA * frameA;
        j->constraint = std::make_unique<btConeTwistConstraint>(*ba, *bb, frameA, frameB);
        const float rad = Mathf::Deg2Rad;
        // Equal swing limits make a round cone; Bullet wants radians, so 80 degrees becomes about
        // 1.396.
        j->constraint->setLimit(j->swing * rad, j->swing * rad, j->twist * rad);
        j->bodyA = ra;
        j->bodyB = rb;
        // Joined parts do not collide with each other.
        _world->DynamicsWorld().addConstraint(j->constraint.get(), true);
    }
}

void PhysicsPuppet::RemoveJoints() {
    for (auto& j : _joints) {
        if (!j->constraint) continue;
        // The Bullet world holds a bare pointer, so the constraint must leave it before being
        // destroyed.
        if (_world) _world->DynamicsWorld().removeConstraint(j->constraint.get());
        j->constraint.reset();
        j->bodyA = j->bodyB = nullptr;
    }
}

// A constraint refers to both Bullet bodies and must go before either does. The Joint entry stays,
// ready for OnBodyBuilt.
void PhysicsPuppet::OnBodyRemoving(Rigidbody* rb) {
    for (auto& j : _joints) {
        if (!j->constraint || (j->bodyA != rb && j->bodyB != rb)) continue;
        _world->DynamicsWorld().removeConstraint(j->constraint.get());
        j->constraint.reset();
        j->bodyA = j->bodyB = nullptr;
    }
}

void PhysicsPuppet::OnBodyBuilt(Rigidbody* rb) {
    if (!_appliedOnce || _applied != PuppetMode::Active) return;
    for (const Part& p : _parts)
        if (p.body.get() == rb) {
            // Tries every open joint, not just one: rebuilding the built torso drops all five
            // joints, and its return restores them.
            AddJoints();
            return;
        }
}

// --- muscles -------------------------------------------------------------------------

void PhysicsPuppet::FixedUpdate() {
    const float dt = Time::fixedDeltaTime();
    if (_resurrecting) {
        // Advances before the weight is read, so the first step after Resurrect already pulls a
        // little.
        _resurrectTimer += dt;
        if (_resurrectTimer >= resurrectTime) _resurrecting = false;
    }
    if (effectiveMode() != PuppetMode::Active) return;
    float w = muscleWeight();
    // At zero weight the velocities are left alone and gravity and contacts take over; pinning
    // with zero would freeze the body in the air.
    if (w > 0) Pin(w, dt);
}

// Velocities that carry each simulated part the weight's share of the way to its rest pose
// on the character within the coming step.
void PhysicsPuppet::Pin(float weight, float dt) {
    const Transform& root = transform();
    for (Part& p : _parts) {
        Rigidbody* rb = p.body.get();
        if (!rb || rb->isKinematic() || !rb->isActiveAndEnabled()) continue;
        Vector3 targetPosition = root.position() + root.rotation() * p.restPosition;
        Quaternion targetRotation = root.rotation() * p.restRotation;
        // Replaces the velocity outright. A part 0.1 units off, at weight 0.5 and a step of 0.02,
        // gets 2.5 units per second and so covers 0.05, half the gap. The step must be above zero.
        rb->SetVelocity((targetPosition - rb->position()) * (weight / dt));
        Quaternion d = targetRotation * glm::inverse(rb->transform().rotation());
        // d and -d are the same rotation; the one with positive w takes the short way round, at
        // most 180 degrees.
        if (d.w < 0) d = -d;
        // Rounding can push w just above 1, where acos gives NaN.
        float angle = 2 * std::acos(std::min(d.w, 1.0f));
        Vector3 axis(d.x, d.y, d.z);
        float s = glm::length(axis);
        // With almost no turn left the axis has no usable length to divide by, so the spin is set
        // to zero.
        rb->SetAngularVelocity(s > 1e-6f ? axis / s * (angle * weight / dt) : Vector3(0));
    }
}

}  // namespace engine
