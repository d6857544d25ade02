/*
 * Passes simple orders on to the physics puppet. Awake finds the puppet and collects the bodies
 * and colliders, and Start hands the body to the animation. The puppet operations do nothing when
 * there is no puppet; the physics ones work on the collected lists.
 */
#include "enemies/RagdollController.h"

#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsPuppet.h"
#include "platform/physics/Rigidbody.h"

namespace game {

HB_REGISTER(RagdollController)

void RagdollController::Reflect(engine::Reflector<RagdollController>& r) {
    r.Field(HB_FIELD(DisablePuppetOnStart));
}

void RagdollController::Awake() {
    _master = gameObject().GetComponent<engine::PhysicsPuppet>();
    // The puppet may build its parts now; they are collected below.
    if (_master) _master->FixMusclePositions();
    // Collected once, inactive parts included; parts added later are not reached by the physics
    // operations.
    _puppetRB = gameObject().GetComponentsInChildren<engine::Rigidbody>(true);
    _puppetColliders = gameObject().GetComponentsInChildren<engine::Collider>(true);
}

void RagdollController::Start() {
    DisablePuppet();
}

void RagdollController::DisablePuppet() {
    if (!_master) return;
    // EnablePuppet does not touch the animator, so only this direction switches it.
    if (engine::Animator* a = _master->targetAnimator.get()) a->SetEnabled(true);
    _master->SetEnabled(false);
}

void RagdollController::EnablePuppet() {
    if (_master) _master->SetEnabled(true);
}

// Does not enable the puppet itself: KnockbackRagdoll calls EnablePuppet first.
void RagdollController::Kill() {
    if (!_master) return;
    _master->SetMode(engine::PuppetMode::Active);
    _master->SetState(engine::PuppetState::Dead);
}

void RagdollController::Resurrect() {
    if (_master) _master->Resurrect();
}

void RagdollController::Respawn() {
    if (_master) _master->SetState(engine::PuppetState::Alive);
}

void RagdollController::EnableRagdoll() {
    if (_master) _master->SetMode(engine::PuppetMode::Active);
}

void RagdollController::DisableRagdoll() {
    if (_master) _master->SetMode(engine::PuppetMode::Disabled);
}

void RagdollController::EnablePhysics() {
    for (engine::Rigidbody* rb : _puppetRB) rb->SetIsKinematic(false);
    for (engine::Collider* c : _puppetColliders) c->isTrigger = false;
}

// Kinematic bodies ignore forces, so a push has no effect until EnablePhysics.
void RagdollController::DisablePhysics() {
    for (engine::Rigidbody* rb : _puppetRB) rb->SetIsKinematic(true);
    for (engine::Collider* c : _puppetColliders) c->isTrigger = true;
}

// Clears motion only; the pose stays as it is.
void RagdollController::ResetPhysics() {
    for (engine::Rigidbody* rb : _puppetRB) {
        rb->SetVelocity(engine::Vector3(0));
        rb->SetAngularVelocity(engine::Vector3(0));
    }
}

}  // namespace game
