#pragma once
// A crossbow: three bolts at once, the main one at the target and two side bolts turned left
// and right. Side bolts damage what they strike at once; after a delay every bolt explodes
// where it struck (a bolt stuck in an entity explodes where that entity is by then). The
// caller deals the main bolt's hit; everything else is dealt here, never critical.
#include <vector>

#include "combat/WeaponObject.h"
#include "platform/time/Routine.h"

namespace game {

class CrossbowWeaponObject : public WeaponObject {
    HB_REFLECT(CrossbowWeaponObject, WeaponObject)
public:
    // Side bolts reach this far.
    static constexpr float SideRayLength = 100;

    // Each bolt's explosion, at its centre, just before it deals its damage.
    engine::Event<const engine::Vector3&> OnExplousion;

    DamageList GetEnemiesToDamage(const engine::Vector3& startPoint,
                                  const engine::Vector3& direction, int shootingMask,
                                  game::ShootResult& result) override;
    // One side bolt turned by angle degrees about the vertical from the last shot's main ray;
    // records it as the weapon's result and raises OnShoot.
    game::ShootResult ShootAdditional(const game::ShootResult& result, int shootingMask,
                                      float angle);

    const engine::Vector3& NewStartPoint() const { return _newStartPoint; }
    const engine::Vector3& NewDirection() const { return _newDirection; }

private:
    engine::Routine DamageDelayed(std::vector<game::ShootResult> targets);

    float _spreadAngle = 15;        // degrees, each side bolt
    float _explousionDamage = 10;   // to each entity in reach of each bolt
    float _explousionDeley = 0.5f;  // seconds from the shot
    float _explousionRadius = 2;    // world units
    int _explousionMask = 0;
    float _explousionShake = 0.2f;     // world units of camera shake at each blast
    float _explousionShakeReach = 12;  // world units; not felt beyond
    engine::Vector3 _newStartPoint{0, 0, 0};
    engine::Vector3 _newDirection{0, 0, 0};
};

}  // namespace game
