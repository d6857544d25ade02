/*
 * Calls Kill on the assigned physics puppet from Start and again whenever LoseBalance is invoked;
 * with no puppet assigned, both do nothing.
 */
#include "effects/CustomPuppetController.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/physics/PhysicsPuppet.h"

namespace game {

HB_REGISTER(CustomPuppetController)

void CustomPuppetController::Reflect(engine::Reflector<CustomPuppetController>& r) {
    r.Field(HB_FIELD(_puppet));
    r.Method(HB_METHOD(LoseBalance));
}

void CustomPuppetController::Start() {
    LoseBalance();
}

void CustomPuppetController::LoseBalance() {
    if (engine::PhysicsPuppet* p = _puppet.get()) p->Kill();
}

}  // namespace game
