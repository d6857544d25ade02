/*
 * Turns the crossbow's two events into effects: OnShoot restarts the particles held by this
 * component, while OnExplousion spawns a pooled object at the reported centre. DescribePools names
 * that pool beforehand.
 */
#include "effects/CrossbowFX.h"

#include "core/ObjectPooler.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/particles/ParticleSystem.h"

namespace game {

HB_REGISTER(CrossbowFX)

void CrossbowFX::Reflect(engine::Reflector<CrossbowFX>& r) {
    r.Field(HB_FIELD(_shootParticles)).Field(HB_FIELD(_crossbow)).Field(HB_FIELD(_explousionFX));
}

void CrossbowFX::DescribePools(PoolNeeds& needs) const {
    // The same name is the tag used when spawning in OnExplousion, so the two must stay in step.
    if (_explousionFX) needs.asked.push_back({_explousionFX->name(), "_explousionFX"});
}

void CrossbowFX::Awake() {
    CrossbowWeaponObject* crossbow = _crossbow.get();
    if (!crossbow) return;
    // Both handlers capture this, so they are registered under it as owner and OnDestroy can
    // remove them before the pointer goes stale.
    crossbow->OnShoot.Subscribe(
        [this] {
            if (engine::ParticleSystem* p = _shootParticles.get()) p->Restart(true);
        },
        this);
    crossbow->OnExplousion.Subscribe([this](const engine::Vector3& c) { OnExplousion(c); }, this);
}

void CrossbowFX::OnDestroy() {
    if (CrossbowWeaponObject* crossbow = _crossbow.get()) {
        crossbow->OnShoot.UnsubscribeOwner(this);
        crossbow->OnExplousion.UnsubscribeOwner(this);
    }
}

void CrossbowFX::OnExplousion(const engine::Vector3& centre) {
    ObjectPooler* pool = ObjectPooler::Instance;
    if (pool && _explousionFX)
        pool->SpawnObjectFromPool(_explousionFX->name(), centre, engine::IdentityRotation());
}

}  // namespace game
