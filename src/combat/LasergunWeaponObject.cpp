/*
 * Casts one ray through everything in its path and sorts the hits into two independent outcomes:
 * the living targets to report, and the point where the beam ends. Damage is left to the caller,
 * which receives the targets in hit order.
 */
#include "combat/LasergunWeaponObject.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "entities/ITakeDamage.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace game {

HB_REGISTER(LasergunWeaponObject)

void LasergunWeaponObject::Reflect(engine::Reflector<LasergunWeaponObject>& r) {
    r.Field(HB_FIELD(_castCount));
}

DamageList LasergunWeaponObject::GetEnemiesToDamage(const engine::Vector3& startPoint,
                                                    const engine::Vector3& direction,
                                                    int shootingMask, game::ShootResult& result) {
    float l = glm::length(direction);
    std::vector<engine::RaycastHit> hits;
    // A zero direction cannot be normalised, so it casts nothing and ends as a miss.
    if (l > 0)
        hits = engine::Physics::RaycastAll(startPoint, direction / l, BeamLength, shootingMask);
    if (hits.empty()) {
        result = game::ShootResult(startPoint, direction,
                                   MissPoint(startPoint, direction, BeamLength), nullptr);
        return std::nullopt;
    }

    std::vector<ITakeDamage*> list;
    float far = 0;
    engine::Vector3 end = startPoint;
    for (const engine::RaycastHit& hit : hits) {
        ITakeDamage* o = FindTakeDamage(hit.collider->gameObject());
        // The dead do not use up the beam; an object with several colliders counts once.
        if (o && static_cast<int>(list.size()) < _castCount && o->CurrentHealth() > 0 &&
            std::find(list.begin(), list.end(), o) == list.end())
            list.push_back(o);
        // Runs for every hit, even once the list is full, so the beam reaches the farthest
        // collider struck. A wall at 5, a target with colliders at 8 and 8.5, a corpse at 12 and
        // another target at 20 give two targets and an end at 20.
        if (hit.distance > far) {
            far = hit.distance;
            end = hit.point;
        }
    }
    if (list.empty()) {
        result = game::ShootResult(startPoint, direction, end, nullptr);
        return std::nullopt;
    }
    result = game::ShootResult(startPoint, direction, end, list.front());
    return list;
}

}  // namespace game
