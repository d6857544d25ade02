#pragma once
// A visual projectile: replays a recorded shot from the muzzle to its end point, then plays
// the blood effect on a struck entity and goes back to the pool. It never deals damage.
#include "combat/ShootResult.h"
#include "core/IPoolUser.h"
#include "core/IPooledObject.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/SceneEvent.h"

namespace game {

class ProjectileBehaviour : public engine::Component, public IPooledObject, public IPoolUser {
    HB_REFLECT(ProjectileBehaviour, engine::Component)
public:
    // Horizontal distance at which a projectile has arrived, world units.
    static constexpr float ArrivalDistance = 0.25f;

    engine::SceneEvent OnStart;  // raised by Initialize
    engine::SceneEvent OnEnd;    // raised on arrival
    float MoveSpeed = 10;        // share per second (interpolated) or units per second
    game::ShootResult Result;
    bool PlayHitFX = true;
    bool DisableOnEnd = true;
    bool InterpolatedMovement = true;

    virtual engine::Vector3 TargetPoint() const { return Result.EndPoint; }
    virtual void Initialize(const game::ShootResult& result);
    bool Finished() const { return _finished; }

    void OnObjectSpawn() override {}
    void DescribePools(PoolNeeds& needs) const override;

protected:
    void LateUpdate() override;
    virtual void Move();
    virtual void HandleParticleEnd() {}
    // Places a blood effect at the shot's end, facing back along the shot, detached.
    void PlayHitParticles(engine::GameObject& effect) const;
    // One frame of approach towards point, by the movement mode.
    void MoveTowards(const engine::Vector3& point);

    bool _finished = false;
};

}  // namespace game
