#pragma once
// The cork: a rooted enemy that swings on a fixed rhythm, whether or not anyone is near, and
// hurts every entity of the player's side in the cone in front of it.
#include "core/MyTimer.h"
#include "core/StopWatch.h"
#include "enemies/EnemyBehaviour.h"
#include "platform/time/SceneEvent.h"

namespace game {

class CorkBehaviour : public EnemyBehaviour {
    HB_REFLECT(CorkBehaviour, EnemyBehaviour)
public:
    // The strike reaches this much past _attackRadius, so a body touching the edge is hit.
    static constexpr float RadiusAllowance = 0.1f;  // units

    engine::SceneEvent OnDiedEvent;

    float AttackRange() const { return _attackRange; }
    float AttackRadius() const { return _attackRadius; }
    void PlayHitParticles();

protected:
    void Awake() override;
    void Update() override;
    void ProcessDeath() override;
    engine::Routine ApplyDamage();

    float _attackRate = 1;                 // seconds
    float _attackAnimationLength = 0.32f;  // seconds
    float _attackRange = 90;               // degrees, the full opening of the cone
    float _attackRadius = 1;               // units
    float _damage = 1;
    engine::Ref<engine::GameObject> _hitParticles;  // restarted at each strike; may be absent
    StopWatch _findTargetWatch;
    MyTimer _attackTimer;
};

}  // namespace game
