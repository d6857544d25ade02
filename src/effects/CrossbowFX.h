#pragma once
// The crossbow's string flash, once per bolt.
#include "combat/CrossbowWeaponObject.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class CrossbowFX : public engine::Component {
    HB_REFLECT(CrossbowFX, engine::Component)
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ParticleSystem> _shootParticles;
    engine::Ref<CrossbowWeaponObject> _crossbow;
};

}  // namespace game
