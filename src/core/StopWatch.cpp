/*
 * Counts time up from a start value, except while stopped.
 */
#include "core/StopWatch.h"

namespace game {

StopWatch::StopWatch(float startTime, bool active) : IsActive(active), _time(startTime) {}

void StopWatch::Tick(float val) {
    if (IsActive) _time += val;
}

}  // namespace game
