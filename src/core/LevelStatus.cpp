/*
 * Keeps a non-owning pointer to the current level and answers status questions through it, giving
 * false or 0 when there is none.
 */
#include "core/LevelStatus.h"

namespace game::LevelStatus {
namespace {
ILevelStatus* current = nullptr;
}

ILevelStatus* Current() {
    return current;
}
void SetCurrent(ILevelStatus* level) {
    current = level;
}
void ClearCurrent(const ILevelStatus* level) {
    if (current == level) current = nullptr;
}

bool Started() {
    return current && current->LevelStarted();
}
bool Finished() {
    return current && current->LevelFinished();
}
bool Running() {
    // Started() has already ruled out a null level here.
    return Started() && !current->LevelFinished();
}
float Progress() {
    return current ? current->LevelProgress() : 0.0f;
}

}  // namespace game::LevelStatus
