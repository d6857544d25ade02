/*
 * Restarts the assigned particle system on every spawn, so that a reused copy does not carry on
 * from its last use.
 */
#include "effects/PooledParticles.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/particles/ParticleSystem.h"

namespace game {

HB_REGISTER(PooledParticles)

void PooledParticles::Reflect(engine::Reflector<PooledParticles>& r) {
    r.Field(HB_FIELD(_particles));
}

void PooledParticles::OnObjectSpawn() {
    if (engine::ParticleSystem* p = _particles.get()) p->Restart(true);
}

}  // namespace game
