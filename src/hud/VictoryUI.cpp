/*
 * Reacts to the level's end by running a coroutine that switches star objects on with a pause
 * between them. The end arrives through the manager's event or, if already announced, is read once
 * in Start. The event callback holds this, so OnDestroy drops it.
 */
#include "hud/VictoryUI.h"

#include "combat/PlayerAimBehaviour.h"
#include "level/LevelManager.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"
#include "platform/services/Trace.h"
#include "platform/ui/Image.h"

namespace game {

HB_REGISTER(VictoryUI)

void VictoryUI::Reflect(engine::Reflector<VictoryUI>& r) {
    r.Field(HB_FIELD(_stars));
}

void VictoryUI::Start() {
    _playerAim = engine::FindObjectOfType<PlayerAimBehaviour>();
    _level = LevelManager::Instance;
    if (LevelManager* level = _level.get()) {
        level->OnLevelFinished.Subscribe([this](bool) { StartCoroutine(ShowStars()); }, this);
        // An end announced before this first frame still shows its stars.
        if (level->AnnouncedResult()) StartCoroutine(ShowStars());
    }
}

void VictoryUI::OnDestroy() {
    if (LevelManager* level = _level.get()) level->OnLevelFinished.UnsubscribeOwner(this);
}

engine::Routine VictoryUI::ShowStars() {
    // The count is taken once, when the coroutine starts. Two dead allies give 3 - 2 = 1 star,
    // three or more give none, and without an aim component all three light.
    int deadAllies = _playerAim ? _playerAim->DeadAllyCount() : 0;
    int count = MaxStars - deadAllies;
    for (int i = 0; i < count; ++i) {
        engine::Image* star = i < static_cast<int>(_stars.size()) ? _stars[i].get() : nullptr;
        if (!star) {
            engine::Log::Warningf("VictoryUI on '{}' has no star {}; give it {} stars.",
                                  gameObject().name(), i, MaxStars);
            co_return;
        }
        star->gameObject().SetActive(true);
        engine::Trace::Write("star", {{"index", i}, {"of", count}});
        co_await engine::WaitSeconds(StarInterval);
    }
}

}  // namespace game
