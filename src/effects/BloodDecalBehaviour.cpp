/*
 * Refreshes a pooled decal on each spawn: one random factor from 1 to 1.75 scales x and y alike,
 * keeping its proportions, and the particles restart.
 */
#include "effects/BloodDecalBehaviour.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Random.h"
#include "platform/particles/ParticleSystem.h"

namespace game {

HB_REGISTER(BloodDecalBehaviour)

void BloodDecalBehaviour::Reflect(engine::Reflector<BloodDecalBehaviour>& r) {
    r.Field(HB_FIELD(_particles));
}

void BloodDecalBehaviour::OnObjectSpawn() {
    engine::Random::EffectScope effect;
    float s = engine::Random::Range(1.0f, 1.75f);
    transform().SetLocalScale({s, s, 1});
    if (engine::ParticleSystem* p = _particles.get()) p->Restart(true);
}

}  // namespace game
