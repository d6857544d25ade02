#pragma once
// The dormant cannibal: lies still until it first finds a target near the player, then plays
// its wake-up ("Trigger1") for _triggerTime seconds, optionally out of reach and unhurt until
// then, and from there chases and strikes like the other cannibals.
#include "core/MyTimer.h"
#include "core/StopWatch.h"
#include "enemies/EnemyBehaviour.h"
#include "platform/time/SceneEvent.h"

namespace game {

class TriggerableCannibalBehaviour : public EnemyBehaviour {
    HB_REFLECT(TriggerableCannibalBehaviour, EnemyBehaviour)
public:
    static constexpr float ScanDistance = 16;    // units, as the other cannibals
    static constexpr float DamageDeley = 0.35f;  // seconds

    static int Trigger1Param();

    engine::SceneEvent OnTriggerStarted;

    bool _isAttacking() const { return _taskManager.ContainsTask("Attack"); }
    bool IsTriggered() const { return _isTriggered; }
    bool RequireTriggering() const { return _requireTriggering; }

    void TakeDamage(const AttackInfo& info) override;
    void TakeRecoil(const engine::Vector3& direction) override;
    void AttackTask();
    void TriggerHit();
    void UpdateTarget(float updateTime, float range);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    engine::Routine StartTrigger();

    float _attackRate = 1;   // seconds
    float _attackRange = 1;  // units
    float _damage = 1;
    float _chasingSpeed = 1.5f;  // units per second
    float _chasingRange = 5;     // units
    float _triggerTime = 0.9f;   // seconds of wake-up
    bool _immortalOnTriggering = false;
    StopWatch _findTargetWatch;
    MyTimer _hitReactionTimer{1};
    MyTimer _attackTimer;
    bool _isTriggered = false;
    bool _requireTriggering = true;
};

}  // namespace game
