/*
 * Times a held press and raises OnLevelStarted once it is long enough, until the level manager
 * reports the level as started. Each Update first advances and checks the timer, then reads the
 * pointer to decide whether the timer runs, is cleared or the press is marked invalid.
 */
#include "level/UILevelStarter.h"

#include "level/LevelManager.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"

namespace game {

HB_REGISTER(UILevelStarter)

void UILevelStarter::Reflect(engine::Reflector<UILevelStarter>& r) {
    r.Field(HB_FIELD(_raycaster))
        .Field(HB_FIELD(_eventSystem))
        .Field(HB_FIELD(_castTarget))
        .Field(HB_FIELD(_timeToStart));
}

void UILevelStarter::Update() {
    LevelManager* level = LevelManager::Instance;
    if (!level || level->LevelStarted()) return;
    if (_holdTimer.IsActive) _holdTimer.Tick(engine::Time::deltaTime());
    // Checked before the pointer is read, so a release seen in this same frame does not cancel a
    // hold that has just become long enough.
    if (_holdTimer.Check(_timeToStart)) StartLevel();

    if (!engine::Input::GetMouseButton(0)) {
        _invalidCast = false;
        _holdTimer.Stop();
        _holdTimer.Reset();
    } else if (_invalidCast || !TargetTest()) {
        _invalidCast = true;
    } else {
        _holdTimer.Start();
    }
}

bool UILevelStarter::TargetTest() const {
    engine::GameObject* target = _castTarget.get();
    if (!target) return false;
    engine::Vector3 point = engine::Input::mousePosition();
    std::vector<engine::UiHit> hits =
        _raycaster ? _raycaster->Raycast(point) : engine::UiRaycast(point);
    // A second element under the pointer, even one belonging to the target's own look, makes the
    // test fail.
    return hits.size() == 1 && hits.front().gameObject == target;
}

void UILevelStarter::StartLevel() {
    LevelManager* level = LevelManager::Instance;
    if (level && level->LevelStarted()) return;
    OnLevelStarted.Raise();
}

}  // namespace game
