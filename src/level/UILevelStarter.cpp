#include "level/UILevelStarter.h"

#include "level/LevelManager.h"
#include "platform/Input.h"
#include "platform/ReflectionBuilder.h"
#include "platform/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"

namespace game {

HB_REGISTER(UILevelStarter)

void UILevelStarter::Reflect(engine::Reflector<UILevelStarter>& r) {
    r.Field("_raycaster", &UILevelStarter::_raycaster)
        .Field("_eventSystem", &UILevelStarter::_eventSystem)
        .Field("_castTarget", &UILevelStarter::_castTarget)
        .Field("_timeToStart", &UILevelStarter::_timeToStart);
}

void UILevelStarter::Update() {
    LevelManager* level = LevelManager::Instance;
    if (!level || level->LevelStarted()) return;
    if (_holdTimer.IsActive) _holdTimer.Tick(engine::Time::deltaTime());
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
    return hits.size() == 1 && hits.front().gameObject == target;
}

void UILevelStarter::StartLevel() {
    LevelManager* level = LevelManager::Instance;
    if (level && level->LevelStarted()) return;
    OnLevelStarted.Raise();
}

}  // namespace game
