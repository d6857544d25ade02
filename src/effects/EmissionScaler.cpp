/*
 * Keeps one heat value between 0 and 1, raised by the weapon's shots and lowered every frame, and
 * writes it out as an emission colour. Both paths end in ApplyColor, so the material follows each
 * change at once.
 */
#include "effects/EmissionScaler.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(EmissionScaler)

void EmissionScaler::Reflect(engine::Reflector<EmissionScaler>& r) {
    r.Field(HB_FIELD(_material))
        .Field(HB_FIELD(_weapon))
        .Field(HB_FIELD(_maxColor))
        .Field(HB_FIELD(_minColor))
        .Field(HB_FIELD(_increaseStep))
        .Field(HB_FIELD(_decreaseStep));
}

void EmissionScaler::Start() {
    if (WeaponObject* w = _weapon.get())
        w->OnShoot.Subscribe(
            [this] {
                // The step is scaled by the frame time: at 0.02 s a shot adds 5 * 0.02 = 0.1,
                // while each frame takes off 1 * 0.02 = 0.02.
                _currentProgress = engine::Mathf::MoveTowards(
                    _currentProgress, 1, _increaseStep * engine::Time::deltaTime());
                ApplyColor();
            },
            this);
}

void EmissionScaler::OnDestroy() {
    if (WeaponObject* w = _weapon.get()) w->OnShoot.UnsubscribeOwner(this);
}

void EmissionScaler::Update() {
    _currentProgress =
        engine::Mathf::MoveTowards(_currentProgress, 0, _decreaseStep * engine::Time::deltaTime());
    ApplyColor();
}

void EmissionScaler::ApplyColor() {
    engine::Renderer* r = _material.get();
    if (!r) return;
    const float t = _currentProgress;
    // Linear blend: at t = 0.5 the default green, from 0 to 0.5, gives 0.25.
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    r->SetMaterialColor(
        "_EmissionColor",
        engine::Color(mix(_minColor.r, _maxColor.r), mix(_minColor.g, _maxColor.g),
                      mix(_minColor.b, _maxColor.b), mix(_minColor.a, _maxColor.a)));
}

}  // namespace game
