/*
 * Builds the melee ally's states and turns a started attack into a blow. Awake finds the ranger,
 * creates the two groups, ties the states to them and starts the machine in idle. StartAttack in
 * the base launches ApplyDamageDeleyed, which waits for the weapon's delay and then strikes the
 * enemies around the damage point, whether or not the target is still among them.
 */
#include "allies/MeleeAllyBehaviour.h"

#include <glm/geometric.hpp>

#include "allies/AllyCombatGroup.h"
#include "allies/AllyNonCombatGroup.h"
#include "allies/RangerAllyBehaviour.h"
#include "combat/ShootingBehaviour.h"
#include "combat/WeaponData.h"
#include "core/GameConstants.h"
#include "enemies/EnemyBehaviour.h"
#include "entities/PlayerBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/object/World.h"

namespace game {

HB_REGISTER(MeleeAllyBehaviour)

void MeleeAllyBehaviour::Reflect(engine::Reflector<MeleeAllyBehaviour>& r) {
    r.Field(HB_FIELD(_applyDamageRadius))
        .Field(HB_FIELD(_damagePoint))
        .Field(HB_FIELD(_recoildStrength))
        .Field(HB_FIELD(_slowDownStrengh))
        .Field(HB_FIELD(_idleState))
        .Field(HB_FIELD(_retreatPlayerState))
        .Field(HB_FIELD(_moveToPlayerState))
        .Field(HB_FIELD(_chasingState))
        .Field(HB_FIELD(_attackState));
}

int MeleeAllyBehaviour::IsMeleeAttackParam() {
    static const int id = engine::Animator::StringToHash("IsMelee");
    return id;
}

engine::Transform* MeleeAllyBehaviour::PlayerPosition() const {
    PlayerBehaviour* player = Player();
    return player ? player->MeleePoint() : nullptr;
}

BaseAllyBehaviour* MeleeAllyBehaviour::AnotherAlly() const {
    return _ranger.get();
}

engine::Transform* MeleeAllyBehaviour::DamagePoint() const {
    engine::GameObject* p = _damagePoint.get();
    return p ? &p->transform() : nullptr;
}

void MeleeAllyBehaviour::Awake() {
    BaseAllyBehaviour::Awake();
    _ranger = engine::FindObjectOfType<RangerAllyBehaviour>();
    // The groups must exist before the states are initialized, because each state is handed a raw
    // pointer to its group.
    _nonCombatGroup = std::make_unique<AI::AllyNonCombatGroup>();
    _combatGroup = std::make_unique<AI::AllyCombatGroup>();
    for (AI::State* s : std::initializer_list<AI::State*>{
             &_idleState, &_retreatPlayerState, &_moveToCheckpointState, &_moveToPlayerState})
        s->Initialize(this, &_stateMachine, _nonCombatGroup.get());
    _chasingState.Initialize(this, &_stateMachine, _combatGroup.get());
    _attackState.Initialize(this, &_stateMachine, _combatGroup.get());
    _nonCombatGroup->Initialize(&_stateMachine, this, &_idleState);
    _combatGroup->Initialize(&_stateMachine, this, &_chasingState);
    // The machine receives pointers to member states, so the ally keeps owning them. All are added
    // before the machine starts, since later changes ask for a state by name.
    for (AI::State* s : std::initializer_list<AI::State*>{
             &_idleState, &_retreatPlayerState, &_moveToCheckpointState, &_moveToPlayerState,
             &_chasingState, &_attackState})
        _stateMachine.AddState(s);
    _stateMachine.Initialize(&_idleState);
    if (_animator) _animator->SetBool(IsMeleeAttackParam(), true);
}

engine::Routine MeleeAllyBehaviour::ApplyDamageDeleyed(float deley) {
    co_await engine::WaitSeconds(deley);
    // The watch restarts when the blow lands, not when the swing begins. It does so even if the
    // target has gone during the delay, so a lost blow costs the wait as well.
    _attackWatch.Reset();
    if (!TargetExist()) co_return;
    engine::Vector3 toTarget = Target()->transform().position() - transform().position();
    // Height is dropped before normalizing, so the push is level and does not depend on distance:
    // a target offset of (3, 2, 4) gives (0.6, 0, 0.8), and the default strength of 100 makes it
    // (60, 0, 80).
    toTarget.y = 0;
    const engine::Vector3 push = engine::Mathf::Normalized(toTarget) * _recoildStrength;
    engine::Transform* point = DamagePoint();
    const engine::Vector3 centre = point ? point->position() : transform().position();
    // Without weapon data the blow does 0 damage but still pushes and slows.
    float damage = 0;
    if (_shooting && _shooting->Weapon() && _shooting->Weapon()->Data())
        damage = _shooting->Weapon()->Data()->Damage();
    for (EntityBehaviour* e :
         GetEnemiesAround(centre, _applyDamageRadius, GameConstants::EnemyMask())) {
        auto* enemy = dynamic_cast<EnemyBehaviour*>(e);
        if (!enemy) continue;
        enemy->TakeRecoil(push);
        enemy->TakeSlowDown(SlowDownTime, _slowDownStrengh);
        enemy->TakeDamage(AttackInfo(damage, this, false));
    }
}

}  // namespace game
