/*
 * Does all its work on entry, handing the tuned delay to the roach.
 */
#include "enemies/states/TeenRoachAttackState.h"

#include "enemies/RoachBehaviour.h"
#include "platform/data/ReflectionBuilder.h"

namespace game::AI {

HB_REGISTER_STRUCT(TeenRoachAttackState)

void TeenRoachAttackState::Reflect(engine::Reflector<TeenRoachAttackState>& r) {
    r.Field(HB_FIELD(_applyDamageDeley));
}

void TeenRoachAttackState::Enter() {
    auto* roach = EntityAs<RoachBehaviour>();
    // A dead roach starts no attack, and its avoidance setting stays as it was.
    if (roach->IsDead()) return;
    roach->StartAttack(_applyDamageDeley);
    roach->EnableAvoiding = false;
}

}  // namespace game::AI
