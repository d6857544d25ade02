/*
 * Plays the slam that closes a charge. Enter starts two clocks side by side: a timer that decides
 * when the state ends, and a coroutine that waits and then deals the damage. Neither waits for the
 * other, so with the default values the blow lands after 1 second and the alpha leaves after 2.
 */
#include "enemies/states/AlphaRamAttackState.h"

#include "core/GameConstants.h"
#include "enemies/AlphaRoach.h"
#include "enemies/states/RoachCombatGroup.h"
#include "enemies/states/StateGroup.h"
#include "platform/animation/Animator.h"
#include "platform/camera/CameraImpulse.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/time/Time.h"

namespace game::AI {

HB_REGISTER_STRUCT(AlphaRamAttackState)

void AlphaRamAttackState::Reflect(engine::Reflector<AlphaRamAttackState>& r) {
    r.Field(HB_FIELD(_ramAttackRange))
        .Field(HB_FIELD(_attackTime))
        .Field(HB_FIELD(_applyDamageDeley))
        .Field(HB_FIELD(_attackParticles))
        .Field(HB_FIELD(_slamShake))
        .Field(HB_FIELD(_slamShakeReach));
}

void AlphaRamAttackState::Enter() {
    auto* alpha = EntityAs<AlphaRoach>();
    _attackTimer = MyTimer(_attackTime, 0, true);
    // The alpha owns the routine: its deactivation stops a blow still pending.
    alpha->StartCoroutine(RamAttack(_applyDamageDeley));
    alpha->EnableAvoiding = false;
}

engine::Routine AlphaRamAttackState::RamAttack(float deley) {
    auto* alpha = EntityAs<AlphaRoach>();
    if (engine::Animator* a = alpha->Animator()) a->SetTrigger(AlphaRoach::RamAttackParam());
    if (engine::GameObject* fx = _attackParticles.get()) {
        // Off first, so that an effect still active from an earlier blow goes through activation
        // again.
        fx->SetActive(false);
        fx->SetActive(true);
    }
    co_await engine::WaitSeconds(deley);
    engine::CameraImpulse::Generate(alpha->transform().position(), _slamShake, _slamShakeReach);
    // The position is read after the wait, so the area is centred on where the alpha stands when
    // the blow lands.
    for (EntityBehaviour* e : alpha->GetEnemiesAround(alpha->transform().position(),
                                                      _ramAttackRange, GameConstants::AllyMask()))
        e->TakeDamage(AttackInfo(alpha->Damage(), alpha, false));
}

void AlphaRamAttackState::LogicUpdate() {
    _attackTimer.Tick(engine::Time::deltaTime());
}

void AlphaRamAttackState::Transition() {
    if (_attackTimer.Finished()) Group()->ChangeState(RoachCombatGroup::ChasingState);
}

void AlphaRamAttackState::Exit() {
    auto* alpha = EntityAs<AlphaRoach>();
    alpha->EnableAvoiding = true;
    // Reset on leaving rather than on entry, so the time spent in the blow does not count towards
    // the next charge or bite.
    alpha->RamWatch.Reset();
    alpha->AttackWatch().Reset();
}

}  // namespace game::AI
