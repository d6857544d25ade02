#include "enemies/TeenRoachBehaviour.h"

#include "core/GameConstants.h"
#include "enemies/states/RoachCombatGroup.h"
#include "enemies/states/RoachNonCombatGroup.h"
#include "enemies/states/RoachRetreatingGroup.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"

namespace game {

HB_REGISTER(TeenRoachBehaviour)

void TeenRoachBehaviour::Reflect(engine::Reflector<TeenRoachBehaviour>& r) {
    r.Field(HB_FIELD(_explodeRadius))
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
         std::initializer_list<AI::State*>{&_idleState, &_chasingState, &_attackingState,
                                           &_retreatingState, &_circlingState, &_rageState})
        _stateMachine.AddState(s);
    _stateMachine.Initialize(&_idleState);
}

void TeenRoachBehaviour::ProcessTargetApear() {
    RollRage(_rageChance, _rageState);
}

void TeenRoachBehaviour::StartAttack(float deley) {
    RoachBehaviour::StartAttack(deley);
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
    PlayExplodeParticles();
    if (!_stats) return;
    _stats->SetDisableTime(BurstDisableTime);
    // Straight to the stats: the exploding guard is for others' hits.
    _stats->TakeDamage(_stats->MaxHealth());
}

void TeenRoachBehaviour::PlayExplodeParticles() {
    engine::GameObject* fx = _explodeParticles.get();
    if (!fx) return;
    fx->transform().SetParent(nullptr, true);
    fx->transform().SetPosition(transform().position());
    fx->SetActive(false);
    fx->SetActive(true);
}

void TeenRoachBehaviour::OnObjectSpawn() {
    // A teen from the pool starts whole: the last life's burst must not leave it immune.
    _exploding = false;
    if (_animator) _animator->SetBool(ExplodingParam(), false);
    RoachBehaviour::OnObjectSpawn();
    _stateMachine.Initialize(&_idleState);
}

}  // namespace game
