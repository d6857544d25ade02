/*
 * Turns a weapon's shot events into visible projectiles. Start subscribes to one of two weapon
 * events, creates the muzzle flash and makes sure the pools exist. Each event then runs
 * LaunchProjectile, which takes a copy from the pool, hooks its start and end events and
 * initialises it from the weapon's last result. Those events come back here to spawn the start and
 * end effects, and the end also removes the hooks.
 */
#include "effects/ProjectileGenerator.h"

#include "core/ObjectPooler.h"
#include "effects/ProjectileBehaviour.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/object/Instantiate.h"
#include "platform/particles/ParticleSystem.h"

namespace game {

HB_REGISTER(ProjectileGenerator)

void ProjectileGenerator::Reflect(engine::Reflector<ProjectileGenerator>& r) {
    r.Field(HB_FIELD(_weapon))
        .Field(HB_FIELD(_muzzleFlashPrefab))
        .Field(HB_FIELD(_projectilePrefab))
        .Field(HB_FIELD(_launchOnPreShoot))
        .Field(HB_FIELD(_startFXPrefab))
        .Field(HB_FIELD(_endFXPrefab));
    r.Method(HB_METHOD(LaunchProjectile));
}

void ProjectileGenerator::DescribePools(PoolNeeds& needs) const {
    for (const auto* prefab : {_projectilePrefab.get(), _startFXPrefab.get(), _endFXPrefab.get()})
        if (prefab) {
            needs.provided.push_back(prefab->name());
            needs.templates.push_back(prefab);
        }
    // Not listed in provided: the flash is instantiated once in Start and does not come from a
    // pool.
    needs.templates.push_back(_muzzleFlashPrefab.get());
}

void ProjectileGenerator::Start() {
    WeaponObject* weapon = _weapon.get();
    // Without a weapon no pools are added either.
    if (!weapon) return;
    auto& event = _launchOnPreShoot ? weapon->OnPreShoot : weapon->OnShoot;
    event.Subscribe([this] { LaunchProjectile(); }, this);
    if (_muzzleFlashPrefab) {
        engine::GameObject* flash = engine::Instantiate(*_muzzleFlashPrefab, &weapon->ShootPoint());
        _muzzleFX = flash->GetComponentInChildren<engine::ParticleSystem>(true);
    }
    if (ObjectPooler* pool = ObjectPooler::Instance) {
        auto ensure = [pool](engine::GameObject* prefab, int size) {
            // Generators with the same prefab share a tag; the first one adds the pool and the
            // others leave it as it is.
            if (prefab && !pool->ContainsTag(prefab->name()))
                pool->AddPool(prefab->name(), prefab, size);
        };
        ensure(_projectilePrefab.get(), ProjectilePoolSize);
        ensure(_startFXPrefab.get(), EffectPoolSize);
        ensure(_endFXPrefab.get(), EffectPoolSize);
    }
}

void ProjectileGenerator::OnDestroy() {
    if (WeaponObject* weapon = _weapon.get()) {
        // Start subscribed to just one of these; clearing both works whichever it chose.
        weapon->OnShoot.UnsubscribeOwner(this);
        weapon->OnPreShoot.UnsubscribeOwner(this);
    }
}

void ProjectileGenerator::LaunchProjectile() {
    WeaponObject* weapon = _weapon.get();
    ObjectPooler* pool = ObjectPooler::Instance;
    if (!weapon || !pool || !_projectilePrefab) return;
    engine::Transform& muzzle = weapon->ShootPoint();
    const game::ShootResult& last = weapon->ShootResult;
    // Same direction, end and target as the weapon's record, but starting at the muzzle, so the
    // projectile is seen to leave the barrel.
    game::ShootResult r(muzzle.position(), last.Direction, last.EndPoint, last.HittedObject());
    engine::GameObject* object = pool->SpawnEffectFromPool(
        _projectilePrefab->name(), muzzle.position(), engine::IdentityRotation());
    // No copy from the pool means no muzzle flash either.
    if (!object) return;
    object->transform().SetParent(nullptr, true);
    if (auto* projectile = object->GetComponent<ProjectileBehaviour>()) {
        // Reused before it arrived: the earlier launch's handlers go.
        projectile->OnStart.RemoveListenersOf(this);
        projectile->OnEnd.RemoveListenersOf(this);
        // Initialize raises OnStart, so the listeners have to be in place before it.
        projectile->OnStart.AddListener([this, projectile] { OnProjectileStart(*projectile); },
                                        this);
        projectile->OnEnd.AddListener([this, projectile] { OnProjectileEnd(*projectile); }, this);
        projectile->Initialize(r);
    }
    if (engine::ParticleSystem* fx = _muzzleFX.get()) {
        // Toggled, placed and restarted, so a shot during the last flash starts it anew.
        fx->gameObject().SetActive(false);
        fx->gameObject().SetActive(true);
        fx->transform().SetPositionAndRotation(muzzle.position(), muzzle.rotation());
        fx->Restart(true);
    }
}

void ProjectileGenerator::OnProjectileStart(ProjectileBehaviour& projectile) {
    if (ObjectPooler* pool = ObjectPooler::Instance; pool && _startFXPrefab)
        pool->SpawnEffectFromPool(_startFXPrefab->name(), projectile.Result.StartPoint,
                                  engine::IdentityRotation());
}

void ProjectileGenerator::OnProjectileEnd(ProjectileBehaviour& projectile) {
    // TargetPoint is virtual, so a derived projectile can put its end effect somewhere other than
    // Result.EndPoint.
    if (ObjectPooler* pool = ObjectPooler::Instance; pool && _endFXPrefab)
        pool->SpawnEffectFromPool(_endFXPrefab->name(), projectile.TargetPoint(),
                                  engine::IdentityRotation());
    // A pooled projectile carries the handlers of one launch at a time.
    projectile.OnStart.RemoveListenersOf(this);
    projectile.OnEnd.RemoveListenersOf(this);
}

}  // namespace game
