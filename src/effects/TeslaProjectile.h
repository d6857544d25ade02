#pragma once
// The tesla's lightning bolt: hops from the struck entity through each arc target in chain
// order with a shock on each, then ends at the last target's place at launch.
#include <vector>

#include "effects/ProjectileBehaviour.h"

namespace game {

class EntityBehaviour;
class TeslaWeaponObject;

class TeslaProjectile : public ProjectileBehaviour {
    HB_REFLECT(TeslaProjectile, ProjectileBehaviour)
public:
    static constexpr int ShockPoolSize = 15;

    void Initialize(const game::ShootResult& result) override;
    EntityBehaviour* CurrentTarget() const { return _targetPoint.get(); }
    void DescribePools(PoolNeeds& needs) const override;

protected:
    void Awake() override;
    void Move() override;
    void HandleParticleEnd() override;

private:
    void PlayShock();

    engine::Ref<engine::GameObject> _shockFX;  // its name is the pool tag
    engine::Ref<TeslaWeaponObject> _tesla;
    std::vector<engine::Ref<EntityBehaviour>> _targets;
    engine::Ref<EntityBehaviour> _targetPoint;
};

}  // namespace game
