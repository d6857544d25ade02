/*
 * Advances the timer while active: with CoolDown 1, ticks of 0.4 end near 1.2.
 */
#include "core/MyTimer.h"

namespace game {

MyTimer::MyTimer(float coolDown, float startTime, bool active)
    : CoolDown(coolDown), IsActive(active), _time(startTime) {}

void MyTimer::Tick(float val) {
    if (IsActive && _time < CoolDown) _time += val;
}

}  // namespace game
