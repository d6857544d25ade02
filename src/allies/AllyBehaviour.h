#pragma once
// An ally without a state machine: it keeps close to the entity it escorts, shoots the nearest
// enemy within a short radius, holds its distance from that enemy and steps out of the way of
// the escorted entity and of the first other ally of its kind. Each activity is a named task
// whose presence is the activity's flag and whose method is its per-frame movement.
#include <string>
#include <vector>

#include "core/StopWatch.h"
#include "entities/HumanBehaviour.h"

namespace game {

class AllyBehaviour : public HumanBehaviour {
    HB_REFLECT(AllyBehaviour, HumanBehaviour)
public:
    // Names of the live tasks, refreshed every frame for the debug tools.
    std::vector<std::string> TaskList;

    static constexpr float AvoidDistance = 1.4f;      // units
    static constexpr float WallCheckLength = 2;       // units behind the ally
    static constexpr float StopAfterWalking = 0.75f;  // seconds of the escort walking
    static constexpr float ShootAngle = 2.5f;         // degrees
    static constexpr float PointBlank = 1;            // units from the muzzle

    EntityBehaviour* MainAlly() const { return _mainAlly.get(); }
    bool _isReturning() const { return _taskManager.ContainsTask("Returning"); }
    bool _isChasing() const { return _taskManager.ContainsTask("Chasing"); }
    bool _isAvoidingPlayer() const { return _taskManager.ContainsTask("PlayerAvoiding"); }
    bool _isAvoidingAlly() const { return _taskManager.ContainsTask("AllyAvoiding"); }
    bool _isStopping() const { return _taskManager.ContainsTask("Stopping"); }
    bool _isTaskExist() const {
        return _isReturning() || _isChasing() || _isAvoidingPlayer() || _isAvoidingAlly();
    }

    // Accepted from head crabs late in the level, and from anyone once the escort is dead.
    void TakeDamage(const AttackInfo& info) override;
    void MoveInDirection(const engine::Vector3& direction, float speed) override;
    void MoveToPoint(const engine::Vector3& point, float speed) override;

    void MoveToPlayer();
    void MoveToEnemy();
    void AvoidPlayer();
    void AvoidAlly();
    void MoveAgainstEnemy();
    void MoveToEnemyFace();
    void WalkForward();

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Shooting();
    void OnDied();
    void Unsubscribe();
    bool MainAllyDead() const;
    EntityPathfinder* FirstAlly() const;
    bool FirstAllyNear() const;

    float _progressToUnimmortal = 0.5f;
    engine::Ref<EntityBehaviour> _mainAlly;
    float _stickSafeRange = 2;   // units beyond _stickRange before a standing ally walks back
    float _stickRange = 3;       // units kept from the escort while following
    float _enemyCloseRange = 2;  // units
    float _enemyFarRange = 5;    // units
    int _enemyMask = 0;          // layer mask; kept for the data, the enemy layer is used
    float _scanTime = 1;         // seconds
    float _scanRadius = 2;       // units
    float _rotationSpeed = 500;  // degrees per second

    std::vector<engine::Ref<EntityPathfinder>> _allies;
    StopWatch _movementWatch;
    StopWatch _scanTargetTimer;
    engine::Vector3 _lookDirection{0, 0, 1};
    bool _requireStopping = false;
    engine::Event<>::Id _diedSubscription = 0;
};

}  // namespace game
