/*
 * Carries one ally attack from start to end as a state. Enter starts the clock, LogicUpdate
 * advances it, and Transition either turns the ally or, once time is up, moves the group on to
 * chasing. Exit prepares the watches and the target for whatever state follows.
 */
#include "allies/AllyAttackState.h"

#include "allies/AllyCombatGroup.h"
#include "allies/BaseAllyBehaviour.h"
#include "core/TransformExtensions.h"
#include "core/Vector3Extension.h"
#include "enemies/states/StateGroup.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

namespace game::AI {

HB_REGISTER_STRUCT(AllyAttackState)

void AllyAttackState::Reflect(engine::Reflector<AllyAttackState>& r) {
    r.Field(HB_FIELD(_attackTime));
}

BaseAllyBehaviour* AllyAttackState::Ally() const {
    return EntityAs<BaseAllyBehaviour>();
}

void AllyAttackState::Enter() {
    // A new timer on every entry, so a repeated attack does not inherit the elapsed time of the
    // last one.
    _attackTimer = MyTimer(_attackTime, 0, true);
    Ally()->StartAttack();
}

void AllyAttackState::LogicUpdate() {
    _attackTimer.Tick(engine::Time::deltaTime());
}

void AllyAttackState::Transition() {
    // Tested before the target, so the attack still ends when the target is gone.
    if (_attackTimer.Finished()) {
        Group()->ChangeState(AllyCombatGroup::ChasingState);
        return;
    }
    BaseAllyBehaviour* ally = Ally();
    if (!ally->TargetExist()) return;
    engine::Vector3 flat = Vector3Extension::ExcludeY(engine::Mathf::Normalized(
        ally->Target()->transform().position() - ally->transform().position()));
    TransformExtensions::LookInDirection(ally->transform(), flat,
                                         TurnSpeed * engine::Time::deltaTime());
}

void AllyAttackState::Exit() {
    BaseAllyBehaviour* ally = Ally();
    ally->AttackWatch().Reset();
    // A target lost during the attack is replaced at once, and the scan watch then starts a new
    // interval.
    if (!ally->TargetExist()) {
        ally->UpdateTarget();
        ally->ScanWatch().Reset();
    }
}

}  // namespace game::AI
