/*
 * Ties an audio source to a weapon's shot event from Start until OnDestroy. The source is looked
 * up at each shot, so a missing one just means silence.
 */
#include "effects/WeaponSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/data/ReflectionBuilder.h"

namespace game {

HB_REGISTER(WeaponSound)

void WeaponSound::Reflect(engine::Reflector<WeaponSound>& r) {
    r.Field(HB_FIELD(_weapon)).Field(HB_FIELD(_source));
}

void WeaponSound::Start() {
    if (WeaponObject* w = _weapon.get())
        w->OnShoot.Subscribe(
            [this] {
                if (engine::AudioSource* s = _source.get()) s->Play();
            },
            this);
}

void WeaponSound::OnDestroy() {
    if (WeaponObject* w = _weapon.get()) w->OnShoot.UnsubscribeOwner(this);
}

}  // namespace game
