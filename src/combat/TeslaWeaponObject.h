#pragma once
// A tesla gun: strikes its target, then arcs one after the other to enemies behind it with
// falling damage; a boss target takes three extra shocks with a spark on its body. The caller
// deals the primary hit; the arcs and shocks are dealt here, never critical.
#include <vector>

#include "combat/WeaponObject.h"
#include "core/IPoolUser.h"
#include "platform/time/Routine.h"

namespace game {

class TeslaWeaponObject : public WeaponObject, public IPoolUser {
    HB_REFLECT(TeslaWeaponObject, WeaponObject)
public:
    // The struck entity, then the arc targets of the last shot that struck something, in
    // strike order. One list for the weapon's life: running arcs read it round by round.
    std::vector<engine::Ref<EntityBehaviour>> ChainTargets;

    DamageList GetEnemiesToDamage(const engine::Vector3& startPoint,
                                  const engine::Vector3& direction, int shootingMask,
                                  game::ShootResult& result) override;
    // Enemies in a sphere behind the struck entity (seen from the weapon) touching its centre,
    // the struck one left out, at most _maxTargets of them in query order.
    std::vector<EntityBehaviour*> GetTargetsToDamage(EntityBehaviour& entity, int mask) const;
    // The chain as plain pointers, destroyed entries left out.
    std::vector<EntityBehaviour*> Chain() const;

    // A mother, a cork or an alpha roach (subclasses included), known by their registered names.
    static bool IsBoss(const EntityBehaviour& entity);

    void DescribePools(PoolNeeds& needs) const override;

private:
    engine::Routine ApplyDamageDeleyed();
    engine::Routine ApplyBossDamageDeleyed();

    engine::Ref<engine::GameObject> _hitFX;  // spark on a boss; its name is the pool tag
    float _attackRadius = 4;                 // world units, the arc search
    float _applyDamageDeley = 0.1f;          // seconds, before the first arc and between arcs
    float _applyBossDamageDeley = 0.2f;      // seconds, period of the boss shocks
    int _maxTargets = 4;                     // further targets per shot
};

}  // namespace game
