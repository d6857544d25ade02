/*
 * Runs a single restartable countdown that deactivates the object; a request made while the object
 * is inactive starts none.
 */
#include "effects/DisableDeleyed.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/object/GameObject.h"

namespace game {

HB_REGISTER(DisableDeleyed)

void DisableDeleyed::Reflect(engine::Reflector<DisableDeleyed>& r) {
    r.Field(HB_FIELD(TimeToDisable));
    r.Method(HB_METHOD(DisableWithDeley));
}

void DisableDeleyed::DisableWithDeley() {
    if (_disableRoutine) StopCoroutine(_disableRoutine);
    _disableRoutine = {};
    if (gameObject().activeInHierarchy()) _disableRoutine = StartCoroutine(DisableLater());
}

engine::Routine DisableDeleyed::DisableLater() {
    co_await engine::WaitSeconds(TimeToDisable);
    // Cleared before the switch-off, so a later request does not try to stop this finished
    // routine.
    _disableRoutine = {};
    gameObject().SetActive(false);
}

}  // namespace game
