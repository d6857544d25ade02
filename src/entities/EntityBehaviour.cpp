/*
 * Holds what entities share: a target, a record of movement, and the reaction to damage and death.
 * MoveToPoint and MoveInDirection store speed and direction and mark the entity as moved; Update
 * clears that record once a frame has passed without such a call. Damage goes to the stats
 * component, whose events come back as ProcessDeath and ProcessHealthReset. Controller and stats
 * are both optional, and the methods that use them check for null.
 */
#include "entities/EntityBehaviour.h"

#include <algorithm>
#include <cmath>

#include "core/CapsuleControllerExtensions.h"
#include "core/GameConstants.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(EntityBehaviour)

void EntityBehaviour::Reflect(engine::Reflector<EntityBehaviour>& r) {
    r.Field(HB_FIELD(_priority));
}

AttackInfo::AttackInfo(float damage, EntityBehaviour* attacker, bool isCritical,
                       std::string_view weapon)
    : _damage(damage), _attacker(attacker), _isCritical(isCritical), _weapon(weapon) {}

void EntityBehaviour::Awake() {
    _controller = gameObject().GetComponent<engine::CharacterController>();
    _stats = gameObject().GetComponent<EntityStats>();
    // Gathered once, from this object only; colliders on children or added later are not switched
    // at death.
    _attachedColliders = gameObject().GetComponents<engine::Collider>();
    if (_stats) {
        // Through the overridable operations, so subclasses' versions run.
        _diedSubscription = _stats->OnDied.Subscribe([this] { ProcessDeath(); }, this);
        _resetSubscription =
            _stats->OnHealthReseted.Subscribe([this] { ProcessHealthReset(); }, this);
    }
}

void EntityBehaviour::OnDestroy() {
    if (_stats) {
        _stats->OnDied.Unsubscribe(_diedSubscription);
        _stats->OnHealthReseted.Unsubscribe(_resetSubscription);
    }
}

void EntityBehaviour::Update() {
    // The mark lasts one Update: a move keeps the record through the next call, and the one after
    // clears it unless the entity moved again.
    if (!_isMoved) ResetMovementParam();
    _isMoved = false;
    if (!TargetExist()) ResetTarget();
}

// Beyond being set, the target must be alive, active and of another type. One without stats cannot
// count as dead here and is taken for a Player.
bool EntityBehaviour::TargetExist() const {
    EntityBehaviour* t = _target.get();
    if (!t) return false;
    if (t->_stats && t->_stats->IsDead()) return false;
    if (!t->gameObject().activeInHierarchy()) return false;
    return t->TypeOfEntity() != TypeOfEntity();
}

void EntityBehaviour::MoveToPoint(const engine::Vector3& point, float speed) {
    _currentSpeed = speed;
    _moveDirection = engine::Mathf::Normalized(point - transform().position());
    MoveToPointUnprocessed(point, speed);
    _isMoved = true;
}

void EntityBehaviour::MoveInDirection(const engine::Vector3& direction, float speed) {
    _currentSpeed = speed;
    _moveDirection = engine::Mathf::Normalized(direction);
    if (_controller) _controller->Move(_moveDirection * speed * engine::Time::deltaTime());
    _isMoved = true;
}

// Moves the capsule without touching the recorded speed, direction or moved mark, so Update does
// not see it as movement.
void EntityBehaviour::MoveToPointUnprocessed(const engine::Vector3& point, float speed) {
    if (_controller)
        CapsuleControllerExtensions::MoveToPoint(*_controller, transform().position(), point,
                                                 speed * engine::Time::deltaTime());
}

void EntityBehaviour::MoveInDirectionUnprocessed(const engine::Vector3& direction, float speed) {
    // The direction is not normalised here: length 2 at speed 3 asks for 6 units per second.
    if (_controller) _controller->Move(direction * speed * engine::Time::deltaTime());
}

void EntityBehaviour::ResetMovementParam() {
    _currentSpeed = 0;
    _moveDirection = engine::Vector3(0, 0, 0);
}

void EntityBehaviour::TeleportTo(const engine::Vector3& position) {
    // A live controller would put the capsule back where it was.
    if (_controller) _controller->SetEnabled(false);
    transform().SetPosition(position);
    if (_controller) _controller->SetEnabled(true);
}

void EntityBehaviour::SetTarget(engine::GameObject* target) {
    if (!target || target == &gameObject()) return;
    SetTarget(target->GetComponent<EntityBehaviour>());
}

void EntityBehaviour::SetTarget(EntityBehaviour* target) {
    // Setting the same target again raises no event, and replacing one target with another raises
    // only OnTargetAppear.
    if (!target || target == this || target == _target.get()) return;
    if (target->TypeOfEntity() == TypeOfEntity()) return;
    // Assigned before the event, so handlers already see the new target.
    _target = target;
    OnTargetAppear.Raise();
}

void EntityBehaviour::ResetTarget() {
    _target.reset();
    OnTargetDisappear.Raise();
}

std::vector<EntityBehaviour*> EntityBehaviour::GetEnemiesAround(const engine::Vector3& centre,
                                                                float radius, int mask) const {
    std::vector<EntityBehaviour*> out;
    for (engine::Collider* c : engine::Physics::OverlapSphere(centre, radius, mask)) {
        auto* e = c->gameObject().GetComponent<EntityBehaviour>();
        if (!e || e == this) continue;
        // The overlap gives one entry per collider, so an entity with two of them would otherwise
        // be listed twice.
        if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    }
    return out;
}

std::vector<EntityBehaviour*> EntityBehaviour::GetEnemiesAround(const engine::Vector3& centre,
                                                                float radius, int mask,
                                                                EntityType type) const {
    std::vector<EntityBehaviour*> out;
    for (engine::Collider* c : engine::Physics::OverlapSphere(centre, radius, mask)) {
        auto* e = c->gameObject().GetComponent<EntityBehaviour>();
        if (!e || e == this) continue;
        // The type is compared with the argument, not with this entity's own, so this can find
        // allies too.
        if (e->TypeOfEntity() == type) out.push_back(e);
    }
    return out;
}

// Compare the result with a squared radius: from the origin, the point (3, 5, 4) gives 25, its
// height ignored.
float EntityBehaviour::FlatDistanceSq(const engine::Vector3& p) const {
    engine::Vector3 a = transform().position();
    float dx = a.x - p.x, dz = a.z - p.z;
    return dx * dx + dz * dz;
}

// Turns a world direction into the entity's own frame by undoing its heading. Facing +X, a is 90,
// and the direction (1, 0, 0) comes out as (0, 0, 1), straight ahead.
engine::Vector3 EntityBehaviour::GetAnimatorMovementDirection(const engine::Vector3& direction,
                                                              float /*speed*/) const {
    engine::Vector3 f = transform().forward();
    float a = engine::Mathf::Angle(f, engine::Vectors::forward);
    // The angle has no sign, so the side is taken from x.
    if (f.x < 0) a = -a;
    float t = a * engine::Mathf::Deg2Rad;
    float x = std::cos(t) * direction.x - std::sin(t) * direction.z;
    float z = std::cos(t) * direction.z + std::sin(t) * direction.x;
    engine::Vector3 n = engine::Mathf::Normalized(engine::Vector3(x, 0, z));
    auto round3 = [](float v) { return engine::Mathf::RoundHalfToEven(v * 1000.0f) / 1000.0f; };
    return {round3(n.x), 0, round3(n.z)};
}

float EntityBehaviour::GetAnimatorMovementParam(float walkingSpeed, float runningSpeed,
                                                float speed) {
    // Answered early, so a walking speed of zero does not lead to zero divided by zero.
    if (speed == 0) return 0;
    if (speed <= walkingSpeed) return 0.5f * speed / walkingSpeed;
    // With walking 2 and running 4, speed 1 gives 0.25, speed 2 gives 0.5 and speed 3 gives 0.875.
    if (speed <= runningSpeed) return 0.5f * speed / runningSpeed + 0.5f;
    return 1;
}

EntityType EntityBehaviour::TypeOfEntity() const {
    return _stats ? _stats->Type() : EntityType::Player;
}
float EntityBehaviour::MaxHealth() const {
    return _stats ? _stats->MaxHealth() : 0;
}
float EntityBehaviour::CurrentHealth() const {
    return _stats ? _stats->CurrentHealth() : 0;
}

void EntityBehaviour::TakeDamage(const AttackInfo& info) {
    // Stored first, so handlers that run while the stats take the damage can read this hit.
    _lastAttackInfo = info;
    EntityBehaviour* by = info.Attacker();
    std::string_view weapon = info.Weapon();
    if (weapon.empty() && by) weapon = by->HeldWeaponName();
    if (_stats)
        _stats->TakeDamageFrom(info.IsCritical() ? 999.0f : info.Damage(),
                               by ? std::string_view(by->gameObject().name()) : "", weapon);
}

// Moves the body to layer 0 and switches off its collision. The old layer is not saved;
// ProcessHealthReset picks one again from the entity type.
void EntityBehaviour::ProcessDeath() {
    gameObject().SetLayer(0);
    if (_controller) _controller->SetEnabled(false);
    for (engine::Collider* c : _attachedColliders) c->SetEnabled(false);
}

void EntityBehaviour::ProcessHealthReset() {
    bool player = _stats && _stats->Type() == EntityType::Player;
    gameObject().SetLayer(player ? GameConstants::AllyLayerIndex : GameConstants::EnemyLayerIndex);
    if (_controller) _controller->SetEnabled(true);
    for (engine::Collider* c : _attachedColliders) c->SetEnabled(true);
}

}  // namespace game
