#pragma once
// A rocket: aimed at the target's feet with a random spread at long range, exploding where it
// lands and damaging the enemies around the impact by a designer curve. A direct hit on a
// living target damages that target only.
#include <vector>

#include "combat/WeaponObject.h"
#include "platform/math/AnimationCurve.h"

namespace game {

class RocketWeaponObject : public WeaponObject {
    HB_REFLECT(RocketWeaponObject, WeaponObject)
public:
    DamageList GetEnemiesToDamage(const engine::Vector3& startPoint,
                                  const engine::Vector3& direction, int shootingMask,
                                  game::ShootResult& result) override;
    // The entities on the colliders overlapping the sphere, in query order, once per collider.
    std::vector<EntityBehaviour*> GetEnemiesAround(const engine::Vector3& centre, float radius,
                                                   int mask) const;
    // The direction the rocket really flies: the given one up close or without a live target,
    // otherwise towards a random point near the target's feet.
    engine::Vector3 GetShootDirection(const engine::Vector3& startPoint,
                                      const engine::Vector3& direction) const;

protected:
    // The blast, applied at once with the holder as attacker; never critical.
    void ApplyDamageAround(const engine::Vector3& position);

private:
    // Damage factor by closeness to the impact: 1 at the impact, 0 at the blast's edge.
    engine::AnimationCurve _explodeDamageCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float _spreadStartDistance = 4;   // world units; shorter shots have no spread
    float _explodingRadius = 4;       // world units; also scales the spread
    float _explosionShake = 0.35f;    // world units of camera shake at the blast
    float _explosionShakeReach = 14;  // world units; not felt beyond
};

}  // namespace game
