/*
 * Scales a list of effect objects by the time since the tesla last fired. A shot resets _watch,
 * Update turns its time into a share of the weapon's fire period, and each object takes its
 * curve's value at that share times its Size.
 */
#include "effects/TeslaFX.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER_STRUCT(TeslaFX::ParticlesFX)
HB_REGISTER(TeslaFX)

void TeslaFX::ParticlesFX::Reflect(engine::Reflector<ParticlesFX>& r) {
    r.Field(HB_FIELD(Particle)).Field(HB_FIELD(ScaleCurve)).Field(HB_FIELD(Size));
}

void TeslaFX::Reflect(engine::Reflector<TeslaFX>& r) {
    r.Field(HB_FIELD(_scaleableParticles)).Field(HB_FIELD(_tesla));
}

void TeslaFX::Awake() {
    if (TeslaWeaponObject* t = _tesla.get()) t->OnShoot.Subscribe([this] { _watch.Reset(); }, this);
}

void TeslaFX::OnDestroy() {
    if (TeslaWeaponObject* t = _tesla.get()) t->OnShoot.UnsubscribeOwner(this);
}

void TeslaFX::Update() {
    _watch.Tick(engine::Time::deltaTime());
    TeslaWeaponObject* tesla = _tesla.get();
    float period = tesla && tesla->Data() ? tesla->Data()->FireRate() : 0;
    // With a period of 0.5, a watch at 0.2 gives 0.4, and anything past 0.5 is held at 1. Without
    // a weapon, its data or a positive period, t is 1 and nothing is divided by zero.
    float t = period > 0 ? engine::Mathf::Clamp01(_watch.Time() / period) : 1.0f;
    for (const ParticlesFX& p : _scaleableParticles)
        if (engine::GameObject* o = p.Particle.get())
            o->transform().SetLocalScale(engine::Vector3(1) * p.Size * p.ScaleCurve.Evaluate(t));
}

}  // namespace game
