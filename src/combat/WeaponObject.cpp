/*
 * Implements the basic weapon: who holds it, where its shots start and what a single ray strikes.
 * The hit query passes through CastSingleRay, which uses CastRay to find the first collider and
 * CountsAsHit to judge it, then records the shot in a ShootResult. Damage is left to the caller,
 * which gets the struck objects as a list. TriggerPreShoot publishes a result to listeners before
 * the shot.
 */
#include "combat/WeaponObject.h"

#include <glm/geometric.hpp>

#include "combat/ShootingBehaviour.h"
#include "entities/EntityBehaviour.h"
#include "entities/ITakeDamage.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace game {

HB_REGISTER(WeaponObject)

void WeaponObject::Reflect(engine::Reflector<WeaponObject>& r) {
    r.Field(HB_FIELD(_data)).Field(HB_FIELD(_shootPoint)).Field(HB_FIELD(_weapon));
    r.Method(HB_METHOD(Shoot));
}

ShootResult::ShootResult(const engine::Vector3& startPoint, const engine::Vector3& direction,
                         const engine::Vector3& endPoint, ITakeDamage* hittedObject)
    : StartPoint(startPoint), Direction(direction), EndPoint(endPoint) {
    SetHittedObject(hittedObject);
}

// The old life token is dropped first, so a target that is null or not an engine object never
// keeps the token of the previous one.
void ShootResult::SetHittedObject(ITakeDamage* hitted) {
    _hitted = hitted;
    _hitLife.reset();
    if (auto* o = dynamic_cast<engine::Object*>(hitted)) _hitLife = o->lifeToken();
}

// Takes the first match in component order and looks on this object only, not on its parents or
// children.
ITakeDamage* FindTakeDamage(engine::GameObject& object) {
    for (auto& c : object.components())
        if (auto* t = dynamic_cast<ITakeDamage*>(c.get())) return t;
    return nullptr;
}

engine::Transform& WeaponObject::ShootPoint() const {
    engine::GameObject* p = _shootPoint.get();
    return p ? p->transform() : transform();
}

void WeaponObject::Equip(EntityBehaviour* owner, ShootingBehaviour* shooting) {
    _owner = owner;
    _shooting = shooting;
}

void WeaponObject::Unequip() {
    _owner.reset();
    _shooting.reset();
}

// The result is stored before the event is raised, because OnPreShoot carries no arguments and
// listeners have to read it from the weapon.
void WeaponObject::TriggerPreShoot(const game::ShootResult& result) {
    ShootResult = result;
    OnPreShoot.Raise();
}

engine::Vector3 WeaponObject::MissPoint(const engine::Vector3& start,
                                        const engine::Vector3& direction, float length) {
    float l = glm::length(direction);
    // Normalising first keeps the length exact: direction (0, 0, 2) with length 25 ends 25 units
    // ahead, not 50. A zero direction gives the start point instead of dividing by zero.
    return l > 0 ? start + direction / l * length : start;
}

DamageList WeaponObject::GetEnemiesToDamage(const engine::Vector3& startPoint,
                                            const engine::Vector3& direction, int shootingMask,
                                            game::ShootResult& result) {
    return CastSingleRay(startPoint, direction, shootingMask, result);
}

std::optional<WeaponObject::RayHit> WeaponObject::CastRay(const engine::Vector3& start,
                                                          const engine::Vector3& direction,
                                                          float length, int mask) {
    engine::RaycastHit hit;
    float l = glm::length(direction);
    // Written as !(l > 0) so that a NaN length is refused along with zero, before the division.
    if (!(l > 0) || !engine::Physics::Raycast(start, direction / l, length, hit, mask))
        return std::nullopt;
    return RayHit{hit.point, FindTakeDamage(hit.collider->gameObject())};
}

bool WeaponObject::CountsAsHit(ITakeDamage* struck) {
    // Compares game objects, since the damageable part is a different component from the weapon.
    // Health of exactly 0 still counts as a hit.
    return struck && &struck->DamageableObject() != &gameObject() && !(struck->CurrentHealth() < 0);
}

DamageList WeaponObject::CastSingleRay(const engine::Vector3& startPoint,
                                       const engine::Vector3& direction, int shootingMask,
                                       game::ShootResult& result) {
    if (auto hit = CastRay(startPoint, direction, RayLength, shootingMask)) {
        if (CountsAsHit(hit->struck)) {
            result = game::ShootResult(startPoint, direction, hit->point, hit->struck);
            return std::vector<ITakeDamage*>{hit->struck};
        }
        // The ray stops at the first collider even when that is scenery or does not count, so
        // nothing behind it is struck. The end point is still the real contact point.
        result = game::ShootResult(startPoint, direction, hit->point, nullptr);
        return std::nullopt;
    }
    result = game::ShootResult(startPoint, direction, MissPoint(startPoint, direction, RayLength),
                               nullptr);
    return std::nullopt;
}

}  // namespace game
