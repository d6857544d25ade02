#pragma once
// The cannibal: idle until a human comes near the player's surroundings, then walks up to its
// target and strikes it, reacting to hits and roaring on first sight (sometimes) and while its
// target cannot be reached. No state machine: a fixed sequence of checks each frame, with the
// strike and the roar as named tasks ("Attack" 0.75 s, "Emote" 1.2 s) during which it stands.
#include "core/MyTimer.h"
#include "core/StopWatch.h"
#include "enemies/EnemyBehaviour.h"

namespace game {

class TestEnemyBehaviour : public EnemyBehaviour {
    HB_REFLECT(TestEnemyBehaviour, EnemyBehaviour)
public:
    // Only enemies this close to the player (on the ground plane) look for targets when idle.
    static constexpr float ScanDistance = 16;     // units
    static constexpr float EmoteTaskTime = 1.2f;  // seconds
    static constexpr float DamageDeley = 0.35f;   // seconds from the strike to the damage

    static int OnRagedTriggerParam();

    bool IsEmoting() const { return _taskManager.ContainsTask("Emote"); }
    bool _isAttacking() const { return _taskManager.ContainsTask("Attack"); }
    bool IsRaged() const { return _isRaged; }
    const MyTimer& AttackTimer() const { return _attackTimer; }

    void TriggerHit();
    void TriggerEmotions();
    void AttackTask();
    void UpdateTarget(float updateTime);

protected:
    void Awake() override;
    void Update() override;

    float _moveSpeed = 2;     // units per second
    float _chasingRange = 8;  // units
    float _attackRange = 1;   // units
    float _attackRate = 1;    // seconds
    float _damage = 1;
    MyTimer _attackTimer;
    MyTimer _hitReactionTimer{1};
    MyTimer _emoteTimer;
    StopWatch _scanWatch;
    int _hitReactionNumber = 0;
    bool _isRaged = false;
};

}  // namespace game
