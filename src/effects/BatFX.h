#pragma once
// The bat's swing trails, under the player, alternating with the attack number.
#include "combat/WeaponObject.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class PlayerBehaviour;

class BatFX : public engine::Component {
    HB_REFLECT(BatFX, engine::Component)
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPreShoot();

    engine::Ref<WeaponObject> _bat;
    engine::Ref<engine::ParticleSystem> _slashLR;
    engine::Ref<engine::ParticleSystem> _slashRL;
    engine::Vector3 _offset{0, 0, 0};
    engine::Ref<PlayerBehaviour> _player;
};

}  // namespace game
