#pragma once
// The crossbow's string flash, once per bolt, and each bolt's explosion drawn from the level's
// pool under the explosion template's name.
#include "combat/CrossbowWeaponObject.h"
#include "core/IPoolUser.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class CrossbowFX : public engine::Component, public IPoolUser {
    HB_REFLECT(CrossbowFX, engine::Component)
public:
    void DescribePools(PoolNeeds& needs) const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnExplousion(const engine::Vector3& centre);

    engine::Ref<engine::ParticleSystem> _shootParticles;
    engine::Ref<CrossbowWeaponObject> _crossbow;
    // Template of the explosion; its name is the pool tag, which the level declares.
    engine::Ref<engine::GameObject> _explousionFX;
};

}  // namespace game
