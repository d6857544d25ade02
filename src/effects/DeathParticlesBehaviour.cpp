/*
 * Spawns a pooled effect at this object's position when the linked EntityStats reports death, then
 * turns it to the entity's facing. DescribePools offers the template, and Start subscribes and
 * tops up the shared pool, whose tag is the template's name.
 */
#include "effects/DeathParticlesBehaviour.h"

#include "core/ObjectPooler.h"
#include "entities/EntityStats.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"

namespace game {

HB_REGISTER(DeathParticlesBehaviour)

void DeathParticlesBehaviour::Reflect(engine::Reflector<DeathParticlesBehaviour>& r) {
    r.Field(HB_FIELD(_stats)).Field(HB_FIELD(_deathParticles));
}

void DeathParticlesBehaviour::DescribePools(PoolNeeds& needs) const {
    if (_deathParticles) {
        needs.provided.push_back(_deathParticles->name());
        needs.templates.push_back(_deathParticles.get());
    }
}

void DeathParticlesBehaviour::Start() {
    if (EntityStats* s = _stats.get()) s->OnDied.Subscribe([this] { OnDeath(); }, this);
    ObjectPooler* pool = ObjectPooler::Instance;
    // Each entity adds one copy while the pool is below the limit: at 14 the fifteenth is added,
    // at 15 nothing happens. Entities sharing a template therefore share its copies.
    if (pool && _deathParticles &&
        pool->GetPooledObjectsCount(_deathParticles->name()) <= _particlesMaxCount - 1)
        pool->AddPoolForced(_deathParticles->name(), _deathParticles.get(), 1);
}

void DeathParticlesBehaviour::OnDestroy() {
    if (EntityStats* s = _stats.get()) s->OnDied.UnsubscribeOwner(this);
}

void DeathParticlesBehaviour::OnDeath() {
    ObjectPooler* pool = ObjectPooler::Instance;
    if (!pool || !_deathParticles) return;
    engine::GameObject* fx = pool->SpawnEffectFromPool(
        _deathParticles->name(), transform().position(), engine::IdentityRotation());
    if (fx && _stats)
        fx->transform().SetRotation(engine::Mathf::LookRotation(_stats->transform().forward()));
}

}  // namespace game
