#pragma once
// The base of everything that acts in a level: the player, the allies, every enemy. It binds
// the capsule controller, the stats and the colliders together, holds the current target and
// the last hit, moves the entity, answers neighbour queries, and switches layers and
// colliders on death and revival.
#include <vector>

#include "entities/AttackInfo.h"
#include "entities/EntityStats.h"
#include "entities/ITakeDamage.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/Event.h"

namespace engine {
class CharacterController;
class Collider;
}  // namespace engine

namespace game {

class EntityBehaviour : public engine::Component, public ITakeDamage {
    HB_REFLECT(EntityBehaviour, engine::Component)
public:
    engine::Event<> OnTargetAppear;
    engine::Event<> OnTargetDisappear;

    EntityBehaviour* Target() const { return _target.get(); }
    const AttackInfo& LastAttackInfo() const { return _lastAttackInfo; }
    engine::CharacterController* Controller() const { return _controller; }
    EntityStats* Stats() const { return _stats; }
    const engine::Vector3& MoveDirection() const { return _moveDirection; }
    float CurrentSpeed() const { return _currentSpeed; }
    bool IsMoved() const { return _isMoved; }
    int Priority() const { return _priority; }
    // A target is set, alive, active and of the other side.
    bool TargetExist() const;

    // Movement: amounts per second, each call moves once by the frame delta.
    virtual void MoveToPoint(const engine::Vector3& point, float speed);
    virtual void MoveInDirection(const engine::Vector3& direction, float speed);
    void MoveToPointUnprocessed(const engine::Vector3& point, float speed);
    void MoveInDirectionUnprocessed(const engine::Vector3& direction, float speed);
    virtual void ResetMovementParam();
    void TeleportTo(const engine::Vector3& position);

    // Targeting.
    virtual void SetTarget(engine::GameObject* target);
    virtual void SetTarget(EntityBehaviour* target);
    virtual void ResetTarget();

    // The weapon name ("Railgun") of what this entity holds, for the record of its hits;
    // empty for entities that strike with their own body.
    virtual std::string_view HeldWeaponName() const { return {}; }

    // Entities whose colliders overlap the sphere on the mask's layers, this one excluded,
    // each once, in the query's order. A collider counts only with the entity on its own object.
    std::vector<EntityBehaviour*> GetEnemiesAround(const engine::Vector3& centre, float radius,
                                                   int mask) const;
    // The same, of one side only (repeats are kept).
    std::vector<EntityBehaviour*> GetEnemiesAround(const engine::Vector3& centre, float radius,
                                                   int mask, EntityType type) const;
    // Nearest on the ground plane; ties keep the earlier; none for an empty list.
    template <class T>
    T* GetNearestEnemy(const std::vector<T*>& candidates) const {
        T* best = nullptr;
        float bestSq = 0;
        for (T* c : candidates) {
            if (!c) continue;
            float d = FlatDistanceSq(c->transform().position());
            if (!best || d < bestSq) {
                best = c;
                bestSq = d;
            }
        }
        return best;
    }
    // The movement direction in this entity's own frame (z forward, x right), for the animator.
    engine::Vector3 GetAnimatorMovementDirection(const engine::Vector3& direction,
                                                 float speed) const;
    // The walk/run blend: 0..0.5 while walking, then 0.5..1 up to running speed.
    static float GetAnimatorMovementParam(float walkingSpeed, float runningSpeed, float speed);

    // ITakeDamage
    engine::GameObject& DamageableObject() override { return gameObject(); }
    EntityType TypeOfEntity() const override;
    float MaxHealth() const override;
    float CurrentHealth() const override;
    void TakeDamage(const AttackInfo& info) override;

protected:
    EntityBehaviour() = default;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    virtual void ProcessDeath();
    virtual void ProcessHealthReset();

    float FlatDistanceSq(const engine::Vector3& p) const;

    engine::Ref<EntityBehaviour> _target;
    AttackInfo _lastAttackInfo;
    engine::CharacterController* _controller = nullptr;
    EntityStats* _stats = nullptr;
    engine::Vector3 _moveDirection{0, 0, 0};
    float _currentSpeed = 0;
    std::vector<engine::Collider*> _attachedColliders;
    bool _isMoved = false;
    int _priority = 1;

private:
    engine::Event<>::Id _diedSubscription = 0;
    engine::Event<>::Id _resetSubscription = 0;
};

}  // namespace game
