/*
 * Drives an ally that follows one main character, keeps its distance from others and shoots at
 * enemies. Each frame Update lets Shooting choose or drop the target, turn and fire, then picks a
 * movement from the distances to the target and to the main character. Moves that should last are
 * added to _taskManager as named, timed tasks, and UpdateTasks advances them at the end of the
 * frame. A branch that adds a task and returns skips that call, so the task is first updated on
 * the next frame.
 */
#include "allies/AllyBehaviour.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "combat/ShootingBehaviour.h"
#include "combat/WeaponData.h"
#include "core/GameConstants.h"
#include "core/LevelStatus.h"
#include "core/TransformExtensions.h"
#include "enemies/HeadCrabBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/object/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(AllyBehaviour)

void AllyBehaviour::Reflect(engine::Reflector<AllyBehaviour>& r) {
    r.Field(HB_FIELD(_progressToUnimmortal))
        .Field(HB_FIELD(_mainAlly))
        .Field(HB_FIELD(_stickSafeRange))
        .Field(HB_FIELD(_stickRange))
        .Field(HB_FIELD(_enemyCloseRange))
        .Field(HB_FIELD(_enemyFarRange))
        .Field(HB_FIELD(_enemyMask))
        .Field(HB_FIELD(_scanTime))
        .Field(HB_FIELD(_scanRadius))
        .Field(HB_FIELD(_rotationSpeed));
}

namespace {
float Distance(const engine::Component& a, const engine::Component& b) {
    return glm::length(a.transform().position() - b.transform().position());
}
// The bounds may be given in falling order, and the result then grows as v shrinks: a = 4, b = 3,
// v = 3.25 gives 0.75. The avoidance moves use this to speed up as the gap closes.
float InverseLerp01(float a, float b, float v) {
    return engine::Mathf::Clamp01(engine::Mathf::InverseLerp(a, b, v));
}
// An entity without stats counts as alive.
bool Alive(const EntityBehaviour& e) {
    return !(e.Stats() && e.Stats()->IsDead());
}
}  // namespace

void AllyBehaviour::Awake() {
    HumanBehaviour::Awake();
    _scanTargetTimer = StopWatch(_scanTime, true);
    // The list is built once, so this search misses allies created later. The ally leaves itself
    // out, since its distance to itself is 0 and it would count as its own near neighbour.
    _allies.clear();
    for (AllyBehaviour* a : engine::FindObjectsOfType<AllyBehaviour>())
        if (a != this) _allies.emplace_back(a);
    if (EntityBehaviour* main = _mainAlly.get()) SetPathfindingTarget(&main->transform());
    if (_animator && _shooting && _shooting->Weapon() && _shooting->Weapon()->Data())
        _animator->SetFloat(Params().WeaponType,
                            static_cast<float>(_shooting->Weapon()->Data()->Type()));
    // The handler captures this, so the subscription id is kept and Unsubscribe must run before
    // the object goes away.
    if (_stats) _diedSubscription = _stats->OnDied.Subscribe([this] { OnDied(); }, this);
}

// Called on both disable and destroy; the id set to 0 makes the second call do nothing.
void AllyBehaviour::Unsubscribe() {
    if (_stats && _diedSubscription) _stats->OnDied.Unsubscribe(_diedSubscription);
    _diedSubscription = 0;
}

void AllyBehaviour::OnDisable() {
    Unsubscribe();
    HumanBehaviour::OnDisable();
}

void AllyBehaviour::OnDestroy() {
    Unsubscribe();
    HumanBehaviour::OnDestroy();
}

// Takes the body out of play: movement stops, the controller is disabled and the object moves to
// layer 0. With the weight of animator layer 1 at 0, that layer no longer affects the pose.
void AllyBehaviour::OnDied() {
    ResetMovementParam();
    if (_controller) _controller->SetEnabled(false);
    gameObject().SetLayer(0);
    if (_animator) {
        _animator->SetLayerWeight(1, 0);
        _animator->SetFloat(Params().VelocityMagnitude, 0);
    }
}

// False when no main ally is set, so a missing one does not make this ally vulnerable.
bool AllyBehaviour::MainAllyDead() const {
    EntityBehaviour* main = _mainAlly.get();
    return main && !Alive(*main);
}

// Damage is ignored except in two cases: a head crab attacks once level progress has reached
// _progressToUnimmortal, or the main ally is dead. With a threshold of 0.5, a crab bite at
// progress 0.4 does nothing. An attack without an attacker is fine, because dynamic_cast of a null
// pointer gives null.
void AllyBehaviour::TakeDamage(const AttackInfo& info) {
    bool crab = dynamic_cast<const HeadCrabBehaviour*>(info.Attacker()) != nullptr;
    if ((crab && LevelStatus::Progress() >= _progressToUnimmortal) || MainAllyDead())
        HumanBehaviour::TakeDamage(info);
}

void AllyBehaviour::MoveInDirection(const engine::Vector3& direction, float speed) {
    HumanBehaviour::MoveInDirection(direction, speed);
    _isMoved = true;
}

void AllyBehaviour::MoveToPoint(const engine::Vector3& point, float speed) {
    HumanBehaviour::MoveToPoint(point, speed);
    _isMoved = true;
}

// The first entry the search returned, not the nearest ally. The reference can be empty, so
// callers check for null.
EntityPathfinder* AllyBehaviour::FirstAlly() const {
    return _allies.empty() ? nullptr : _allies.front().get();
}

bool AllyBehaviour::FirstAllyNear() const {
    EntityPathfinder* a = FirstAlly();
    return a && Alive(*a) && Distance(*this, *a) < AvoidDistance;
}

void AllyBehaviour::Update() {
    HumanBehaviour::Update();
    EntityBehaviour* main = _mainAlly.get();
    // The base update has already run here; only the ally's own decisions wait for the level to
    // start and need a living ally with a main character.
    if (!LevelStatus::Started() || !Alive(*this) || !main) return;
    const float dt = engine::Time::deltaTime();
    _scanTargetTimer.Tick(dt);
    TaskList = _taskManager.GetTasks();
    // Must come before the choice of movement, because it can set or reset the target tested
    // below.
    Shooting();
    const float d = Distance(*this, *main);

    if (TargetExist()) {
        const float d2 = Distance(*this, *Target());
        if (!_isTaskExist()) {
            // Staying with the main character outranks fighting: with _stickRange 5 and
            // _stickSafeRange 10, an ally more than 15 away returns even with an enemy close by.
            if (d > _stickRange + _stickSafeRange) {
                _taskManager.AddTask("Returning", 1.5f, [this] { MoveToPlayer(); });
                return;
            }
            // Chasing starts a little inside the far range, at 16 for a far range of 20.
            if (d2 >= 0.8f * _enemyFarRange) {
                _taskManager.AddTask("Chasing", 1, [this] { MoveToEnemy(); });
                return;
            }
            if (d2 < _enemyCloseRange) {
                // Looks for a solid wall directly behind. Backing away would only press the ally
                // against it, so it heads for the main character instead.
                if (engine::Physics::Raycast(transform().position(), -transform().forward(),
                                             WallCheckLength,
                                             1 << GameConstants::SolidLayerIndex)) {
                    _taskManager.AddTask("Returning", 1.5f, [this] { MoveToPlayer(); });
                    return;
                }
                // This move and MoveToEnemyFace act for a single frame without a task, so the
                // choice is made afresh on the next one.
                MoveAgainstEnemy();
            } else {
                MoveToEnemyFace();
            }
            if (d < AvoidDistance) {
                _taskManager.AddTask("PlayerAvoiding", 0.5f, [this] { AvoidPlayer(); });
                return;
            }
        }
        // Outside the test for a running task, so stepping away from an ally can overlap with
        // chasing or returning.
        if (!_isAvoidingAlly() && FirstAllyNear())
            _taskManager.AddTask("AllyAvoiding", 0.25f, [this] { AvoidAlly(); });
        if (_shooting && _shooting->Weapon())
            UpdateAimDirection(_shooting->ShootPoint().position());
    } else {
        if (d < AvoidDistance && !_isTaskExist()) {
            _taskManager.AddTask("PlayerAvoiding", 0.75f, [this] { AvoidPlayer(); });
            _requireStopping = false;
        }
        if (main->CurrentSpeed() > 0.1f) {
            _movementWatch.Tick(dt);
            // Only a long enough walk asks for the sideways drift that follows a stop; the watch
            // restarts whenever the main character slows to 0.1 or less.
            if (_movementWatch.Check(StopAfterWalking)) _requireStopping = true;
            if (d > _stickRange && !_isReturning()) MoveToPlayer();
        } else {
            _movementWatch.Reset();
            if (!_isReturning() && d > _stickSafeRange)
                _taskManager.AddTask("Returning", 1, [this] { MoveToPlayer(); });
            // Drifts once per request, since the flag is cleared as the task is added. The random
            // length keeps several allies from halting together. Between speeds 0.05 and 0.1 the
            // request stays pending until the main character has nearly stopped.
            if (!_isStopping() && !_isTaskExist() && _requireStopping &&
                main->CurrentSpeed() < 0.05f) {
                _taskManager.AddTask("Stopping", engine::Random::Range(0.25f, 1.0f),
                                     [this] { WalkForward(); });
                _requireStopping = false;
            }
            if (!_isTaskExist() && FirstAllyNear())
                _taskManager.AddTask("AllyAvoiding", 0.25f, [this] { AvoidAlly(); });
        }
        ResetAimDirection();
    }
    _taskManager.UpdateTasks(dt);
}

void AllyBehaviour::Shooting() {
    const float dt = engine::Time::deltaTime();
    // A held target triples the threshold: a _scanTime of 0.5 gives 1.5.
    const float threshold = TargetExist() ? 3 * _scanTime : _scanTime;
    // Never reset: from its start at _scanTime the scan runs every frame once past the
    // threshold.
    if (_scanTargetTimer.Check(threshold)) {
        auto around =
            GetEnemiesAround(transform().position(), _scanRadius, GameConstants::EnemyMask());
        if (!around.empty()) {
            // The choice may still leave no target, so it is tested again before the path is
            // pointed at it.
            SetTarget(GetNearestEnemy(around));
            if (TargetExist()) SetPathfindingTarget(&Target()->transform());
        }
        if (TargetExist() && Distance(*this, *Target()) > _scanRadius) ResetTarget();
    }
    EntityBehaviour* main = _mainAlly.get();
    if (!TargetExist()) {
        // Without a target a moving ally faces the way the main character faces, at a third of the
        // turn speed; a standing one keeps its own heading.
        _lookDirection =
            CurrentSpeed() > 0.05f && main ? main->transform().forward() : transform().forward();
        TransformExtensions::LookInDirection(transform(), _lookDirection, _rotationSpeed / 3 * dt);
        return;
    }
    EntityBehaviour* target = Target();
    const engine::Vector3 targetPosition = target->transform().position();
    TransformExtensions::LookToTarget(transform(), targetPosition, _rotationSpeed * dt);
    // Turning to the target works without a weapon; everything below needs one with data.
    if (!_shooting || !_shooting->Weapon() || !_shooting->Weapon()->Data()) return;
    const engine::Vector3 muzzle = _shooting->ShootPoint().position();
    const engine::Vector3 dir = engine::Mathf::Normalized(targetPosition - muzzle);
    if (!_shooting->DeleyOver()) return;
    // The angle is measured from the body, while the shot itself is aimed from the muzzle.
    if (!ShootingBehaviour::CheckShootAngle(transform().forward(),
                                            targetPosition - transform().position(), ShootAngle))
        return;
    const float dist = glm::length(targetPosition - muzzle);
    const float damage = _shooting->Weapon()->Data()->Damage();
    if (_animator) _animator->SetTrigger(Params().Shoot);
    DamageList hits = _shooting->Shoot(dir, true);
    // Only the first entity hit takes damage. If it is of the ally's own type the shot is spent
    // without harm, even with an enemy behind it.
    if (hits && !hits->empty()) {
        ITakeDamage* first = hits->front();
        if (first->TypeOfEntity() == TypeOfEntity()) return;
        first->TakeDamage(AttackInfo(damage, this, false));
    } else if (!hits && dist < PointBlank) {
        // No hit list at all, with the muzzle nearer than PointBlank, damages the target directly.
        // An empty list is a different result and does no damage.
        target->TakeDamage(AttackInfo(damage, this, false));
    }
}

void AllyBehaviour::MoveToPlayer() {
    EntityBehaviour* main = _mainAlly.get();
    if (!main) return;
    float d = Distance(*this, *main);
    // Speed grows with distance: with _stickRange 5 and _stickSafeRange 10 the factor is 0 at 5
    // and 1 at 6, so 5.5 gives half speed. This holds only while _stickSafeRange is more than 1.5
    // times _stickRange; below that the bounds swap and the ally slows with distance.
    float k = InverseLerp01(_stickRange, 0.4f * (_stickRange + _stickSafeRange), d);
    // The base refreshes the path at its own rate; only a changed goal needs a new one here.
    if (PathfindingTarget() != &main->transform()) SetPathfindingTarget(&main->transform());
    // The floor of 0.25 keeps the ally from stalling near the end of the approach.
    PathfindingMove(engine::Mathf::Clamp(_moveSpeed * std::max(k, 0.25f), 0.0f, _moveSpeed));
}

void AllyBehaviour::MoveToEnemy() {
    if (!TargetExist()) return;
    EntityBehaviour* target = Target();
    float d = Distance(*this, *target);
    float k = InverseLerp01(_enemyCloseRange, _enemyFarRange, d);
    EntityBehaviour* main = _mainAlly.get();
    // Shooting already points the path at a newly chosen enemy, so only an empty goal or the one
    // left by MoveToPlayer is replaced.
    if (!PathfindingTarget() || (main && PathfindingTarget() == &main->transform()))
        SetPathfindingTarget(&target->transform());
    // Runs at a quarter to half of _moveSpeed: with ranges 4 and 12, a distance of 10 gives k =
    // 0.75 and a factor of 0.375. Within the close range the task goes on but the ally holds
    // still.
    if (d > _enemyCloseRange) PathfindingMove(_moveSpeed * std::max(0.5f * k, 0.25f));
}

void AllyBehaviour::AvoidPlayer() {
    EntityBehaviour* main = _mainAlly.get();
    if (!main) return;
    // Faster the closer it gets: a quarter of _moveSpeed at _stickRange, rising to half at three
    // quarters of it.
    float k = InverseLerp01(_stickRange, 0.75f * _stickRange, Distance(*this, *main));
    MoveInDirection(transform().position() - main->transform().position(),
                    _moveSpeed * std::max(0.5f * k, 0.25f));
}

void AllyBehaviour::AvoidAlly() {
    // Fetched again on each call, because the other ally can disappear while the task is running.
    EntityPathfinder* other = FirstAlly();
    if (!other) return;
    float k = InverseLerp01(_stickRange, 0.75f * _stickRange, Distance(*this, *other));
    MoveInDirection(transform().position() - other->transform().position(),
                    _moveSpeed * std::max(0.5f * k, 0.25f));
}

void AllyBehaviour::MoveAgainstEnemy() {
    EntityBehaviour* target = Target();
    if (!target) return;
    // There is no minimum speed here: a close range of 8 gives 0 at 8, half speed at 7 and full
    // speed at 6.
    float k = InverseLerp01(_enemyCloseRange, 0.75f * _enemyCloseRange, Distance(*this, *target));
    MoveInDirection(transform().position() - target->transform().position(), k * _moveSpeed);
}

void AllyBehaviour::MoveToEnemyFace() {
    EntityBehaviour* target = Target();
    if (!target) return;
    // Aims for a point in front of the enemy at the ally's present distance, but at least 1
    // outside the close range, so circling round does not lead into the zone it backs out of. With
    // a close range of 5 and a distance of 5.5, r is 6.
    float r = std::max(Distance(*this, *target), _enemyCloseRange + 1);
    engine::Vector3 p = target->transform().position() + target->transform().forward() * r;
    // Near enough to that point the ally stays put instead of chasing every small turn of the
    // enemy.
    if (glm::length(p - transform().position()) < _stickRange + 1) return;
    float k = InverseLerp01(_enemyCloseRange, _enemyFarRange, r);
    MoveToPoint(p, _moveSpeed * std::max(0.3f * k, 0.25f));
}

void AllyBehaviour::WalkForward() {
    EntityBehaviour* main = _mainAlly.get();
    if (!main) return;
    engine::Vector3 toMain =
        engine::Mathf::Normalized(main->transform().position() - transform().position());
    // Picks the side away from the main character: if that one is to the right, the ally drifts
    // left. Straight ahead or behind counts as right.
    float s = glm::dot(transform().right(), toMain) < 0 ? -1.0f : 1.0f;
    engine::Vector3 side = s < 0 ? transform().right() : -transform().right();
    // Three parts sideways to four forward, a heading about 37 degrees off straight ahead.
    MoveInDirection(0.75f * side + transform().forward(), 0.6f * _moveSpeed);
}

}  // namespace game
