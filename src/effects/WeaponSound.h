#pragma once
// The sound of a weapon's shots: plays its audio source at every shot of the weapon (the
// crossbow's three bolts included).
#include "combat/WeaponObject.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace engine {
class AudioSource;
}

namespace game {

class WeaponSound : public engine::Component {
    HB_REFLECT(WeaponSound, engine::Component)
protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<WeaponObject> _weapon;
    engine::Ref<engine::AudioSource> _source;
};

}  // namespace game
