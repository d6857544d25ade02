/*
 * Loads the current level's scene on the first frame; index 0 is excluded because scene 0 would
 * then keep loading itself.
 */
#include "level/LevelLoader.h"

#include "level/LevelManager.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/World.h"

namespace game {

HB_REGISTER(LevelLoader)

void LevelLoader::Reflect(engine::Reflector<LevelLoader>& r) {
    r.Field(HB_FIELD(IsDebug));
}

void LevelLoader::Start() {
    if (LevelManager::CurrentLevelIndex != 0 && !IsDebug)
        engine::SceneManager::LoadScene(LevelManager::CurrentLevelIndex);
}

}  // namespace game
