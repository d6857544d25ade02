/*
 * Plays one of two slash trails each time the bat announces a swing. Awake finds the player, hangs
 * both trails under it at a shared offset and subscribes to OnPreShoot; the handler reads the
 * player's attack number at that moment to pick the trail.
 */
#include "effects/BatFX.h"

#include "combat/PlayerAimBehaviour.h"
#include "entities/PlayerBehaviour.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/World.h"
#include "platform/particles/ParticleSystem.h"

namespace game {

HB_REGISTER(BatFX)

void BatFX::Reflect(engine::Reflector<BatFX>& r) {
    r.Field(HB_FIELD(_bat))
        .Field(HB_FIELD(_slashLR))
        .Field(HB_FIELD(_slashRL))
        .Field(HB_FIELD(_offset));
}

void BatFX::Awake() {
    _player = engine::FindObjectOfType<PlayerBehaviour>();
    if (WeaponObject* bat = _bat.get()) bat->OnPreShoot.Subscribe([this] { OnPreShoot(); }, this);
    if (PlayerBehaviour* player = _player.get())
        for (engine::ParticleSystem* trail : {_slashLR.get(), _slashRL.get()})
            if (trail) {
                trail->transform().SetParent(&player->transform(), false);
                // Set after the parenting, because the offset is relative to the player.
                trail->transform().SetLocalPositionAndRotation(_offset, engine::IdentityRotation());
            }
}

void BatFX::OnDestroy() {
    if (WeaponObject* bat = _bat.get()) bat->OnPreShoot.UnsubscribeOwner(this);
}

void BatFX::OnPreShoot() {
    PlayerBehaviour* player = _player.get();
    PlayerAimBehaviour* aim = player ? player->Aim() : nullptr;
    // Attack number 1 plays _slashLR; another number, or a missing player or aim, falls back to
    // _slashRL.
    engine::ParticleSystem* trail =
        aim && aim->AnimationAttackNumber() == 1 ? _slashLR.get() : _slashRL.get();
    if (trail) trail->Restart(true);
}

}  // namespace game
