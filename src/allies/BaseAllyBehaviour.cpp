/*
 * Drives the shared part of an ally from the engine's hooks: Update runs the state logic,
 * FixedUpdate the physics and LateUpdate the transitions, so a state change is decided after that
 * frame's logic. UpdateTarget turns GetChasingRadius into a search range, lets GetEnemy choose and
 * swaps the target when the choice is better, while an event from the player fills an empty target
 * slot. StartAttack launches the subclass's damage coroutine. A subclass's Awake calls this one
 * and then builds the groups and states, which are left unset here.
 */
#include "allies/BaseAllyBehaviour.h"

#include <glm/geometric.hpp>

#include "allies/AllyCombatGroup.h"
#include "allies/AllyNonCombatGroup.h"
#include "combat/ShootingBehaviour.h"
#include "combat/WeaponData.h"
#include "core/GameConstants.h"
#include "core/LevelStatus.h"
#include "enemies/EnemyBehaviour.h"
#include "enemies/HeadCrabBehaviour.h"
#include "entities/PlayerBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(BaseAllyBehaviour)

void BaseAllyBehaviour::Reflect(engine::Reflector<BaseAllyBehaviour>& r) {
    r.Field(HB_FIELD(ReturnedToPlayer))
        .Field(HB_FIELD(_chasingRadius))
        .Field(HB_FIELD(_chasingStopRadius))
        .Field(HB_FIELD(_attackRadius))
        .Field(HB_FIELD(_returnToPlayerRadius))
        .Field(HB_FIELD(_progressToUnimmortal))
        .Field(HB_FIELD(_viewMask));
}

namespace {
// The chest is a target of the player that the allies leave alone. It is known by its
// registered name, as the bot knows the mothers, so that the allies need not wait for it.
bool IsChest(const EntityBehaviour& e) {
    const engine::TypeInfo* chest = engine::Types::Find("ChestBehaviour");
    const engine::TypeInfo* type = e.GetTypeInfo();
    // If no type is registered under that name the answer is false, and the player's target is
    // taken like any other.
    return chest && type && type->IsA(*chest);
}
}  // namespace

BaseAllyBehaviour::BaseAllyBehaviour() = default;
BaseAllyBehaviour::~BaseAllyBehaviour() = default;

void BaseAllyBehaviour::Awake() {
    HumanBehaviour::Awake();
    _player = engine::FindObjectOfType<PlayerBehaviour>();
    if (_shooting && _shooting->Weapon()) {
        // Held from the start without a fire period: the ranger's bursts fire without one.
        _shooting->Weapon()->Equip(this, _shooting);
        if (_animator && _shooting->Weapon()->Data())
            _animator->SetFloat(Params().WeaponType,
                                static_cast<float>(_shooting->Weapon()->Data()->Type()));
    }
    if (PlayerBehaviour* player = _player.get())
        _playerTargetSubscription =
            player->OnTargetAppear.Subscribe([this] { ProcessPlayerTargetAppear(); }, this);
}

void BaseAllyBehaviour::OnDestroy() {
    HumanBehaviour::OnDestroy();
    // The callback captures this, so it must be removed before the ally is gone. The player may
    // have been destroyed first, hence the check.
    if (PlayerBehaviour* player = _player.get())
        player->OnTargetAppear.Unsubscribe(_playerTargetSubscription);
}

bool BaseAllyBehaviour::Thinking() const {
    return LevelStatus::Started() && !(_stats && _stats->IsDead());
}

void BaseAllyBehaviour::Update() {
    HumanBehaviour::Update();
    const float dt = engine::Time::deltaTime();
    // The watches tick outside the Thinking check, so time spent before the level starts counts
    // too.
    _attackWatch.Tick(dt);
    _scanWatch.Tick(dt);
    if (Thinking()) _stateMachine.LogicUpdate();
}

void BaseAllyBehaviour::FixedUpdate() {
    if (Thinking()) _stateMachine.PhysicsUpdate();
}

void BaseAllyBehaviour::LateUpdate() {
    if (Thinking()) _stateMachine.TransitionUpdate();
}

float BaseAllyBehaviour::AttackRate() const {
    if (!_shooting || !_shooting->Weapon() || !_shooting->Weapon()->Data()) return 0;
    return _shooting->Weapon()->Data()->FireRate();
}

float BaseAllyBehaviour::DistanceTo(const engine::Vector3& p) const {
    return glm::length(p - transform().position());
}

bool BaseAllyBehaviour::RequireReturning() const {
    PlayerBehaviour* player = _player.get();
    // With the default leash of 12, a distance of 12 is still inside and 12.1 is outside. Without
    // a player the ally is never called back.
    return player && DistanceTo(player->transform().position()) > _returnToPlayerRadius;
}

float BaseAllyBehaviour::TargetRadius() const {
    EntityBehaviour* t = Target();
    return t && t->Controller() ? t->Controller()->radius : 0.0f;
}

float BaseAllyBehaviour::TargetBody() const {
    EntityBehaviour* t = Target();
    // A capsule radius of 0.5 on a target scaled by 2 gives a body of 1. A target without a
    // controller counts as a point.
    return t ? TargetRadius() * t->transform().localScale().x : 0.0f;
}

void BaseAllyBehaviour::ProcessPlayerTargetAppear() {
    PlayerBehaviour* player = _player.get();
    if (TargetExist() || !player || !player->Target()) return;
    if (IsChest(*player->Target())) return;
    SetTarget(player->Target());
}

void BaseAllyBehaviour::TakeDamage(const AttackInfo& info) {
    // Damage without an attacker is dropped. With the default threshold of 0.5, a bite at progress
    // 0.49 does nothing and one at 0.5 goes through.
    if (!info.Attacker()) return;
    if (!dynamic_cast<const HeadCrabBehaviour*>(info.Attacker())) return;
    if (LevelStatus::Progress() >= _progressToUnimmortal) HumanBehaviour::TakeDamage(info);
}

void BaseAllyBehaviour::StartAttack() {
    if (_animator) _animator->SetTrigger(Params().Shoot);
    float deley = 0;
    if (_shooting && _shooting->Weapon() && _shooting->Weapon()->Data())
        deley = _shooting->Weapon()->Data()->ApplyDamageDeley();
    StartCoroutine(ApplyDamageDeleyed(deley));
}

float BaseAllyBehaviour::GetChasingRadius() const {
    PlayerBehaviour* player = _player.get();
    float dist = player ? DistanceTo(player->transform().position()) : 0.0f;
    // With the defaults the limit is 12 + 10 - dist - 1 = 21 - dist: at 8 units from the player it
    // is 13, so the full radius of 10 holds, and at 15 it is 6. Past 21 it turns negative, which
    // GetEnemy answers with no enemy.
    float limit = _returnToPlayerRadius + _chasingStopRadius - dist - 1;
    if (_chasingRadius < 0) return 0;
    return _chasingRadius <= limit ? _chasingRadius : limit;
}

EnemyBehaviour* BaseAllyBehaviour::GetEnemy(float range) const {
    if (range < 0) return nullptr;
    const engine::Vector3 position = transform().position();
    std::vector<EnemyBehaviour*> visible;
    const engine::Vector3 eye =
        _shooting && _shooting->Weapon() ? _shooting->ShootPoint().position() : position;
    for (EntityBehaviour* e : GetEnemiesAround(position, range, GameConstants::EnemyMask())) {
        auto* enemy = dynamic_cast<EnemyBehaviour*>(e);
        if (!enemy) continue;
        engine::Vector3 v = enemy->transform().position() - position;
        float length = glm::length(v);
        // Anything on _viewMask along the ray hides the enemy. At zero distance the ray is
        // skipped, since its direction would divide by zero.
        if (length > 0 && engine::Physics::Raycast(eye, v / length, length, _viewMask)) continue;
        visible.push_back(enemy);
    }
    if (visible.empty()) return nullptr;

    // Gathers the enemies that share the top priority: priorities 1, 3, 3, 2 leave the two with 3.
    // A higher one restarts the list.
    std::vector<EnemyBehaviour*> best{visible.front()};
    for (std::size_t i = 1; i < visible.size(); ++i) {
        if (visible[i]->Priority() > best.front()->Priority())
            best.assign(1, visible[i]);
        else if (visible[i]->Priority() == best.front()->Priority())
            best.push_back(visible[i]);
    }
    auto dropIfChoice = [&best](EntityBehaviour* taken) {
        // The last candidate is never dropped, so an enemy is still found when all are being
        // fought. The other ally's target goes first: of two candidates, one fought by the ally
        // and one by the player, the player's remains.
        if (!taken || best.size() < 2) return;
        auto it = std::find(best.begin(), best.end(), taken);
        if (it != best.end()) best.erase(it);
    };
    if (BaseAllyBehaviour* other = AnotherAlly(); other && other->TargetExist())
        dropIfChoice(other->Target());
    if (PlayerBehaviour* player = _player.get(); player && player->TargetExist())
        dropIfChoice(player->Target());

    EnemyBehaviour* nearest = nullptr;
    float nearestDistance = 0;
    for (EnemyBehaviour* e : best) {
        float d = DistanceTo(e->transform().position());
        if (!nearest || d < nearestDistance) {
            nearest = e;
            nearestDistance = d;
        }
    }
    return nearest;
}

void BaseAllyBehaviour::UpdateTarget() {
    EnemyBehaviour* candidate = GetEnemy(GetChasingRadius());
    if (!candidate) return;
    EntityBehaviour* current = TargetExist() ? Target() : nullptr;
    // The scan can miss the current target, for instance behind a wall; a nearer candidate then
    // wins even with a lower priority. If the scan returns the current target itself, neither
    // comparison holds and nothing is set again.
    bool take =
        !current || current->Priority() < candidate->Priority() ||
        DistanceTo(current->transform().position()) > DistanceTo(candidate->transform().position());
    if (!take) return;
    SetTarget(candidate);
    SetPathfindingTarget(&candidate->transform());
}

}  // namespace game
