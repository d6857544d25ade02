#pragma once
// A crossbow bolt: on arrival it sticks into the body it struck (following it from then on),
// sprays blood half a second later, and tells the designer when that body dies.
#include "effects/ProjectileBehaviour.h"
#include "platform/time/Routine.h"

namespace game {

class EntityStats;

class ArrowProjectile : public ProjectileBehaviour {
    HB_REFLECT(ArrowProjectile, ProjectileBehaviour)
public:
    engine::SceneEvent OnHitEntity;
    engine::SceneEvent OnEnemyDead;

    void Initialize(const game::ShootResult& result) override;
    // Also bleeds the struck body half a second after sticking into it.
    void DescribePools(PoolNeeds& needs) const override;
    // The leaf (or sub-search result) under parent nearest to position, none beyond 999.
    static engine::Transform* GetClosestBone(engine::Transform& parent,
                                             const engine::Vector3& position);

protected:
    void Move() override;
    void HandleParticleEnd() override;
    void OnDestroy() override;

private:
    void OnTargetDied();
    void DropTarget();
    engine::Routine BloodDelayed(engine::Ref<engine::GameObject> target);

    engine::Ref<EntityStats> _targetStats;
};

}  // namespace game
