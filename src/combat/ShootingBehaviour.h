#pragma once
// The weapon holder of a humanoid that fights: fires the held weapon once per fire period and
// records the outcome. It returns what to damage; the caller builds the hits.
#include "combat/ShootResult.h"
#include "combat/WeaponObject.h"
#include "entities/IHeldWeapon.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/time/Event.h"
#include "platform/time/Routine.h"

namespace game {

class ShootingBehaviour : public engine::Component, public IHeldWeapon {
    HB_REFLECT(ShootingBehaviour, engine::Component)
public:
    engine::Event<> OnShoot;
    engine::Event<> OnWeaponChanged;

    const game::ShootResult& ShootResult() const { return _shootResult; }
    engine::Transform& ShootPoint() const { return _weapon->ShootPoint(); }
    WeaponObject* Weapon() const { return _weapon.get(); }
    int ShootingMask() const { return _shootingMask; }
    bool DeleyOver() const { return _deleyOver; }
    bool CanShoot() const { return _deleyOver; }

    void SetWeapon(WeaponObject* weapon, EntityBehaviour* owner);
    // Fires the held weapon once; none during a fire period (then nothing else happens).
    DamageList Shoot(const engine::Vector3& direction, bool useDeley);
    // Whether the two directions agree within maxAngle degrees on the ground plane.
    static bool CheckShootAngle(const engine::Vector3& look, const engine::Vector3& toTarget,
                                float maxAngle);
    void SetShootResult(const game::ShootResult& result);

    engine::GameObject* HeldWeaponObject() const override;
    float HeldWeaponSpeedMultiplier() const override;
    bool HoldsMeleeWeapon() const override;
    std::string_view HeldWeaponName() const override;

protected:
    void Awake() override;

private:
    void StartFireDeley();
    engine::Routine FireDeley(float seconds);

    int _shootingMask = -1;
    engine::Ref<WeaponObject> _weapon;
    bool _deleyOver = true;
    game::ShootResult _shootResult;
};

}  // namespace game
