#include "effects/CrossbowFX.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/particles/ParticleSystem.h"

namespace game {

HB_REGISTER(CrossbowFX)

void CrossbowFX::Reflect(engine::Reflector<CrossbowFX>& r) {
    r.Field(HB_FIELD(_shootParticles)).Field(HB_FIELD(_crossbow));
}

void CrossbowFX::Awake() {
    if (CrossbowWeaponObject* crossbow = _crossbow.get())
        crossbow->OnShoot.Subscribe(
            [this] {
                if (engine::ParticleSystem* p = _shootParticles.get()) p->Restart(true);
            },
            this);
}

void CrossbowFX::OnDestroy() {
    if (CrossbowWeaponObject* crossbow = _crossbow.get()) crossbow->OnShoot.UnsubscribeOwner(this);
}

}  // namespace game
