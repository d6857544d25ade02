/*
 * Runs the player's automatic combat from Update: scan for a target, turn towards it, and start
 * TryShoot once it is in reach and in front. TryShoot is a routine spread over several waits, and
 * _attackFinished is the lock between the two: while it is false, Update neither scans nor starts
 * another attack. _requireDeley carries the need for an aim pause from Update into the next
 * attack. Bonus weapons run in a routine of their own and change the held weapon through the
 * shooting component, so an attack may find a different weapon after a wait.
 */
#include "combat/PlayerAimBehaviour.h"

#include <algorithm>
#include <memory>

#include "combat/ShootingBehaviour.h"
#include "combat/WeaponObject.h"
#include "core/GameConstants.h"
#include "core/LevelStatus.h"
#include "core/TransformExtensions.h"
#include "entities/EntityStats.h"
#include "entities/HumanBehaviour.h"
#include "entities/PlayerBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/object/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(PlayerAimBehaviour)

void PlayerAimBehaviour::Reflect(engine::Reflector<PlayerAimBehaviour>& r) {
    r.Field(HB_FIELD(_scanTime))
        .Field(HB_FIELD(_entityMask))
        .Field(HB_FIELD(_rotationSpeed))
        .Field(HB_FIELD(_healthToCrit))
        .Field(HB_FIELD(_weaponHandler));
}

namespace {

struct AimIds {
    int Shoot = engine::Animator::StringToHash("Shoot");
    int IsMelee = engine::Animator::StringToHash("IsMelee");
    int WeaponType = engine::Animator::StringToHash("WeaponType");
    int AttackNumber = engine::Animator::StringToHash("AttackNumber");
};

// The names are hashed once, on the first call, and shared by all instances.
const AimIds& Ids() {
    static const AimIds ids;
    return ids;
}

// Zero without a controller, so distances are then measured to the entity's centre.
float CapsuleRadius(const EntityBehaviour& e) {
    engine::CharacterController* c = e.Controller();
    return c ? c->radius : 0.0f;
}

// Ignores height, so a target on a step or slope is not judged farther away than it is on the
// ground.
float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
    return glm::length(engine::Vector2(a.x - b.x, a.z - b.z));
}

bool IsMelee(const WeaponObject* w) {
    return w && w->Data() && w->Data()->Type() == WeaponType::Bat;
}

}  // namespace

int PlayerAimBehaviour::ShootTriggerParam() {
    return Ids().Shoot;
}
int PlayerAimBehaviour::IsMeleeParam() {
    return Ids().IsMelee;
}
int PlayerAimBehaviour::WeaponTypeParam() {
    return Ids().WeaponType;
}
int PlayerAimBehaviour::AttackNumberParam() {
    return Ids().AttackNumber;
}

engine::Transform* PlayerAimBehaviour::WeaponHandler() const {
    engine::GameObject* o = _weaponHandler.get();
    return o ? &o->transform() : nullptr;
}

WeaponObject* PlayerAimBehaviour::HeldWeapon() const {
    ShootingBehaviour* s = _shooting.get();
    return s ? s->Weapon() : nullptr;
}

void PlayerAimBehaviour::Awake() {
    _player = gameObject().GetComponent<PlayerBehaviour>();
    if (_player) _player->SetAim(this);
    _shooting = gameObject().GetComponent<ShootingBehaviour>();
    _animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    // Needs both _shooting and _animator, so it comes after they are looked up. The subscription
    // below repeats it on each weapon change.
    WriteWeaponParams();
    _scanTimer = MyTimer(_scanTime, 0, true);
    if (ShootingBehaviour* s = _shooting.get())
        _weaponChangedSubscription =
            s->OnWeaponChanged.Subscribe([this] { WriteWeaponParams(); }, this);
}

// Without an animator, a weapon or its data the parameters keep their last values.
void PlayerAimBehaviour::WriteWeaponParams() {
    WeaponObject* w = HeldWeapon();
    if (!_animator || !w || !w->Data()) return;
    _animator->SetFloat(Ids().WeaponType, static_cast<float>(w->Data()->Type()));
    _animator->SetBool(Ids().IsMelee, IsMelee(w));
}

void PlayerAimBehaviour::Start() {
    // The fighting allies of the scene; each death counts once.
    for (HumanBehaviour* h : engine::FindObjectsOfType<HumanBehaviour>()) {
        if (h == _player || !h->CountsAsAlly() || !h->Stats()) continue;
        EntityStats* stats = h->Stats();
        _ally.emplace_back(stats);
        auto id = std::make_shared<engine::Event<EntityStats*>::Id>(0);
        *id = stats->OnDiedCB.Subscribe(
            [this, id](EntityStats* dead) {
                // Unsubscribing at the first death keeps an ally from being counted twice. The id
                // sits in a shared cell because Subscribe returns it only after this lambda has
                // been built.
                ++_allyDeadCount;
                dead->OnDiedCB.Unsubscribe(*id);
            },
            this);
    }
}

void PlayerAimBehaviour::OnDisable() {
    // Deactivation stops the routines; an attack cut short must not block every later one.
    _attackFinished = true;
    // Clears the handle so that SetBonusWeapon does not take the stopped routine for a running
    // bonus.
    _bonusRoutine = {};
}

// The handlers capture this, so they have to be removed before the object goes. The ally handlers
// are removed by owner, since their ids are kept only inside the lambdas.
void PlayerAimBehaviour::OnDestroy() {
    if (ShootingBehaviour* s = _shooting.get())
        s->OnWeaponChanged.Unsubscribe(_weaponChangedSubscription);
    for (auto& a : _ally)
        if (EntityStats* s = a.get()) s->OnDiedCB.UnsubscribeOwner(this);
}

void PlayerAimBehaviour::Update() {
    if (!LevelStatus::Started() || !_player || !_player->Stats() || _player->Stats()->IsDead())
        return;
    WeaponObject* weapon = HeldWeapon();
    if (!weapon || !weapon->Data()) return;
    float dt = engine::Time::deltaTime();
    _scanTimer.Tick(dt);

    EntityBehaviour* candidate = nullptr;
    if (_scanTimer.Finished() && _attackFinished) {
        std::vector<EntityBehaviour*> found;
        if (EntityBehaviour* e =
                GetTarget(GameConstants::EnemyMask(), weapon->Data()->VisionRadius()))
            found.push_back(e);
        if (EntityBehaviour* d = GetTarget(GameConstants::DestroyableMask(), DestroyableRadius))
            found.push_back(d);
        // Priority decides first and distance only breaks ties: a farther entity with a higher
        // priority beats a nearer one with a lower priority.
        if (!found.empty()) candidate = _player->GetNearestEnemy(GetPrioritedEnemy(found));
    }
    // Also true in frames without a scan while a target exists, so an attack that follows
    // another one waits the aim delay too.
    if (_player->Target() != candidate) _requireDeley = true;
    _player->SetTarget(candidate);

    engine::Vector3 position = transform().position();
    if (_player->TargetExist() &&
        FlatDistance(position, _player->Target()->transform().position()) >
            weapon->Data()->VisionRadius())
        _player->ResetTarget();

    // With no target the body follows the walking direction, and a standing player keeps the last
    // facing.
    if (!_player->TargetExist()) {
        if (_player->CurrentSpeed() != 0)
            TransformExtensions::LookInDirection(transform(), _player->MoveDirection(),
                                                 _rotationSpeed * dt);
        _player->ResetAimDirection();
        return;
    }

    EntityBehaviour* target = _player->Target();
    engine::Vector3 targetPosition = target->transform().position();
    float dist = glm::length(position - targetPosition);
    float r = CapsuleRadius(*target);
    TransformExtensions::LookToTarget(transform(), targetPosition, _rotationSpeed * dt);
    // Not null here: the weapon checked above was obtained through this same component.
    ShootingBehaviour* shooting = _shooting.get();
    if (weapon->Data()->AttackRadius() > dist - r && _attackFinished && shooting->CanShoot() &&
        ShootingBehaviour::CheckShootAngle(targetPosition - position, transform().forward(),
                                           ShootAngle))
        StartCoroutine(TryShoot());
    _player->UpdateAimDirection(weapon->ShootPoint().position());
}

EntityBehaviour* PlayerAimBehaviour::GetTarget(int mask, float radius) {
    if (!_player) return nullptr;
    std::vector<EntityBehaviour*> all =
        _player->GetEnemiesAround(transform().position(), radius, mask);
    if (all.empty()) return nullptr;
    WeaponObject* weapon = HeldWeapon();
    engine::Vector3 p = transform().position();
    // The ray starts at muzzle height but on the player's own axis, so a muzzle reaching past a
    // nearby obstacle does not let the player see around it.
    engine::Vector3 origin(p.x, weapon ? weapon->ShootPoint().position().y : p.y, p.z);
    std::vector<EntityBehaviour*> visible;
    for (EntityBehaviour* e : all) {
        engine::Vector3 d = e->transform().position() - origin;
        float l = glm::length(d);
        // An entity exactly at the origin gives no direction to cast along and is left out.
        if (l <= 0) continue;
        engine::RaycastHit hit;
        // A collider on one of the entity's children does not count as seeing it.
        if (engine::Physics::Raycast(origin, d / l, SightLength, hit, _entityMask) &&
            &hit.collider->gameObject() == &e->gameObject())
            visible.push_back(e);
    }
    return _player->GetNearestEnemy(visible);
}

// One pass: a higher priority restarts the list, an equal one joins it. Priorities 1, 3, 2, 3 give
// the second and fourth entries. An empty list gives an empty result; entries must not be null.
std::vector<EntityBehaviour*> PlayerAimBehaviour::GetPrioritedEnemy(
    const std::vector<EntityBehaviour*>& list) {
    std::vector<EntityBehaviour*> best;
    for (EntityBehaviour* x : list) {
        if (best.empty() || x->Priority() > best[0]->Priority())
            best.assign(1, x);
        else if (x->Priority() == best[0]->Priority())
            best.push_back(x);
    }
    return best;
}

// Despite the name, a lower value makes a critical hit more likely. With the default threshold
// 0.3, a roll of 40 against a target at 15% health gives g = 0.5, raised to the floor of 0.75, so
// 30; one dead ally halves that to 15.
float PlayerAimBehaviour::GetCritChance(const ITakeDamage& o) const {
    // A maximum health of zero counts as no health left, which avoids the division and goes on to
    // the roll.
    float f = o.MaxHealth() > 0 ? engine::Mathf::Clamp01(o.CurrentHealth() / o.MaxHealth()) : 0.0f;
    if (f > _healthToCrit) return 100;
    float roll = engine::Random::Range(0.0f, 100.0f);
    // The player's target, even when o is another entry of a multi-hit list.
    float g = 0;
    if (EntityBehaviour* t = _player ? _player->Target() : nullptr) {
        float threshold = t->MaxHealth() * _healthToCrit;
        if (threshold > 0) g = engine::Mathf::Clamp01(t->CurrentHealth() / threshold);
    }
    return roll * std::max(g, 0.75f) / static_cast<float>(_allyDeadCount + 1);
}

// One attack from aim pause to damage. The held weapon is fetched again after the waits because it
// may have been swapped or removed meanwhile, and the target is kept as a Ref because it may be
// gone by then.
engine::Routine PlayerAimBehaviour::TryShoot() {
    engine::Ref<EntityBehaviour> start = _player->Target();
    engine::Vector3 startPosition = start ? start->transform().position() : transform().position();
    // Cleared before the first wait, so later frames cannot start a second attack on top of this
    // one.
    _attackFinished = false;
    WeaponObject* weapon = HeldWeapon();
    co_await engine::WaitSeconds(_requireDeley && weapon ? weapon->Data()->AimDeley() : 0.0f);

    // Pre-shot: effects launched now aim at where the target stands.
    weapon = HeldWeapon();
    if (weapon) {
        // If the target is gone, the position taken at the start of the attack is used instead.
        if (EntityBehaviour* s = start.get()) startPosition = s->transform().position();
        engine::Vector3 muzzle = weapon->ShootPoint().position();
        ShootResult aimed(muzzle, startPosition - muzzle, startPosition, start.get());
        // Stored before the signal, so pre-shot handlers that ask the shooting component find the
        // same aim as the one passed to them.
        _shooting->SetShootResult(aimed);
        weapon->TriggerPreShoot(aimed);
        co_await engine::WaitSeconds(weapon->Data()->StartShootingDeley());
    }

    // Animation.
    _requireDeley = false;
    // Alternates between two attack animations: from the initial 0 the first attack plays 1, the
    // next 0, then 1 again.
    _animationAttackNumber += 1;
    if (_animationAttackNumber > 1) _animationAttackNumber = 0;
    if (_animator) {
        _animator->SetTrigger(Ids().Shoot);
        _animator->SetFloat(Ids().AttackNumber, static_cast<float>(_animationAttackNumber));
    }
    weapon = HeldWeapon();
    if (weapon) co_await engine::WaitSeconds(weapon->Data()->ApplyDamageDeley());

    // The shot, at whatever live target the player has now.
    weapon = HeldWeapon();
    if (weapon && _player->TargetExist()) {
        EntityBehaviour* t = _player->Target();
        const WeaponData& data = *weapon->Data();
        bool melee = IsMelee(weapon);
        float dist = glm::length(transform().position() - t->transform().position());
        float r = CapsuleRadius(*t);
        // A swing is lost on a new target, and tolerates one more radius of retreat.
        bool swingLost = melee && (t != start.get() || dist - r > data.AttackRadius() + r);
        // With reach 2 and a capsule radius of 0.5, an attack starts below 2.5 units from the
        // target's centre and the swing is lost beyond 3. Other weapons skip this test and fire at
        // the current target, even if it is not the one they aimed at.
        if (!swingLost) {
            engine::Vector3 muzzle = weapon->ShootPoint().position();
            DamageList list = _shooting->Shoot(t->transform().position() - muzzle, true);
            if (list) {
                for (std::size_t i = 0; i < list->size(); ++i) {
                    ITakeDamage* o = (*list)[i];
                    if (!o || o->TypeOfEntity() == _player->TypeOfEntity()) continue;
                    // Rolled before the damage is dealt, because the roll depends on the health
                    // the target has left.
                    float roll = GetCritChance(*o);
                    // Later entries take less: the divisors are 1, 1.5, 3, 4.5 and so on, so 30
                    // damage becomes 30, 20, 10. The index is the place in the list, so a skipped
                    // entry still uses up its step.
                    float damage = engine::Mathf::Clamp(
                        data.Damage() / std::max(static_cast<float>(i) * 1.5f, 1.0f), 0.0f, 999.0f);
                    o->TakeDamage(AttackInfo(damage, _player, roll < data.CritChance(),
                                             ToString(data.Name())));
                    OnAttackComplated.Raise(o);
                }
            } else if (dist - r < 1) {
                // Point blank: a refused or empty shot still lands, never critically.
                t->TakeDamage(AttackInfo(data.Damage(), _player, false, ToString(data.Name())));
                OnAttackComplated.Raise(t);
            }
        }
    }
    // Reached by a lost swing or a missing weapon or target too, so the lock opens whatever the
    // outcome; a routine stopped midway relies on OnDisable instead.
    _attackFinished = true;
}

void PlayerAimBehaviour::SetBonusWeapon(WeaponObject* weapon, float time) {
    if (!weapon || !_shooting) return;
    WeaponObject* last = HeldWeapon();
    if (_bonusRoutine) {
        // A new bonus replaces the running one; the weapon from before the first comes back.
        StopCoroutine(_bonusRoutine);
        if (WeaponObject* b = _bonusWeapon.get(); b && b != weapon)
            b->gameObject().SetActive(false);
        // Taken from the running bonus, not from the hand: if bonus A replaced the bat and B now
        // replaces A, the bat comes back after B. It has to be read before the new routine
        // overwrites the field.
        last = _weaponBeforeBonus.get();
    }
    _bonusRoutine = StartCoroutine(BonusRoutine(weapon, time, last));
    OnBonusEquiped.Raise(weapon, time);
}

engine::Routine PlayerAimBehaviour::BonusRoutine(WeaponObject* weapon, float time,
                                                 WeaponObject* last) {
    // Held as Refs across the wait, since either weapon may be destroyed before the time is up.
    engine::Ref<WeaponObject> bonus = weapon;
    engine::Ref<WeaponObject> previous = last;
    _bonusWeapon = weapon;
    _weaponBeforeBonus = last;
    if (last && last != weapon) last->gameObject().SetActive(false);
    weapon->gameObject().SetActive(true);
    if (engine::Transform* hand = WeaponHandler()) {
        // Parented without keeping the world position and then zeroed, so the weapon sits exactly
        // at the hand. Without a handler it stays where it is.
        weapon->transform().SetParent(hand, false);
        weapon->transform().SetLocalPositionAndRotation(engine::Vectors::zero,
                                                        engine::IdentityRotation());
    }
    _shooting->SetWeapon(weapon, _player);
    co_await engine::WaitSeconds(time);
    co_await engine::NextFrame();
    if (WeaponObject* p = previous.get()) p->gameObject().SetActive(true);
    // When the bonus is the very weapon held before, it must stay active, hence the comparison.
    if (WeaponObject* b = bonus.get(); b && b != previous.get()) b->gameObject().SetActive(false);
    if (ShootingBehaviour* s = _shooting.get()) s->SetWeapon(previous.get(), _player);
    // Clearing this state marks the bonus as over, so the next one takes the weapon in hand as the
    // one to give back.
    _bonusRoutine = {};
    _bonusWeapon.reset();
    _weaponBeforeBonus.reset();
}

}  // namespace game
