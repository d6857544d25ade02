/*
 * Finds enemies around the player whose screen position is outside the screen and assigns them to
 * the trackers by index. Update only decides when to scan; Refresh does the search and the
 * assignment. Showing, placing and hiding a pointer is left to each UITracker.
 */
#include "hud/UITargetPointersController.h"

#include "core/GameConstants.h"
#include "entities/PlayerBehaviour.h"
#include "hud/UITracker.h"
#include "platform/camera/Camera.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/Screen.h"
#include "platform/object/World.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(UITargetPointersController)

void UITargetPointersController::Reflect(engine::Reflector<UITargetPointersController>& r) {
    r.Field(HB_FIELD(_scanRadius)).Field(HB_FIELD(_scanRate)).Field(HB_FIELD(_trackers));
}

void UITargetPointersController::Awake() {
    _player = engine::FindObjectOfType<PlayerBehaviour>();
}

void UITargetPointersController::Update() {
    _scanWatch.Tick(engine::Time::deltaTime());
    if (_scanWatch.Check(_scanRate)) Refresh();
}

void UITargetPointersController::Refresh() {
    PlayerBehaviour* player = _player.get();
    engine::Camera* camera = engine::Camera::main();
    if (!player || !camera) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    std::vector<EntityBehaviour*> offScreen;
    for (EntityBehaviour* enemy : player->GetEnemiesAround(
             player->transform().position(), _scanRadius, GameConstants::EnemyMask())) {
        engine::Vector3 s = camera->WorldToScreenPoint(enemy->transform().position());
        // A point exactly on the screen's border already counts as off screen.
        if (s.x <= 0 || s.y <= 0 || s.x >= w || s.y >= h) offScreen.push_back(enemy);
    }
    // Trackers are not cleared here: they keep their last target, and UITracker hides its pointer
    // once that target is dead or well inside the screen.
    if (offScreen.empty()) return;
    // The shorter list sets the limit. With five enemies and three trackers, the first three
    // enemies in search order get a pointer; with one enemy, the other two trackers keep what they
    // had.
    for (std::size_t i = 0; i < offScreen.size() && i < _trackers.size(); ++i)
        if (UITracker* tracker = _trackers[i].get()) tracker->SetTarget(offScreen[i]);
}

}  // namespace game
