/*
 * Runs the task's action, if it has one, and then adds the frame time to its age.
 */
#include "core/SimpleTask.h"

#include <utility>

namespace game {

SimpleTask::SimpleTask(std::string name, float lifeTime, TaskMethod method)
    : _name(std::move(name)), _lifeTime(lifeTime), _methodToPlay(std::move(method)) {}

void SimpleTask::Tick(float time) {
    if (_methodToPlay) _methodToPlay();
    _currentTime += time;
}

}  // namespace game
