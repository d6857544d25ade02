/*
 * Restarts the charge particles each time the weapon raises OnPreShoot; the subscription lasts
 * from Start to OnDestroy.
 */
#include "effects/RailgunFX.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/particles/ParticleSystem.h"

namespace game {

HB_REGISTER(RailgunFX)

void RailgunFX::Reflect(engine::Reflector<RailgunFX>& r) {
    r.Field(HB_FIELD(_weapon)).Field(HB_FIELD(_chargeFX));
}

void RailgunFX::Start() {
    if (WeaponObject* w = _weapon.get())
        w->OnPreShoot.Subscribe(
            [this] {
                // Restarted rather than played, so a charge still running begins again.
                if (engine::ParticleSystem* p = _chargeFX.get()) p->Restart(true);
            },
            this);
}

void RailgunFX::OnDestroy() {
    if (WeaponObject* w = _weapon.get()) w->OnPreShoot.UnsubscribeOwner(this);
}

}  // namespace game
