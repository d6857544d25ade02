/*
 * Turns the roach's delayed bite into one explosion that also kills the roach. StartAttack raises
 * the exploding flag, which shuts out damage and recoil while the inherited coroutine waits.
 * CustomAttack then hurts those in reach, shakes the camera, plays the effect and takes the
 * roach's own full health. OnObjectSpawn lowers the flag and starts the machine again.
 */
#include "enemies/TeenRoachBehaviour.h"

#include "core/GameConstants.h"
#include "platform/animation/Animator.h"
#include "platform/camera/CameraImpulse.h"
#include "platform/data/ReflectionBuilder.h"

namespace game {

HB_REGISTER(TeenRoachBehaviour)

void TeenRoachBehaviour::Reflect(engine::Reflector<TeenRoachBehaviour>& r) {
    r.Field(HB_FIELD(_explodeRadius))
        .Field(HB_FIELD(_explodeShake))
        .Field(HB_FIELD(_explodeShakeReach))
        .Field(HB_FIELD(_explodeParticles))
        .Field(HB_FIELD(_rageChance))
        .Field(HB_FIELD(_chasingState))
        .Field(HB_FIELD(_attackingState))
        .Field(HB_FIELD(_retreatingState))
        .Field(HB_FIELD(_circlingState))
        .Field(HB_FIELD(_rageState));
}

int TeenRoachBehaviour::ExplodingParam() {
    static const int id = engine::Animator::StringToHash("Exploding");
    return id;
}

void TeenRoachBehaviour::Awake() {
    RoachBehaviour::Awake();
    SetUpMachine(_idleState, _chasingState, _attackingState, _retreatingState, _circlingState,
                 _rageState);
}

void TeenRoachBehaviour::ProcessTargetApear() {
    RollRage(_rageChance, _rageState);
}

void TeenRoachBehaviour::StartAttack(float deley) {
    RoachBehaviour::StartAttack(deley);
    // Nothing in this class lowers the flag before the next spawn, so the immunity outlasts the
    // burst itself.
    _exploding = true;
    if (_animator) _animator->SetBool(ExplodingParam(), true);
}

void TeenRoachBehaviour::TakeDamage(const AttackInfo& info) {
    if (_exploding) return;
    RoachBehaviour::TakeDamage(info);
}

void TeenRoachBehaviour::TakeRecoil(const engine::Vector3& direction) {
    if (_exploding) return;
    RoachBehaviour::TakeRecoil(direction);
}

void TeenRoachBehaviour::CustomAttack() {
    // Everyone human in reach, target or not; each entity once.
    for (EntityBehaviour* e :
         GetEnemiesAround(transform().position(), _explodeRadius, GameConstants::AllyMask()))
        e->TakeDamage(AttackInfo(_damage, this, false));
    engine::CameraImpulse::Generate(transform().position(), _explodeShake, _explodeShakeReach);
    // Comes before the stats check, so a teen without stats still shows its burst.
    PlayExplodeParticles();
    if (!_stats) return;
    // Set ahead of the lethal damage, so the death already finds the short delay.
    _stats->SetDisableTime(BurstDisableTime);
    // Straight to the stats: the exploding guard is for others' hits.
    _stats->TakeDamage(_stats->MaxHealth());
}

void TeenRoachBehaviour::PlayExplodeParticles() {
    engine::GameObject* fx = _explodeParticles.get();
    if (!fx) return;
    // Detached so that the effect is not switched off together with the body.
    fx->transform().SetParent(nullptr, true);
    // On a later life the effect is still parentless where the last burst left it, so it has to be
    // moved here explicitly.
    fx->transform().SetPosition(transform().position());
    fx->SetActive(false);
    fx->SetActive(true);
}

void TeenRoachBehaviour::OnObjectSpawn() {
    // A teen from the pool starts whole: the last life's burst must not leave it immune.
    _exploding = false;
    if (_animator) _animator->SetBool(ExplodingParam(), false);
    RoachBehaviour::OnObjectSpawn();
    // Last, because the base respawn resets only the shared parts and leaves starting the machine
    // to the derived class.
    _stateMachine.Initialize(&_idleState);
}

}  // namespace game
