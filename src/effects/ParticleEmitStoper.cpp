/*
 * Stops the ParticleSystem found on its own object in Awake, at once or through a coroutine;
 * without one, the calls have no effect.
 */
#include "effects/ParticleEmitStoper.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/particles/ParticleSystem.h"

namespace game {

HB_REGISTER(ParticleEmitStoper)

void ParticleEmitStoper::Reflect(engine::Reflector<ParticleEmitStoper>& r) {
    r.Field(HB_FIELD(StopDeley));
    r.Method(HB_METHOD(StopEmmiting)).Method(HB_METHOD(StopEmmitingDeleyed));
}

void ParticleEmitStoper::Awake() {
    _particles = gameObject().GetComponent<engine::ParticleSystem>();
}

void ParticleEmitStoper::StopEmmiting() {
    if (engine::ParticleSystem* p = _particles.get()) p->Stop(true);
}

void ParticleEmitStoper::StopEmmitingDeleyed() {
    // On an inactive object the request is dropped, not postponed.
    if (gameObject().activeInHierarchy()) StartCoroutine(StopLater());
}

engine::Routine ParticleEmitStoper::StopLater() {
    // Two delayed calls run two waits, each ending in its own stop.
    co_await engine::WaitSeconds(StopDeley);
    StopEmmiting();
}

}  // namespace game
