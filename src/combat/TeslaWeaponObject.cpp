/*
 * Resolves a shot with one ray, returns the struck object for the caller to damage, and deals the
 * follow-up hits from timed routines. A struck entity takes slot 0 of ChainTargets and the enemies
 * behind it take the slots after. ApplyDamageDeleyed walks the list from slot 1, while
 * ApplyBossDamageDeleyed works on slot 0. The next shot that strikes an entity replaces the list,
 * so routines still waiting carry on with the new targets.
 */
#include "combat/TeslaWeaponObject.h"

#include <glm/geometric.hpp>

#include "core/ObjectPooler.h"
#include "entities/EntityBehaviour.h"
#include "entities/EntityStats.h"
#include "entities/ITakeDamage.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace game {

HB_REGISTER(TeslaWeaponObject)

void TeslaWeaponObject::Reflect(engine::Reflector<TeslaWeaponObject>& r) {
    r.Field(HB_FIELD(_hitFX))
        .Field(HB_FIELD(_attackRadius))
        .Field(HB_FIELD(_applyDamageDeley))
        .Field(HB_FIELD(_applyBossDamageDeley))
        .Field(HB_FIELD(_maxTargets));
}

// Types are looked up by name at run time, so the boss classes need not be included here. The
// strings must match the registered names; a name that is not found is skipped without an error.
bool TeslaWeaponObject::IsBoss(const EntityBehaviour& entity) {
    const engine::TypeInfo* type = entity.GetTypeInfo();
    if (!type) return false;
    for (const char* name : {"MomBehaviour", "CorkBehaviour", "AlphaRoach"})
        if (const engine::TypeInfo* boss = engine::Types::Find(name); boss && type->IsA(*boss))
            return true;
    return false;
}

// The spark is later spawned under this same name, so the pool requested here is the one it is
// drawn from.
void TeslaWeaponObject::DescribePools(PoolNeeds& needs) const {
    if (_hitFX) needs.asked.push_back({_hitFX->name(), "_hitFX"});
}

std::vector<EntityBehaviour*> TeslaWeaponObject::Chain() const {
    std::vector<EntityBehaviour*> out;
    for (const auto& e : ChainTargets)
        if (e) out.push_back(e.get());
    return out;
}

DamageList TeslaWeaponObject::GetEnemiesToDamage(const engine::Vector3& startPoint,
                                                 const engine::Vector3& direction, int shootingMask,
                                                 game::ShootResult& result) {
    if (auto hit = CastRay(startPoint, direction, RayLength, shootingMask)) {
        ITakeDamage* o = hit->struck;
        result = game::ShootResult(startPoint, direction, hit->point, o);
        EntityBehaviour* e = o ? o->DamageableObject().GetComponent<EntityBehaviour>() : nullptr;
        // A damageable object that is no entity can still be returned to the caller, but it starts
        // no arcs and leaves the previous chain in place.
        if (o && e) {
            ChainTargets.clear();
            ChainTargets.emplace_back(e);
            for (EntityBehaviour* t : GetTargetsToDamage(*e, shootingMask))
                ChainTargets.emplace_back(t);
            StartCoroutine(ApplyDamageDeleyed());
        }
        // An object with health below 0 is not returned as a target. The result is rewritten
        // without it but keeps the struck point, so the shot still ends on the body.
        if (o && !(o->CurrentHealth() < 0)) return std::vector<ITakeDamage*>{o};
        result = game::ShootResult(startPoint, direction, hit->point, nullptr);
        return std::nullopt;
    }
    result = game::ShootResult(startPoint, direction, MissPoint(startPoint, direction, RayLength),
                               nullptr);
    return std::nullopt;
}

// The sphere's centre lies one radius beyond the struck entity, on the line from the weapon. With
// the weapon at x = 0, the entity at x = 10 and a radius of 4, the centre is at x = 14 and the
// sphere spans x = 10 to 18. Without a holder the list stays empty.
std::vector<EntityBehaviour*> TeslaWeaponObject::GetTargetsToDamage(EntityBehaviour& entity,
                                                                    int mask) const {
    engine::Vector3 at = entity.transform().position();
    engine::Vector3 u = engine::Mathf::Normalized(at - transform().position());
    engine::Vector3 centre = at + u * _attackRadius;
    std::vector<EntityBehaviour*> list;
    if (EntityBehaviour* holder = Owner())
        list = holder->GetEnemiesAround(centre, _attackRadius, mask);
    // Removed before the cut, so the struck entity does not use up one of the _maxTargets places.
    // A negative limit is raised to 0, since resize would read it as a huge size.
    std::erase(list, &entity);
    if (static_cast<int>(list.size()) > _maxTargets) list.resize(std::max(0, _maxTargets));
    return list;
}

engine::Routine TeslaWeaponObject::ApplyDamageDeleyed() {
    co_await engine::WaitSeconds(_applyDamageDeley);
    // Started, not awaited, so the boss shocks run alongside the arcs.
    if (!ChainTargets.empty() && ChainTargets[0] && IsBoss(*ChainTargets[0]))
        StartCoroutine(ApplyBossDamageDeleyed());
    // The list is shared with later shots: read it again every round.
    for (std::size_t i = 1; i < ChainTargets.size(); ++i) {
        // A destroyed target is skipped but its wait is still taken, so the later arcs keep their
        // rhythm. With a weapon damage of 30, slots 1 to 4 take 20, 13.3, 10 and 8.
        if (EntityBehaviour* t = ChainTargets[i].get()) {
            float damage = (_data ? _data->Damage() : 0) / ((static_cast<float>(i) + 1) * 0.75f);
            t->TakeDamage(AttackInfo(damage, Owner(), false));
        }
        co_await engine::WaitSeconds(_applyDamageDeley);
    }
}

// With a weapon damage of 30, the three shocks deal 25, 16.7 and 12.5.
engine::Routine TeslaWeaponObject::ApplyBossDamageDeleyed() {
    co_await engine::WaitSeconds(_applyDamageDeley);
    for (int i = 0; i < 3; ++i) {
        EntityBehaviour* boss = ChainTargets.empty() ? nullptr : ChainTargets[0].get();
        if (!boss || (boss->Stats() && boss->Stats()->IsDead())) co_return;
        if (ObjectPooler* pool = ObjectPooler::Instance; pool && _hitFX) {
            engine::Random::EffectScope effect;
            // The controller's radius is scaled by the boss's x scale and reduced by 0.333, which
            // puts the spark a little inside the surface: radius 1 at scale 2 gives 1.667 units
            // from the boss's position.
            float radius = boss->Controller() ? boss->Controller()->radius : 0;
            engine::Vector3 onBody = boss->transform().position() +
                                     engine::Random::OnUnitSphere() *
                                         (radius * boss->transform().localScale().x - 0.333f);
            pool->SpawnEffectFromPool(_hitFX->name(), onBody, engine::IdentityRotation());
        }
        co_await engine::WaitSeconds(0.1f);
        // Read again after the wait, because the boss may have been destroyed or the list replaced
        // in the meantime.
        boss = ChainTargets.empty() ? nullptr : ChainTargets[0].get();
        if (boss) {
            float damage = (_data ? _data->Damage() : 0) / ((static_cast<float>(i) + 2) * 0.6f);
            boss->TakeDamage(AttackInfo(damage, Owner(), false));
        }
        // The 0.1 seconds already waited between spark and damage count towards the period: by
        // default 0.1 + 0.1 = 0.2 seconds per shock.
        co_await engine::WaitSeconds(_applyBossDamageDeley - 0.1f);
    }
}

}  // namespace game
