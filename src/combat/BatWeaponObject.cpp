#include "combat/BatWeaponObject.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "core/Vector3Extension.h"
#include "entities/EntityBehaviour.h"
#include "entities/IHandleMeleeRecoil.h"
#include "entities/IHandleSlowDown.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterController.h"

namespace game {

HB_REGISTER(BatWeaponObject)

void BatWeaponObject::Reflect(engine::Reflector<BatWeaponObject>& r) {
    r.Field(HB_FIELD(_attackRange))
        .Field(HB_FIELD(_recoilStrength))
        .Field(HB_FIELD(_slowDownStrength));
}

namespace {

constexpr float SlowDownTime = 1.5f;  // seconds
constexpr float LeastShare = 0.3f;    // of the recoil and slow-down at the cone's edge

}  // namespace

DamageList BatWeaponObject::GetEnemiesToDamage(const engine::Vector3& startPoint,
                                               const engine::Vector3& direction, int shootingMask,
                                               game::ShootResult& result) {
    EntityBehaviour* holder = Owner();
    std::vector<EntityBehaviour*> around;
    if (holder && _data)
        around = holder->GetEnemiesAround(startPoint, _data->AttackRadius(), shootingMask);
    if (around.empty()) {
        result = game::ShootResult(startPoint, direction, ShootPoint().position(), nullptr);
        return std::nullopt;
    }

    const engine::Vector3 origin = holder->transform().position();
    const engine::Vector3 forward = holder->transform().forward();
    auto flatAlignment = [&](EntityBehaviour* e) {
        engine::Vector3 flat = Vector3Extension::ExcludeY(
            engine::Mathf::Normalized(e->transform().position() - origin));
        return glm::dot(flat, forward);
    };

    // A coarse pre-filter (it lets everything through from 2 degrees up); the cone test is
    // the angle below.
    std::vector<EntityBehaviour*> front;
    for (EntityBehaviour* e : around)
        if (flatAlignment(e) > 1 - _attackRange) front.push_back(e);

    // The best aligned of everything in reach, the later one on a tie.
    EntityBehaviour* chosen = around.front();
    float best = flatAlignment(chosen);
    for (EntityBehaviour* e : around) {
        float a = flatAlignment(e);
        if (a >= best) {
            best = a;
            chosen = e;
        }
    }

    const float halfRange = _attackRange / 2;
    for (EntityBehaviour* x : front) {
        // Only enemies take the sweep: of the entities, only they are slowed down (humans take
        // recoil but no slow-down). Props may still be the chosen one and take the caller's hit.
        auto* slowDown = dynamic_cast<IHandleSlowDown*>(x);
        auto* recoil = dynamic_cast<IHandleMeleeRecoil*>(x);
        if (!slowDown || !recoil) continue;
        engine::Vector3 u = engine::Mathf::Normalized(x->transform().position() - origin);
        float angle = engine::Mathf::Angle(forward, u);
        if (angle > halfRange) continue;
        float share = 1 - angle / halfRange;
        if (x != chosen) x->TakeDamage(AttackInfo(share * _data->Damage(), holder, false));
        float push = std::max(share, LeastShare);
        recoil->TakeRecoil(u * _recoilStrength * push);
        slowDown->TakeSlowDown(SlowDownTime, _slowDownStrength * push);
    }

    // The point of the chosen one's capsule that faces the holder.
    engine::Vector3 chosenPosition = chosen->transform().position();
    float radius = chosen->Controller() ? chosen->Controller()->radius : 0;
    engine::Vector3 endPoint =
        chosenPosition + engine::Mathf::Normalized(origin - chosenPosition) * radius;
    result = game::ShootResult(startPoint, direction, endPoint, around.front());
    return std::vector<ITakeDamage*>{chosen};
}

}  // namespace game
