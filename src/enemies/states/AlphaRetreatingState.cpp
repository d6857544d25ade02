/*
 * Ends a retreat in two steps: the group's check may first move the roach to another group, and
 * only when it reports no change does a finished retreat timer lead on to circling.
 */
#include "enemies/states/AlphaRetreatingState.h"

#include "enemies/states/RoachRetreatingGroup.h"
#include "enemies/states/StateMachine.h"
#include "platform/data/ReflectionBuilder.h"

namespace game::AI {

HB_REGISTER_STRUCT(AlphaRetreatingState)

void AlphaRetreatingState::Reflect(engine::Reflector<AlphaRetreatingState>& r) {
    r.Field(HB_FIELD(_retreatingTime))
        .Field(HB_FIELD(_retreatingSpeed))
        .Field(HB_FIELD(_retreatingRadius));
}

void AlphaRetreatingState::Transition() {
    bool left = Group()->CheckConditions();
    if (!left && _retretingTimer.Finished())
        StateMachine()->ChangeState(RoachRetreatingGroup::CirclingState);
}

}  // namespace game::AI
