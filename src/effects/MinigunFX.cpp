/*
 * Runs two particle systems from the weapon's shots and a countdown. OnShoot starts those not yet
 * emitting and resets the timer; Update ticks it and stops both once it finishes, so shots less
 * than 0.3 s apart keep them running.
 */
#include "effects/MinigunFX.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(MinigunFX)

void MinigunFX::Reflect(engine::Reflector<MinigunFX>& r) {
    r.Field(HB_FIELD(_weapon)).Field(HB_FIELD(_bulletFX)).Field(HB_FIELD(_smokeFX));
}

void MinigunFX::Start() {
    _stopTimer.emplace(StopAfter, 0.0f, true);
    if (WeaponObject* w = _weapon.get()) w->OnShoot.Subscribe([this] { OnShoot(); }, this);
}

void MinigunFX::OnDestroy() {
    if (WeaponObject* w = _weapon.get()) w->OnShoot.UnsubscribeOwner(this);
}

void MinigunFX::OnShoot() {
    // A system already emitting is not played again at every shot.
    for (engine::ParticleSystem* p : {_bulletFX.get(), _smokeFX.get()})
        if (p && !p->isEmitting()) p->Play(true);
    if (_stopTimer) _stopTimer->Reset();
}

void MinigunFX::Update() {
    if (!_stopTimer) return;
    _stopTimer->Tick(engine::Time::deltaTime());
    if (!_stopTimer->Finished()) return;
    engine::ParticleSystem *bullets = _bulletFX.get(), *smoke = _smokeFX.get();
    // False once both have stopped, so an idle weapon causes no further Stop calls.
    if ((bullets && bullets->isEmitting()) || (smoke && smoke->isEmitting())) {
        _stopTimer->Reset();
        if (bullets) bullets->Stop(true);
        if (smoke) smoke->Stop(true);
    }
}

}  // namespace game
