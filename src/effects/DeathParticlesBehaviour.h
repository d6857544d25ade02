#pragma once
// Plays a death effect from a shared pool where its entity dies; every entity with one adds a
// copy to that pool, up to 15.
#include "core/IPoolUser.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace game {

class EntityStats;

class DeathParticlesBehaviour : public engine::Component, public IPoolUser {
    HB_REFLECT(DeathParticlesBehaviour, engine::Component)
public:
    static constexpr int _particlesMaxCount = 15;

    void DescribePools(PoolNeeds& needs) const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnDeath();

    engine::Ref<EntityStats> _stats;
    engine::Ref<engine::GameObject> _deathParticles;  // its name is the pool tag
};

}  // namespace game
