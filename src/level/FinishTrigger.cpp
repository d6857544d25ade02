/*
 * Connects a sphere trigger to the level manager's win call, and holds back the base class's
 * polling until the manager reports its targets complete.
 */
#include "level/FinishTrigger.h"

#include "level/LevelManager.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"

namespace game {

HB_REGISTER(FinishTrigger)

void FinishTrigger::Reflect(engine::Reflector<FinishTrigger>&) {}

void FinishTrigger::Awake() {
    SphereTrigger::Awake();
    engine::Ref<LevelManager> level = engine::FindObjectOfType<LevelManager>();
    if (!level) {
        engine::Log::Warningf("FinishTrigger '{}' found no LevelManager; reaching it wins nothing.",
                              gameObject().name());
        return;
    }
    // The listener keeps a reference instead of a raw pointer and looks it up on firing, so a
    // manager destroyed meanwhile is skipped.
    OnTriggered.AddListener(
        [level] {
            if (LevelManager* m = level.get()) m->FinishLevel();
        },
        this);
}

void FinishTrigger::Update() {
    LevelManager* level = LevelManager::Instance;
    if (level && level->TargetComplated()) SphereTrigger::Update();
}

}  // namespace game
