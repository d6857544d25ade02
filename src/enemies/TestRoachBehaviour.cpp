#include "enemies/TestRoachBehaviour.h"

#include "enemies/states/RoachCombatGroup.h"
#include "enemies/states/RoachNonCombatGroup.h"
#include "enemies/states/RoachRetreatingGroup.h"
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
    _nonCombatGroup = std::make_unique<AI::RoachNonCombatGroup>();
    _combatGroup = std::make_unique<AI::RoachCombatGroup>();
    _retreatingGroup = std::make_unique<AI::RoachRetreatingGroup>();
    _idleState.Initialize(this, &_stateMachine, _nonCombatGroup.get());
    _chasingState.Initialize(this, &_stateMachine, _combatGroup.get());
    _attackingState.Initialize(this, &_stateMachine, _combatGroup.get());
    _retreatingState.Initialize(this, &_stateMachine, _retreatingGroup.get());
    _circlingState.Initialize(this, &_stateMachine, _retreatingGroup.get());
    _rageState.Initialize(this, &_stateMachine, nullptr);
    _nonCombatGroup->Initialize(&_stateMachine, this, &_idleState);
    _combatGroup->Initialize(&_stateMachine, this, &_chasingState);
    _retreatingGroup->Initialize(&_stateMachine, this, &_retreatingState);
    for (AI::State* s :
         {static_cast<AI::State*>(&_idleState), static_cast<AI::State*>(&_chasingState),
          static_cast<AI::State*>(&_attackingState), static_cast<AI::State*>(&_retreatingState),
          static_cast<AI::State*>(&_circlingState), static_cast<AI::State*>(&_rageState)})
        _stateMachine.AddState(s);
    _stateMachine.Initialize(&_idleState);
}

void TestRoachBehaviour::ProcessTargetApear() {
    RollRage(_rageChance, _rageState);
}

void TestRoachBehaviour::CustomAttack() {
    if (!TargetExist() || IsDead()) return;
    Target()->TakeDamage(AttackInfo(_damage, this, false));
}

void TestRoachBehaviour::OnObjectSpawn() {
    RoachBehaviour::OnObjectSpawn();
    _stateMachine.Initialize(&_idleState);
}

}  // namespace game
