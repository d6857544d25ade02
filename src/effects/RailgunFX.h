#pragma once
// The railgun's charge-up, played during the attack's start delay.
#include "combat/WeaponObject.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class RailgunFX : public engine::Component {
    HB_REFLECT(RailgunFX, engine::Component)
protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<WeaponObject> _weapon;
    engine::Ref<engine::ParticleSystem> _chargeFX;
};

}  // namespace game
