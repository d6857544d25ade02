#pragma once
// Launches a pooled projectile for each shot (or pre-shot) of one weapon, replaying the
// weapon's recorded result from the muzzle, and flashes the muzzle.
#include "combat/WeaponObject.h"
#include "core/IPoolUser.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class ProjectileBehaviour;

class ProjectileGenerator : public engine::Component, public IPoolUser {
    HB_REFLECT(ProjectileGenerator, engine::Component)
public:
    static constexpr int ProjectilePoolSize = 15;
    static constexpr int EffectPoolSize = 10;

    virtual void LaunchProjectile();
    void DescribePools(PoolNeeds& needs) const override;

    engine::ParticleSystem* MuzzleFX() const { return _muzzleFX.get(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnProjectileStart(ProjectileBehaviour& projectile);
    void OnProjectileEnd(ProjectileBehaviour& projectile);

    engine::Ref<WeaponObject> _weapon;
    engine::Ref<engine::GameObject> _muzzleFlashPrefab;
    engine::Ref<engine::GameObject> _projectilePrefab;  // its name is the pool tag
    bool _launchOnPreShoot = false;
    engine::Ref<engine::GameObject> _startFXPrefab;
    engine::Ref<engine::GameObject> _endFXPrefab;
    engine::Ref<engine::ParticleSystem> _muzzleFX;
};

}  // namespace game
