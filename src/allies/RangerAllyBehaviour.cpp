/*
 * Builds the ranger's states and fires its bursts. Awake finds the melee ally, creates the groups,
 * wires the states to them and starts the machine in idle. StartAttack in the base launches
 * ApplyDamageDeleyed, which waits for the weapon's delay, aims once at the target and fires
 * _bulletCount shots, each bent at random by GetSpreadDirection. The coroutine does not depend on
 * the attack state still being active.
 */
#include "allies/RangerAllyBehaviour.h"

#include <cmath>

#include "allies/AllyNonCombatGroup.h"
#include "allies/MeleeAllyBehaviour.h"
#include "allies/RangerCombatGroup.h"
#include "combat/ShootingBehaviour.h"
#include "combat/WeaponData.h"
#include "entities/IHandleSlowDown.h"
#include "entities/PlayerBehaviour.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/object/World.h"

namespace game {

HB_REGISTER(RangerAllyBehaviour)

void RangerAllyBehaviour::Reflect(engine::Reflector<RangerAllyBehaviour>& r) {
    r.Field(HB_FIELD(_idleState))
        .Field(HB_FIELD(_retreatPlayerState))
        .Field(HB_FIELD(_moveToPlayerState))
        .Field(HB_FIELD(_standingState))
        .Field(HB_FIELD(_chasingState))
        .Field(HB_FIELD(_slowDownStrengh))
        .Field(HB_FIELD(_bulletCount))
        .Field(HB_FIELD(_spreadHorizontal))
        .Field(HB_FIELD(_spreadVertical));
}

engine::Transform* RangerAllyBehaviour::PlayerPosition() const {
    PlayerBehaviour* player = Player();
    return player ? player->RangerPoint() : nullptr;
}

BaseAllyBehaviour* RangerAllyBehaviour::AnotherAlly() const {
    return _melee.get();
}

void RangerAllyBehaviour::Awake() {
    BaseAllyBehaviour::Awake();
    _melee = engine::FindObjectOfType<MeleeAllyBehaviour>();
    // Created ahead of the loops below, which hand each state a raw pointer to its group.
    _nonCombatGroup = std::make_unique<AI::AllyNonCombatGroup>();
    _combatGroup = std::make_unique<AI::RangerCombatGroup>();
    for (AI::State* s : std::initializer_list<AI::State*>{
             &_idleState, &_retreatPlayerState, &_moveToCheckpointState, &_moveToPlayerState})
        s->Initialize(this, &_stateMachine, _nonCombatGroup.get());
    for (AI::State* s :
         std::initializer_list<AI::State*>{&_standingState, &_chasingState, &_attackState})
        s->Initialize(this, &_stateMachine, _combatGroup.get());
    _nonCombatGroup->Initialize(&_stateMachine, this, &_idleState);
    _combatGroup->Initialize(&_stateMachine, this, &_standingState);
    for (AI::State* s : std::initializer_list<AI::State*>{
             &_idleState, &_retreatPlayerState, &_moveToCheckpointState, &_moveToPlayerState,
             &_standingState, &_chasingState, &_attackState})
        _stateMachine.AddState(s);
    _stateMachine.Initialize(&_idleState);
}

engine::Vector3 RangerAllyBehaviour::GetSpreadDirection(const engine::Vector3& s) const {
    // Both turns keep the vector's length. The horizontal angle can go either way: at the default
    // limit of 0.05, (0, 0, 1) becomes about (0.05, 0, 0.999).
    float r1 = engine::Random::Range(0.0f, 1.0f);
    float v = _spreadVertical * r1;
    float sign = engine::Random::Range(-1.0f, 1.0f) >= 0 ? 1.0f : -1.0f;
    float r2 = engine::Random::Range(0.0f, 1.0f);
    float h = _spreadHorizontal * sign * r2;
    float x1 = std::cos(v) * s.x + std::sin(v) * s.y;
    float y1 = std::cos(v) * s.y - std::sin(v) * s.x;
    // This turn works on x1, the x already changed by the vertical turn, so the two steps cannot
    // be swapped freely.
    float x2 = std::cos(h) * x1 + std::sin(h) * s.z;
    float z2 = std::cos(h) * s.z - std::sin(h) * x1;
    return {x2, y1, z2};
}

engine::Routine RangerAllyBehaviour::ApplyDamageDeleyed(float deley) {
    co_await engine::WaitSeconds(deley);
    // The target may be lost during the wait, so it is checked only now; without one the whole
    // burst is dropped.
    if (!TargetExist() || !_shooting || !_shooting->Weapon()) co_return;
    const engine::Vector3 dir = engine::Mathf::Normalized(Target()->transform().position() -
                                                          _shooting->ShootPoint().position());
    const WeaponData* data = _shooting->Weapon()->Data();
    const float damage = data ? data->Damage() : 0;
    for (int i = 0; i < _bulletCount; ++i) {
        // Spreading twice adds up two random turns: with the defaults a shot can stray about 0.1
        // radians sideways, and small sideways errors are likelier than large ones.
        engine::Vector3 shot = GetSpreadDirection(GetSpreadDirection(dir));
        DamageList hits = _shooting->Shoot(shot, false);
        if (!hits || hits->empty()) continue;
        // Only the first entry of the hit list counts. If it has the ranger's own entity type, the
        // shot is spent without effect and the loop goes on to the next.
        ITakeDamage* first = hits->front();
        if (first->TypeOfEntity() == TypeOfEntity()) continue;
        first->TakeDamage(AttackInfo(damage, this, false));
        // Slowing is optional: an object without IHandleSlowDown just takes the damage.
        if (auto* slow = first->DamageableObject().GetComponent<IHandleSlowDown>())
            slow->TakeSlowDown(SlowDownTime, _slowDownStrengh);
    }
}

}  // namespace game
