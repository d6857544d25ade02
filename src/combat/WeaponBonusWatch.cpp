/*
 * Displays how much of a bonus weapon's time is left. The player's aim component announces a
 * bonus, which restarts the timer and picks the icon; Update then drains the fill and raises the
 * finishing event. The timer here drives only the display and its events, and does not take the
 * weapon away.
 */
#include "combat/WeaponBonusWatch.h"

#include <algorithm>

#include "combat/PlayerAimBehaviour.h"
#include "combat/WeaponData.h"
#include "combat/WeaponObject.h"
#include "entities/PlayerBehaviour.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"

namespace game {

HB_REGISTER(WeaponBonusWatch)

void WeaponBonusWatch::Reflect(engine::Reflector<WeaponBonusWatch>& r) {
    r.Field(HB_FIELD(OnBonusStarted))
        .Field(HB_FIELD(OnBonusFinished))
        .Field(HB_FIELD(Timer))
        .Field(HB_FIELD(Icon))
        .Field(HB_FIELD(MinigunIcon))
        .Field(HB_FIELD(RocketIcon));
}

void WeaponBonusWatch::Start() {
    _player = engine::FindObjectOfType<PlayerBehaviour>();
    if (PlayerAimBehaviour* aim = _player ? _player->Aim() : nullptr)
        aim->OnBonusEquiped.Subscribe([this](WeaponObject* w, float t) { OnEquiped(w, t); }, this);
}

void WeaponBonusWatch::OnDestroy() {
    if (PlayerAimBehaviour* aim = _player ? _player->Aim() : nullptr)
        aim->OnBonusEquiped.UnsubscribeOwner(this);
}

// A bonus announced while another is running starts again from its full time, and OnBonusStarted
// is raised again with no OnBonusFinished in between.
void WeaponBonusWatch::OnEquiped(WeaponObject* weapon, float time) {
    _targetTime = time;
    _timer.Reset();
    _timer.Start();
    const WeaponData* data = weapon ? weapon->Data() : nullptr;
    // A weapon other than these two leaves the icon as it was.
    if (data && Icon) {
        if (data->Name() == UsableWeapon::Minigun)
            Icon->sprite = MinigunIcon;
        else if (data->Name() == UsableWeapon::Rocket)
            Icon->sprite = RocketIcon;
    }
    OnBonusStarted.Invoke();
}

void WeaponBonusWatch::Update() {
    if (_timer.IsActive) _timer.Tick(engine::Time::deltaTime());
    // A bonus of 10 seconds that has run for 2.5 gives a fill of 0.75. A target time of zero gives
    // an empty fill instead of a division by zero.
    float fill = _targetTime > 0 ? (_targetTime - _timer.Time()) / _targetTime : 0.0f;
    if (Timer) Timer->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
    if (_timer.IsActive && _timer.Check(_targetTime)) {
        // Stopped before the event is raised, so the event comes once per bonus and a new bonus
        // started by a listener keeps its timer running.
        _timer.Stop();
        OnBonusFinished.Invoke();
    }
}

}  // namespace game
