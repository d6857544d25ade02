/*
 * Runs the group's check in the transition step and drops its result, so a deriving state's own
 * checks still run afterwards.
 */
#include "enemies/states/InterruptedState.h"

#include "enemies/states/StateGroup.h"
#include "platform/debug/Assert.h"

namespace game::AI {

void InterruptedState::Transition() {
    State::Transition();
    HB_ASSERT(Group(), "An interrupted state asks its group first: initialise it with a group.");
    Group()->CheckConditions();
}

}  // namespace game::AI
