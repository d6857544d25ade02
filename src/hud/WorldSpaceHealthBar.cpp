/*
 * Keeps a fill image in step with an entity's health and turns its object towards the main camera.
 * Three health events share one handler, which shows the bar, sets the fill and restarts the hide
 * timer, while death hides it at once. Each frame LateUpdate sets the tilt from the camera's
 * position.
 */
#include "hud/WorldSpaceHealthBar.h"

#include <algorithm>
#include <cmath>

#include "entities/EntityStats.h"
#include "platform/camera/Camera.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"

namespace game {

HB_REGISTER(WorldSpaceHealthBar)

void WorldSpaceHealthBar::Reflect(engine::Reflector<WorldSpaceHealthBar>& r) {
    r.Field(HB_FIELD(_entity))
        .Field(HB_FIELD(_bar))
        .Field(HB_FIELD(_healthBar))
        .Field(HB_FIELD(_hideDeley));
}

void WorldSpaceHealthBar::Awake() {
    if (EntityStats* e = _entity.get()) {
        for (auto* event : {&e->OnHealthReseted, &e->OnDamageTaken, &e->OnHealed})
            event->Subscribe([this] { HandleHealthChange(); }, this);
        e->OnDied.Subscribe([this] { HandleDeath(); }, this);
    }
    // The handler is called for its fill value alone. It also shows the bar and starts the timer,
    // so the next two lines undo that and the bar begins hidden.
    HandleHealthChange();
    StopCoroutine(_routine);
    SetShown(false);
}

void WorldSpaceHealthBar::OnDestroy() {
    if (EntityStats* e = _entity.get())
        for (auto* event : {&e->OnHealthReseted, &e->OnDamageTaken, &e->OnHealed, &e->OnDied})
            event->UnsubscribeOwner(this);
}

void WorldSpaceHealthBar::SetShown(bool shown) {
    if (engine::GameObject* bar = _bar.get()) bar->SetActive(shown);
}

void WorldSpaceHealthBar::HandleHealthChange() {
    SetShown(true);
    if (EntityStats* e = _entity.get(); e && _healthBar)
        _healthBar->SetFillAmount(
            engine::Mathf::InverseLerp(0.0f, e->MaxHealth(), e->CurrentHealth()));
    // Dropping the earlier wait makes the delay count from the latest change; otherwise an older
    // timer would hide the bar too soon.
    StopCoroutine(_routine);
    _routine = StartCoroutine(HideLater());
}

void WorldSpaceHealthBar::HandleDeath() {
    StopCoroutine(_routine);
    SetShown(false);
}

engine::Routine WorldSpaceHealthBar::HideLater() {
    co_await engine::WaitSeconds(_hideDeley);
    SetShown(false);
}

void WorldSpaceHealthBar::LateUpdate() {
    engine::GameObject* bar = _bar.get();
    engine::Camera* camera = engine::Camera::main();
    if (!bar || !camera) return;
    engine::Vector3 toCamera = camera->transform().position() - bar->transform().position();
    // A camera on top of the bar gives no direction, and normalizing a zero vector would divide by
    // zero.
    if (glm::length(toCamera) < 1e-6f) return;
    toCamera = glm::normalize(toCamera);
    // The angle from the world's backward direction to the camera, as a tilt about x.
    const float cosine = std::clamp(glm::dot(engine::Vector3(0, 0, -1), toCamera), -1.0f, 1.0f);
    const float angle = std::acos(cosine) * engine::Mathf::Rad2Deg;
    // With the camera 10 up and 10 back, the cosine is about 0.707 and the tilt 45 degrees.
    bar->transform().SetEulerAngles(engine::Vector3(angle, 0, 0));
}

}  // namespace game
