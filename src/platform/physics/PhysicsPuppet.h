#pragma once
// An active ragdoll: a character's body parts as rigid bodies joined by cone-twist and hinge
// joints. The parts are the Rigidbody children of the puppet's object (each joined to the
// nearest part above it), or, with buildHumanoid, six parts it builds itself (torso, head,
// arms, legs) under a child "PuppetParts".
//
// Mode says how the parts take part in physics:
//   Active     simulated bodies on their joints. Alive, muscles pull each part towards its
//              rest pose on the character; dead, the body is a limp ragdoll.
//   Kinematic  kinematic bodies that follow the character; they push but are not pushed.
//   Disabled   no physics at all: bodies and colliders are off, the animation alone shows.
// A disabled component behaves as Disabled whatever its mode. Leaving Active puts the parts
// back at their rest poses.
#include <memory>
#include <vector>

#include "platform/data/EnumNames.h"
#include "platform/data/Reflection.h"
#include "platform/math/Vector.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/Event.h"

namespace engine {

class Animator;
class Collider;
class PhysicsWorld;
class Rigidbody;

enum class PuppetMode { Active, Kinematic, Disabled };
enum class PuppetState { Alive, Dead };

class PhysicsPuppet : public Component {
    HB_REFLECT(PhysicsPuppet, Component)
public:
    PhysicsPuppet();
    ~PhysicsPuppet() override;

    // The animator that drives the character while the puppet does not.
    Ref<Animator> targetAnimator;
    bool buildHumanoid = false;
    float humanoidHeight = 1.8f;  // units, feet to the top of the head
    float humanoidMass = 60;      // kg, shared out over the parts
    int partLayer = 12;           // layer of the built parts ("Puppet")
    float muscleStrength = 1;     // 0..1: share of the rest pose reached per physics step
    float resurrectTime = 1;      // seconds for the muscles to come back after Resurrect

    PuppetMode mode() const { return _mode; }
    void SetMode(PuppetMode mode);
    PuppetState state() const { return _state; }
    // Alive at once, muscles at full strength (no getting up); Dead goes limp.
    void SetState(PuppetState state);
    // Dead: the body goes limp.
    void Kill() { SetState(PuppetState::Dead); }
    // Alive again, the muscles growing back over resurrectTime: the body gets back up.
    void Resurrect();
    // Records every part's pose on the character as its rest pose (builds the humanoid first
    // when asked to). Call with the character in its standing pose.
    void FixMusclePositions();

    // The parts, in order; the first has no joint.
    const std::vector<Rigidbody*>& bodies() const { return _bodies; }
    Rigidbody* FindPart(std::string_view name) const;
    // The current muscle share, 0 while dead.
    float muscleWeight() const;
    // Joints currently holding parts together in the simulation.
    int activeJointCount() const;
    // The mode the parts are in: Disabled while the component is.
    PuppetMode effectiveMode() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    struct Joint;
    struct Part {
        Ref<Rigidbody> body;
        std::vector<Collider*> colliders;
        Vector3 restPosition{0, 0, 0};  // in the puppet object's frame
        Quaternion restRotation{1, 0, 0, 0};
    };

    void EnsureParts();
    void BuildHumanoid();
    void CollectParts();
    void Apply();
    void SnapToRest();
    void AddJoints();
    void RemoveJoints();
    void OnBodyBuilt(Rigidbody* rb);
    void OnBodyRemoving(Rigidbody* rb);
    void Pin(float weight, float dt);

    PuppetMode _mode = PuppetMode::Active;
    PuppetState _state = PuppetState::Alive;
    std::vector<Part> _parts;
    std::vector<Rigidbody*> _bodies;
    std::vector<std::unique_ptr<Joint>> _joints;
    PuppetMode _applied = PuppetMode::Disabled;
    bool _appliedOnce = false;
    bool _partsReady = false;
    float _resurrectTimer = 0;  // seconds since Resurrect
    bool _resurrecting = false;
    PhysicsWorld* _world = nullptr;
    Event<Rigidbody*>::Id _builtSubscription = 0, _removingSubscription = 0;
};

}  // namespace engine

HB_ENUM_NAMES(engine::PuppetMode, "Active", "Kinematic", "Disabled")
HB_ENUM_NAMES(engine::PuppetState, "Alive", "Dead")
