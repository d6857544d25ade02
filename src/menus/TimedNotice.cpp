/*
 * Shows a notice object and hides it again from a coroutine, keeping that coroutine's handle so a
 * repeated Show restarts the wait.
 */
#include "menus/TimedNotice.h"

#include "platform/data/ReflectionBuilder.h"

namespace game {

HB_REGISTER(TimedNotice)

void TimedNotice::Reflect(engine::Reflector<TimedNotice>& r) {
    r.Field(HB_FIELD(_notice)).Field(HB_FIELD(_showTime)).Method(HB_METHOD(Show));
}

void TimedNotice::Awake() {
    if (engine::GameObject* n = _notice.get()) n->SetActive(false);
}

void TimedNotice::Show() {
    engine::GameObject* n = _notice.get();
    if (!n) return;
    n->SetActive(true);
    // Without this an earlier wait would still run: shown at 0 s and again at 1 s, a 1.5 s notice
    // would vanish at 1.5 s instead of 2.5 s.
    StopCoroutine(_routine);
    _routine = StartCoroutine(HideLater());
}

engine::Routine TimedNotice::HideLater() {
    co_await engine::WaitSeconds(_showTime);
    // Looked up again after the wait, since the object may have gone in the meantime.
    if (engine::GameObject* n = _notice.get()) n->SetActive(false);
}

}  // namespace game
