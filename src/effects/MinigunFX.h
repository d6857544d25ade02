#pragma once
// The minigun's bullets and smoke: running while it fires, stopping 0.3 s after the last shot.
#include <optional>

#include "combat/WeaponObject.h"
#include "core/MyTimer.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class MinigunFX : public engine::Component {
    HB_REFLECT(MinigunFX, engine::Component)
public:
    static constexpr float StopAfter = 0.3f;  // seconds without a shot

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnShoot();

    engine::Ref<WeaponObject> _weapon;
    engine::Ref<engine::ParticleSystem> _bulletFX;
    engine::Ref<engine::ParticleSystem> _smokeFX;
    std::optional<MyTimer> _stopTimer;
};

}  // namespace game
