#pragma once
// The outcome of one shot, recorded for effects and projectiles (which never decide damage).
#include <memory>

#include "platform/math/Vector.h"
#include "platform/object/Object.h"

namespace game {

class ITakeDamage;

class ShootResult {
public:
    ShootResult() = default;
    ShootResult(const engine::Vector3& startPoint, const engine::Vector3& direction,
                const engine::Vector3& endPoint, ITakeDamage* hittedObject);

    engine::Vector3 StartPoint{0, 0, 0};
    engine::Vector3 Direction{0, 0, 0};  // as the caller gave it, not normalised
    engine::Vector3 EndPoint{0, 0, 0};

    // The damageable object struck; none for a miss, scenery, or one destroyed since.
    ITakeDamage* HittedObject() const { return _hitLife.expired() ? nullptr : _hitted; }
    void SetHittedObject(ITakeDamage* hitted);

private:
    ITakeDamage* _hitted = nullptr;
    std::weak_ptr<const void> _hitLife;
};

}  // namespace game
