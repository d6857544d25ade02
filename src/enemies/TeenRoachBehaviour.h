#pragma once
// The teen roach: it sprints at its target when near and, instead of biting, explodes,
// damaging every human within its explosion radius once and dying. While it explodes it
// cannot be hurt or pushed. A teen taken from the pool again starts unexploded.
#include "enemies/RoachBehaviour.h"
#include "enemies/states/RoachCirclingState.h"
#include "enemies/states/RoachIdleState.h"
#include "enemies/states/RoachRageState.h"
#include "enemies/states/RoachRetreatingState.h"
#include "enemies/states/TeenRoachAttackState.h"
#include "enemies/states/TeenRoachChasingState.h"
#include "platform/object/GameObject.h"

namespace game {

class TeenRoachBehaviour : public RoachBehaviour {
    HB_REFLECT(TeenRoachBehaviour, RoachBehaviour)
public:
    // How long the burst body stays before it is switched off.
    static constexpr float BurstDisableTime = 0.25f;  // seconds

    // Animator flag: the body swells and flashes until it bursts.
    static int ExplodingParam();

    bool Exploding() const { return _exploding; }
    float ExplodeRadius() const { return _explodeRadius; }

    void StartAttack(float deley) override;
    void TakeDamage(const AttackInfo& info) override;
    void TakeRecoil(const engine::Vector3& direction) override;
    void PlayExplodeParticles();
    void OnObjectSpawn() override;

protected:
    void Awake() override;
    void ProcessTargetApear() override;
    void CustomAttack() override;

    float _explodeRadius = 4;       // units
    float _explodeShake = 0.4f;     // world units of camera shake at the burst
    float _explodeShakeReach = 12;  // world units; not felt beyond
    // The burst's effect: an object under the roach, left in the world where it bursts and
    // played there (shown afresh).
    engine::Ref<engine::GameObject> _explodeParticles;
    float _rageChance = 50;  // percent
    AI::RoachIdleState _idleState;
    AI::TeenRoachChasingState _chasingState;
    AI::TeenRoachAttackState _attackingState;
    AI::RoachRetreatingState _retreatingState;
    AI::RoachCirclingState _circlingState;
    AI::RoachRageState _rageState;
    bool _exploding = false;
};

}  // namespace game
