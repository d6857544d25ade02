/*
 * Decides where a rocket flies and whom it hurts. Each shot first has its direction adjusted for
 * spread at long range, then one ray is cast along it. A direct hit goes back to the caller, who
 * deals that damage; otherwise the blast is dealt here, at the ray's end point, and nothing is
 * returned.
 */
#include "combat/RocketWeaponObject.h"

#include <glm/geometric.hpp>

#include "core/GameConstants.h"
#include "entities/EntityBehaviour.h"
#include "platform/camera/CameraImpulse.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"

namespace game {

HB_REGISTER(RocketWeaponObject)

void RocketWeaponObject::Reflect(engine::Reflector<RocketWeaponObject>& r) {
    r.Field(HB_FIELD(_explodeDamageCurve))
        .Field(HB_FIELD(_spreadStartDistance))
        .Field(HB_FIELD(_explodingRadius))
        .Field(HB_FIELD(_explosionShake))
        .Field(HB_FIELD(_explosionShakeReach));
}

namespace {

constexpr float LeastSpreadShare = 0.3f;  // of the spread range; below it the rocket flies true
constexpr float SpreadScale = 0.75f;      // of the blast radius, at the longest range

}  // namespace

// The length of direction is read as the distance to the target, so pass the full offset, not a
// unit vector. With a start distance of 4, an attack radius of 14 and a blast radius of 4, a
// length of 9 gives t = 0.5 and up to 1.5 units of offset per axis. A length of 6 gives t = 0.2,
// below the least share, and the direction is returned unchanged.
engine::Vector3 RocketWeaponObject::GetShootDirection(const engine::Vector3& startPoint,
                                                      const engine::Vector3& direction) const {
    float length = glm::length(direction);
    float far = _data ? _data->AttackRadius() : 0;
    // An attack radius no larger than the start distance leaves no range to interpolate over, so t
    // jumps from 0 to 1 there instead of dividing by zero or a negative number.
    float t =
        far > _spreadStartDistance
            ? engine::Mathf::Clamp01((length - _spreadStartDistance) / (far - _spreadStartDistance))
            : (length > _spreadStartDistance ? 1.0f : 0.0f);
    EntityBehaviour* holder = Owner();
    if (t < LeastSpreadShare || !holder || !holder->TargetExist()) return direction;

    EntityBehaviour* target = holder->Target();
    engine::Vector3 at = target->transform().position();
    float feet = target->Controller() ? target->Controller()->bounds().min().y : at.y;
    // Drawn as percentages, so the offset per axis is at most SpreadScale * t * radius.
    float s = t * _explodingRadius * SpreadScale * 0.01f;
    float rx = engine::Random::Range(-100.0f, 100.0f);
    float rz = engine::Random::Range(-100.0f, 100.0f);
    engine::Vector3 aim(at.x + rx * s, feet, at.z + rz * s);
    return aim - startPoint;
}

// The cast must come first because it fills in the end point that the blast is centred on.
DamageList RocketWeaponObject::GetEnemiesToDamage(const engine::Vector3& startPoint,
                                                  const engine::Vector3& direction,
                                                  int shootingMask, game::ShootResult& result) {
    engine::Vector3 dir = GetShootDirection(startPoint, direction);
    DamageList direct = CastSingleRay(startPoint, dir, shootingMask, result);
    if (direct) return direct;
    // Scenery, a dead body or nothing at all: the rocket bursts at the end of its flight.
    ApplyDamageAround(result.EndPoint);
    return std::nullopt;
}

std::vector<EntityBehaviour*> RocketWeaponObject::GetEnemiesAround(const engine::Vector3& centre,
                                                                   float radius, int mask) const {
    std::vector<EntityBehaviour*> out;
    for (engine::Collider* c : engine::Physics::OverlapSphere(centre, radius, mask))
        if (auto* e = c->gameObject().GetComponent<EntityBehaviour>()) out.push_back(e);
    return out;
}

// Closeness is measured to the entity's transform, not to the nearest point of its collider. With
// a radius of 4 and a distance of 1, k is 0.75, and the default linear curve then deals 75% of the
// weapon's damage. A body that only reaches into the sphere, with its origin outside, gets k = 0.
void RocketWeaponObject::ApplyDamageAround(const engine::Vector3& position) {
    if (!_data) return;
    engine::CameraImpulse::Generate(position, _explosionShake, _explosionShakeReach);
    EntityBehaviour* holder = Owner();
    for (EntityBehaviour* v :
         GetEnemiesAround(position, _explodingRadius, GameConstants::EnemyMask())) {
        float d = glm::length(v->transform().position() - position);
        float k = _explodingRadius > 0 ? engine::Mathf::Clamp01(1 - d / _explodingRadius) : 1.0f;
        v->TakeDamage(AttackInfo(_explodeDamageCurve.Evaluate(k) * _data->Damage(), holder, false));
    }
}

}  // namespace game
