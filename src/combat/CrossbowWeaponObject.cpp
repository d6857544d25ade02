/*
 * Fires the main bolt along a ray recentred on the holder's axis. Only when that ray hits
 * something does it fire two side bolts, turned from the same ray, and schedule the delayed
 * blasts; a main miss returns with neither. GetEnemiesToDamage stores the recentred ray in
 * _newStartPoint and _newDirection, which ShootAdditional reads, so it has to run first. The three
 * results are then moved into DamageDelayed, which goes on after the call has returned.
 */
#include "combat/CrossbowWeaponObject.h"

#include <glm/geometric.hpp>

#include "entities/EntityBehaviour.h"
#include "entities/ITakeDamage.h"
#include "platform/camera/CameraImpulse.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace game {

HB_REGISTER(CrossbowWeaponObject)

void CrossbowWeaponObject::Reflect(engine::Reflector<CrossbowWeaponObject>& r) {
    r.Field(HB_FIELD(_spreadAngle))
        .Field(HB_FIELD(_explousionDamage))
        .Field(HB_FIELD(_explousionDeley))
        .Field(HB_FIELD(_explousionRadius))
        .Field(HB_FIELD(_explousionMask))
        .Field(HB_FIELD(_explousionShake))
        .Field(HB_FIELD(_explousionShakeReach));
}

DamageList CrossbowWeaponObject::GetEnemiesToDamage(const engine::Vector3& startPoint,
                                                    const engine::Vector3& direction,
                                                    int shootingMask, game::ShootResult& result) {
    EntityBehaviour* holder = Owner();
    engine::Vector3 axis = holder ? holder->transform().position() : startPoint;
    // The holder's vertical axis at muzzle height, aiming at the caller's point.
    _newStartPoint = engine::Vector3(axis.x, startPoint.y, axis.z);
    // Runs from the axis to the caller's aim point, so the two lines meet there. With the holder
    // at x 0, a muzzle at (1, 1, 0) and direction (0, 0, 5), the ray starts at (0, 1, 0) and
    // points along (1, 0, 5).
    _newDirection = startPoint + direction - _newStartPoint;

    if (auto hit = CastRay(_newStartPoint, _newDirection, RayLength, shootingMask)) {
        ITakeDamage* o = hit->struck;
        result = game::ShootResult(startPoint, direction, hit->point, o);
        // This copy keeps whatever was struck, even when CountsAsHit refuses it below and result
        // is rewritten without a target, so the main bolt explodes either way.
        std::vector<game::ShootResult> targets{result};
        targets.push_back(ShootAdditional(result, shootingMask, _spreadAngle));
        targets.push_back(ShootAdditional(result, shootingMask, -_spreadAngle));
        StartCoroutine(DamageDelayed(std::move(targets)));
        if (CountsAsHit(o)) return std::vector<ITakeDamage*>{o};
        result = game::ShootResult(startPoint, direction, hit->point, nullptr);
        return std::nullopt;
    }
    result = game::ShootResult(startPoint, direction, MissPoint(startPoint, direction, RayLength),
                               nullptr);
    return std::nullopt;
}

game::ShootResult CrossbowWeaponObject::ShootAdditional(const game::ShootResult& result,
                                                        int shootingMask, float angle) {
    engine::Vector3 d = engine::Mathf::Euler(0, angle, 0) * _newDirection;
    float l = glm::length(d);
    engine::Vector3 unit = l > 0 ? d / l : engine::Vectors::forward;
    ITakeDamage* h = nullptr;
    // A miss ends on the bolt's own line of fire, at the ray's length.
    engine::Vector3 end = _newStartPoint + unit * SideRayLength;
    if (auto hit = CastRay(_newStartPoint, unit, SideRayLength, shootingMask)) {
        end = hit->point;
        h = hit->struck;
        if (h) h->TakeDamage(AttackInfo(_data ? _data->Damage() : 0, Owner(), false));
    }
    // Only the direction matters to the bolt's projectile; its length is the bolt's flight.
    game::ShootResult side(result.StartPoint, unit * glm::length(end - _newStartPoint), end, h);
    // Set before the raise, so an OnShoot handler that reads the weapon's result finds this side
    // bolt there.
    ShootResult = side;
    OnShoot.Raise();
    return side;
}

engine::Routine CrossbowWeaponObject::DamageDelayed(std::vector<game::ShootResult> targets) {
    co_await engine::WaitSeconds(_explousionDeley);
    // Read after the wait, not at the shot: if the weapon has no owner by now, the event and the
    // shake still happen but the blast damages nobody.
    EntityBehaviour* holder = Owner();
    for (const game::ShootResult& bolt : targets) {
        ITakeDamage* struck = bolt.HittedObject();
        engine::Vector3 centre =
            struck ? struck->DamageableObject().transform().position() : bolt.EndPoint;
        OnExplousion.Raise(centre);
        engine::CameraImpulse::Generate(centre, _explousionShake, _explousionShakeReach);
        // The holder's query excludes the holder; without one (unequipped) nobody is excluded.
        std::vector<EntityBehaviour*> around;
        if (holder) around = holder->GetEnemiesAround(centre, _explousionRadius, _explousionMask);
        // Blasts are not merged. With the default 10 damage, an entity within reach of all three
        // bolts is dealt 10 three times.
        for (EntityBehaviour* v : around)
            v->TakeDamage(AttackInfo(_explousionDamage, holder, false));
    }
}

}  // namespace game
