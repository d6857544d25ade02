/*
 * Completes the shared roach with its own six states, a rage roll on new targets and a bite that
 * hurts only the current target.
 */
#include "enemies/TestRoachBehaviour.h"

#include "platform/data/ReflectionBuilder.h"

namespace game {

HB_REGISTER(TestRoachBehaviour)

void TestRoachBehaviour::Reflect(engine::Reflector<TestRoachBehaviour>& r) {
    r.Field(HB_FIELD(_rageChance))
        .Field(HB_FIELD(_chasingState))
        .Field(HB_FIELD(_attackingState))
        .Field(HB_FIELD(_retreatingState))
        .Field(HB_FIELD(_circlingState))
        .Field(HB_FIELD(_rageState));
}

void TestRoachBehaviour::Awake() {
    RoachBehaviour::Awake();
    SetUpMachine(_idleState, _chasingState, _attackingState, _retreatingState, _circlingState,
                 _rageState);
}

void TestRoachBehaviour::ProcessTargetApear() {
    RollRage(_rageChance, _rageState);
}

void TestRoachBehaviour::CustomAttack() {
    // Runs after the bite's delay, when the target may be gone or the roach dead; the bite is then
    // dropped.
    if (!TargetExist() || IsDead()) return;
    Target()->TakeDamage(AttackInfo(_damage, this, false));
}

void TestRoachBehaviour::OnObjectSpawn() {
    RoachBehaviour::OnObjectSpawn();
    // Must follow the base respawn, whose new target may roll a rage.
    _stateMachine.Initialize(&_idleState);
}

}  // namespace game
