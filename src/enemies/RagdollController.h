#pragma once
// The enemy code's handle on the physics puppet of its body: a fixed set of operations
// (puppet on or off, kill, resurrect, simulated or kinematic bodies) so that the enemies never
// talk to the puppet's modes and states themselves.
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace engine {
class Collider;
class PhysicsPuppet;
class Rigidbody;
}  // namespace engine

namespace game {

class RagdollController : public engine::Component {
    HB_REFLECT(RagdollController, engine::Component)
public:
    // Declared for the designers; the first frame disables the puppet whatever it says.
    bool DisablePuppetOnStart = true;

    engine::PhysicsPuppet* Puppet() const { return _master; }

    // The animation drives the body; the puppet is off.
    void DisablePuppet();
    void EnablePuppet();
    // A limp, simulated ragdoll.
    void Kill();
    // The puppet gets back up.
    void Resurrect();
    // Alive again at once, without getting up.
    void Respawn();
    void EnableRagdoll();
    void DisableRagdoll();
    // Every body simulated and every collider solid.
    void EnablePhysics();
    // Every body kinematic and every collider a trigger.
    void DisablePhysics();
    // Every body at rest.
    void ResetPhysics();

protected:
    void Awake() override;
    void Start() override;

private:
    engine::PhysicsPuppet* _master = nullptr;
    std::vector<engine::Rigidbody*> _puppetRB;
    std::vector<engine::Collider*> _puppetColliders;
};

}  // namespace game
