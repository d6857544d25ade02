/*
 * Drives an enemy that lies like a corpse, is shoved forward as a ragdoll, rises and then chases.
 * Two flags mark the stages: TriggerTask sets _isTriggered when the fall begins and UpdateModel
 * sets _isStandUp when the rise is over, and Update uses them to choose between waiting and
 * chasing. The task and the routine are started together with the same _triggerTime, so the rise
 * takes over from the push. OnObjectSpawn clears the flags, tasks and timers, which lets a pooled
 * body go through the whole sequence again.
 */
#include "enemies/GettingUpEnemyBehaviour.h"

#include <glm/geometric.hpp>

#include "core/GameConstants.h"
#include "core/LevelStatus.h"
#include "core/ObjectPooler.h"
#include "enemies/RagdollController.h"
#include "entities/PlayerBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsPuppet.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(GettingUpEnemyBehaviour)

void GettingUpEnemyBehaviour::Reflect(engine::Reflector<GettingUpEnemyBehaviour>& r) {
    r.Field(HB_FIELD(_modelTransform))
        .Field(HB_FIELD(_targetRB))
        .Field(HB_FIELD(_forceSpeed))
        .Field(HB_FIELD(_maxForceSpeed))
        .Field(HB_FIELD(_forceTime))
        .Field(HB_FIELD(_triggerTime))
        .Field(HB_FIELD(_chasingSpeed))
        .Field(HB_FIELD(_chasingRange))
        .Field(HB_FIELD(_attackRate))
        .Field(HB_FIELD(_attackRange))
        .Field(HB_FIELD(_damage));
}

int GettingUpEnemyBehaviour::Trigger1Param() {
    static const int id = engine::Animator::StringToHash("Trigger1");
    return id;
}

int GettingUpEnemyBehaviour::IsLyingParam() {
    static const int id = engine::Animator::StringToHash("IsLying");
    return id;
}

void GettingUpEnemyBehaviour::Awake() {
    EnemyBehaviour::Awake();
    _attackTimer = MyTimer(_attackRate, 0, true);
    _fallingTimer = MyTimer(_forceTime, 0, true);
    _hitReactionTimer = MyTimer(1, 0, true);
    _findTargetWatch = StopWatch(0, true);
    SubscribeHitAndDeath([this] { TriggerHit(); }, [this] { TriggerDeath(); });
    gameObject().SetLayer(GameConstants::PuppetLayerIndex);
    ShowLying(true);
}

void GettingUpEnemyBehaviour::OnObjectSpawn() {
    _isTriggered = false;
    _isStandUp = false;
    ReviveChasingPlayer();
    _taskManager = TaskManager();
    // After the health reset, which puts the enemy layer back.
    gameObject().SetLayer(GameConstants::PuppetLayerIndex);
    if (_animator) _animator->SetEnabled(true);
    ShowLying(true);
    _attackTimer.Reset();
    _fallingTimer.Reset();
    _hitReactionTimer.Reset();
    _findTargetWatch.Reset();
    if (RagdollController* ragdoll = Ragdoll()) {
        ragdoll->Respawn();
        ragdoll->ResetPhysics();
        ragdoll->DisablePuppet();
    }
}

void GettingUpEnemyBehaviour::Update() {
    EnemyBehaviour::Update();
    const float dt = engine::Time::deltaTime();
    _hitReactionTimer.Tick(dt);
    if (!LevelStatus::Started() || (_stats && _stats->IsDead())) return;
    _findTargetWatch.Tick(dt);

    // Taken while lying or rising, and also when a standing enemy has lost its target. The search
    // here is made at one-second intervals and needs the player within ScanDistance; during the
    // chase it runs every two seconds without that test.
    if (!TargetExist() || !_isTriggered || !_isStandUp) {
        PlayerBehaviour* player = Player();
        if (player &&
            glm::length(player->transform().position() - transform().position()) <= ScanDistance)
            UpdateTarget(1, _chasingRange);
        if (_isTriggered) return;
        // Every lying corpse falls and rises as soon as the level runs, target or not.
        _taskManager.AddTask("Trigger", _triggerTime, [this] { TriggerTask(); });
        StartCoroutine(UpdateModel());
        return;
    }
    if (_isTriggering() || _isAttacking()) return;

    ChaseAndAttack(_chasingSpeed, _attackTimer, _attackRange, [this] { AttackTask(); });
    UpdateTarget(2, _chasingRange);
}

void GettingUpEnemyBehaviour::UpdateTarget(float updateTime, float range) {
    RescanTarget(_findTargetWatch, updateTime, range);
}

// An assigned _targetRB wins; otherwise the puppet's first body is pushed. Null, when there is
// neither, means a fall without a push.
engine::Rigidbody* GettingUpEnemyBehaviour::PushedBody() const {
    if (engine::Rigidbody* rb = _targetRB.get()) return rb;
    RagdollController* ragdoll = Ragdoll();
    engine::PhysicsPuppet* puppet = ragdoll ? ragdoll->Puppet() : nullptr;
    if (!puppet || puppet->bodies().empty()) return nullptr;
    return puppet->bodies().front();
}

void GettingUpEnemyBehaviour::TriggerTask() {
    RagdollController* ragdoll = Ragdoll();
    if (ragdoll) ragdoll->EnablePuppet();
    _fallingTimer.Tick(engine::Time::deltaTime());
    if (!_isTriggered) {
        if (ragdoll) ragdoll->Kill();
        // The body's parts would shove the capsule they lie round; it waits until the rise.
        if (_controller) _controller->SetEnabled(false);
        _isTriggered = true;
    }
    engine::Rigidbody* body = PushedBody();
    // Tested before the push, so the last push may carry the body past _maxForceSpeed. The push
    // has no vertical part, and as a velocity change it does not depend on the body's mass.
    if (!body || _fallingTimer.Finished() || glm::length(body->velocity()) >= _maxForceSpeed)
        return;
    const engine::Vector3 forward = transform().forward();
    body->AddForce(engine::Vector3(forward.x * _forceSpeed, 0, forward.z * _forceSpeed),
                   engine::ForceMode::VelocityChange);
}

engine::Routine GettingUpEnemyBehaviour::UpdateModel() {
    co_await engine::WaitSeconds(_triggerTime);
    // A body killed meanwhile belongs to its death's ragdoll.
    if (_stats && _stats->IsDead()) co_return;
    RagdollController* ragdoll = Ragdoll();
    engine::GameObject* model = _modelTransform.get();
    if (ragdoll) ragdoll->DisablePuppet();
    if (model) {
        // Onto the body where it lies. No lift to drop from: the capsule is off until the
        // body stands, so it would hang in the air meanwhile.
        TeleportTo(model->transform().position());
        // The root now stands where the model was, so the model's own offset must go or it would
        // count twice: root at 0 and model at 2 become root at 2 with offset 0, and the model
        // stays at 2.
        model->transform().SetLocalPosition(engine::Vector3(0));
    }
    if (ragdoll) {
        ragdoll->EnablePuppet();
        ragdoll->Resurrect();
    }
    ShowLying(false);
    co_await engine::WaitSeconds(RiseTime);
    // Death can also come during the rise; going on would switch the dead body's puppet off and
    // its capsule back on.
    if (_stats && _stats->IsDead()) co_return;
    if (ragdoll) ragdoll->DisablePuppet();
    if (model) {
        // Only the heading: the capsule stays upright whatever the body's last tilt.
        engine::Vector3 f = model->transform().forward();
        f.y = 0;
        // A body facing straight up or down has no heading left once y is gone; the root then
        // keeps its rotation.
        if (glm::length(f) > 1e-5f)
            transform().SetRotation(engine::Mathf::LookRotation(glm::normalize(f)));
        model->transform().SetLocalRotation(engine::IdentityRotation());
    }
    _isStandUp = true;
    if (_controller) _controller->SetEnabled(true);
    gameObject().SetLayer(GameConstants::EnemyLayerIndex);
}

void GettingUpEnemyBehaviour::AttackTask() {
    // Checked again because the task was scheduled earlier and the target may be gone by now.
    // Resetting the timer at the strike makes a further call return here until the timer has run
    // out once more.
    if (!_attackTimer.Finished() || !TargetExist()) return;
    _attackTimer.Reset();
    // While this timer runs TriggerHit does nothing, so a hit taken right after the strike does
    // not start a reaction over its animation.
    _hitReactionTimer.Reset();
    if (_animator) _animator->SetTrigger(ShootTriggerParam());
    EntityBehaviour* target = Target();
    if (ObjectPooler* pool = ObjectPooler::Instance)
        pool->SpawnEffectFromPool("BloodFX", target->transform().position(),
                                  engine::IdentityRotation());
    // No delay: this one's strike lands with the animation.
    target->TakeDamage(AttackInfo(_damage, this, false));
}

// Null for the attack timer: being hit does not delay this enemy's next strike.
void GettingUpEnemyBehaviour::TriggerHit() {
    if (BeginHitReaction(_hitReactionTimer, nullptr)) PlayHitReaction();
}

void GettingUpEnemyBehaviour::ShowLying(bool lying) {
    if (_animator) _animator->SetBool(IsLyingParam(), lying);
}

}  // namespace game
