#include "combat/WeaponBonus.h"

#include "combat/PlayerAimBehaviour.h"
#include "combat/WeaponObject.h"
#include "entities/PlayerBehaviour.h"
#include "platform/Log.h"
#include "platform/ReflectionBuilder.h"
#include "platform/Trace.h"

namespace game {

HB_REGISTER(WeaponBonus)

void WeaponBonus::Reflect(engine::Reflector<WeaponBonus>& r) {
    r.Field("_weapon", &WeaponBonus::_weapon).Field("_time", &WeaponBonus::_time);
}

void WeaponBonus::HandleInterraction() {
    WeaponObject* weapon = _weapon.get();
    if (!weapon)
        engine::Log::Warningf("WeaponBonus '{}' has no _weapon; the pickup gives nothing.",
                              gameObject().name());
    else if (PlayerAimBehaviour* aim = _player ? _player->Aim() : nullptr)
        aim->SetBonusWeapon(weapon, _time);
    gameObject().SetActive(false);
    engine::Trace::Write("pickup", {{"who", gameObject().name()},
                                    {"item", weapon ? ToString(weapon->Weapon()) : ""},
                                    {"count", 1}});
}

}  // namespace game
