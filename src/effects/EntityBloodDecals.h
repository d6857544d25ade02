#pragma once
// Lays a blood decal on the ground under its entity when it dies, from a shared pool that
// every entity with one grows by a copy, up to 15.
#include "core/IPoolUser.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace game {

class EntityStats;

class EntityBloodDecals : public engine::Component, public IPoolUser {
    HB_REFLECT(EntityBloodDecals, engine::Component)
public:
    static constexpr int _decalsMaxCount = 15;
    static constexpr float RayLength = 10;  // how far below a surface is looked for
    static constexpr float RayLift = 0.5f;  // the ray starts this far above the object

    // The decal handler (called on death).
    void OnDamageTaken();

    void DescribePools(PoolNeeds& needs) const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<EntityStats> _stats;
    engine::Ref<engine::GameObject> _decalPrefab;  // its name is the pool tag
    float _offsetHeight = 0.02f;                   // world units above the surface
};

}  // namespace game
