/*
 * Hands the referenced weapon and its duration to the player's aim component when the pickup is
 * used. The pickup is then switched off and a trace record written, whether or not a weapon was
 * given.
 */
#include "combat/WeaponBonus.h"

#include "combat/PlayerAimBehaviour.h"
#include "combat/WeaponObject.h"
#include "entities/PlayerBehaviour.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/services/Log.h"
#include "platform/services/Trace.h"

namespace game {

HB_REGISTER(WeaponBonus)

void WeaponBonus::Reflect(engine::Reflector<WeaponBonus>& r) {
    r.Field(HB_FIELD(_weapon)).Field(HB_FIELD(_time));
}

void WeaponBonus::HandleInterraction() {
    WeaponObject* weapon = _weapon.get();
    if (!weapon)
        engine::Log::Warningf("WeaponBonus '{}' has no _weapon; the pickup gives nothing.",
                              gameObject().name());
    else if (PlayerAimBehaviour* aim = _player ? _player->Aim() : nullptr)
        aim->SetBonusWeapon(weapon, _time);
    // Switched off, not destroyed, so its name can still be read for the trace record.
    gameObject().SetActive(false);
    engine::Trace::Write("pickup", {{"who", gameObject().name()},
                                    {"item", weapon ? ToString(weapon->Weapon()) : ""},
                                    {"count", 1}});
}

}  // namespace game
