#include "level/AutoStartLevel.h"

#include "level/LevelManager.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/services/Log.h"

namespace game {

HB_REGISTER(AutoStartLevel)

void AutoStartLevel::Reflect(engine::Reflector<AutoStartLevel>& r) {
    r.Field(HB_FIELD(_startAtOnce));
}

void AutoStartLevel::Start() {
    if (!_startAtOnce) return;
    if (!LevelManager::Instance) {
        engine::Log::Warning(
            "AutoStartLevel found no LevelManager in the scene; add one to start the level.");
        return;
    }
    // The manager found this starter on creation and listens, as it does to the UI starter.
    StartLevel();
}

}  // namespace game
