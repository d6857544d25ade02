/*
 * Spawns a pooled decal when the entity's OnDied fires. Start subscribes and may add a copy to the
 * shared pool, which is named after the prefab; OnDamageTaken then casts a ray down, takes a copy
 * and lays it on the surface it hit. Without a pooler, a prefab or a hit, no decal is laid.
 */
#include "effects/EntityBloodDecals.h"

#include "core/GameConstants.h"
#include "core/ObjectPooler.h"
#include "entities/EntityStats.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"

namespace game {

HB_REGISTER(EntityBloodDecals)

void EntityBloodDecals::Reflect(engine::Reflector<EntityBloodDecals>& r) {
    r.Field(HB_FIELD(_stats)).Field(HB_FIELD(_decalPrefab)).Field(HB_FIELD(_offsetHeight));
}

void EntityBloodDecals::DescribePools(PoolNeeds& needs) const {
    if (_decalPrefab) {
        needs.provided.push_back(_decalPrefab->name());
        needs.templates.push_back(_decalPrefab.get());
    }
}

void EntityBloodDecals::Start() {
    if (EntityStats* s = _stats.get()) s->OnDied.Subscribe([this] { OnDamageTaken(); }, this);
    ObjectPooler* pool = ObjectPooler::Instance;
    // Below 15 copies each starting entity adds one: at 14 the pool takes a last copy, at 15 it is
    // left alone.
    if (pool && _decalPrefab &&
        pool->GetPooledObjectsCount(_decalPrefab->name()) <= _decalsMaxCount - 1)
        pool->AddPoolForced(_decalPrefab->name(), _decalPrefab.get(), 1);
}

void EntityBloodDecals::OnDestroy() {
    if (EntityStats* s = _stats.get()) s->OnDied.UnsubscribeOwner(this);
}

void EntityBloodDecals::OnDamageTaken() {
    // From a little above, so feet standing on the ground still find it.
    engine::RaycastHit hit;
    // Starts 0.5 above and runs 10.5, so it reaches 10 below the object; the mask has only the
    // solid layer's bit.
    if (!engine::Physics::Raycast(transform().position() + engine::Vectors::up * RayLift,
                                  engine::Vectors::down, RayLength + RayLift, hit,
                                  1 << GameConstants::SolidLayerIndex))
        return;
    ObjectPooler* pool = ObjectPooler::Instance;
    if (!pool || !_decalPrefab) return;
    engine::GameObject* decal =
        pool->SpawnEffectFromPool(_decalPrefab->name(), hit.point, engine::IdentityRotation());
    if (!decal) return;
    decal->transform().SetPosition(hit.point + engine::Vectors::up * _offsetHeight);
    // Forward points into the surface, which is straight down on level ground.
    decal->transform().SetRotation(engine::Mathf::LookRotation(-hit.normal));
}

}  // namespace game
