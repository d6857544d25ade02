#pragma once
// The rising corpse: lies among the dead until the level starts, then falls as a limp ragdoll
// pushed forward, lies for _triggerTime, gets up through the physics puppet and fights like a
// cannibal. Until it stands it is on the "Puppet" layer, where no enemy query finds it.
#include "core/IPooledObject.h"
#include "core/MyTimer.h"
#include "core/StopWatch.h"
#include "enemies/EnemyBehaviour.h"

namespace engine {
class Rigidbody;
}

namespace game {

class GettingUpEnemyBehaviour : public EnemyBehaviour, public IPooledObject {
    HB_REFLECT(GettingUpEnemyBehaviour, EnemyBehaviour)
public:
    static constexpr float ScanDistance = 16;  // units, to the player, in 3D
    static constexpr float RiseTime = 2;       // seconds from the resurrection to standing

    static int Trigger1Param();
    // Whether the body shows lying: before and during the fall, until it starts to get up.
    static int IsLyingParam();

    bool _isTriggering() const { return _taskManager.ContainsTask("Trigger"); }
    bool _isAttacking() const { return _taskManager.ContainsTask("Attack"); }
    bool IsTriggered() const { return _isTriggered; }
    bool IsStandUp() const { return _isStandUp; }

    void OnObjectSpawn() override;
    void TriggerTask();
    void AttackTask();
    void TriggerHit();
    void UpdateTarget(float updateTime, float range);

protected:
    void Awake() override;
    void Update() override;
    engine::Routine UpdateModel();
    // The body part pushed while falling: the designer's, else the puppet's first part.
    engine::Rigidbody* PushedBody() const;
    void ShowLying(bool lying);

    engine::Ref<engine::GameObject> _modelTransform;
    engine::Ref<engine::Rigidbody> _targetRB;
    float _forceSpeed = 1;       // units per second added per push
    float _maxForceSpeed = 1;    // units per second: no push while the part is this fast
    float _forceTime = 1;        // seconds of pushing
    float _triggerTime = 2;      // seconds lying before getting up
    float _chasingSpeed = 1.5f;  // units per second
    float _chasingRange = 5;     // units
    float _attackRate = 1;       // seconds
    float _attackRange = 1;      // units
    float _damage = 1;
    StopWatch _findTargetWatch;
    MyTimer _hitReactionTimer{1};
    MyTimer _attackTimer;
    MyTimer _fallingTimer;
    bool _isTriggered = false;
    bool _isStandUp = false;
};

}  // namespace game
