/*
 * Runs the crab's attack as a chain. Update chases the target and, once the attack timer is done
 * and the target is in reach, queues the "Jump" task. JumpTask flies the curves and looks for a
 * living human; a touch stores the victim in _human and swaps the task for "Attaching".
 * AttachToHeadTask then bites: a survivor means Bounce and a new chase, a kill means Attach, after
 * which Finish counts down and hands the body over to its cannibal component.
 */
#include "enemies/HeadCrabBehaviour.h"

#include <glm/geometric.hpp>

#include "core/GameConstants.h"
#include "core/LevelStatus.h"
#include "core/ObjectPooler.h"
#include "core/TransformExtensions.h"
#include "enemies/TriggerableCannibalBehaviour.h"
#include "entities/ControllerPhysics.h"
#include "entities/HumanBehaviour.h"
#include "entities/PlayerBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/object/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(HeadCrabBehaviour)

void HeadCrabBehaviour::Reflect(engine::Reflector<HeadCrabBehaviour>& r) {
    r.Field(HB_FIELD(_attackRange))
        .Field(HB_FIELD(_attackRate))
        .Field(HB_FIELD(_chasingRange))
        .Field(HB_FIELD(_chasingSpeed))
        .Field(HB_FIELD(_knockbackForce))
        .Field(HB_FIELD(_heightCurve))
        .Field(HB_FIELD(_speedCurve))
        .Field(HB_FIELD(_jumpHeight))
        .Field(HB_FIELD(_jumpTime))
        .Field(HB_FIELD(_jumpSpeed))
        .Field(HB_FIELD(_jumpDeley))
        .Field(HB_FIELD(_animatorController));
}

int HeadCrabBehaviour::JumpTriggerParam() {
    static const int id = engine::Animator::StringToHash("Jump");
    return id;
}

void HeadCrabBehaviour::Awake() {
    EnemyBehaviour::Awake();
    // Starts empty, unlike the mother's timer, so a crab has to chase for a full _attackRate
    // before its first leap.
    _attackTimer = MyTimer(_attackRate, 0, true);
    _physics = gameObject().GetComponent<ControllerPhysics>();
}

void HeadCrabBehaviour::Update() {
    EnemyBehaviour::Update();
    if (!LevelStatus::Started() || (_stats && _stats->IsDead()) || _isAttched) return;
    const float dt = engine::Time::deltaTime();
    ResetMovementParam();
    _findTargetWatch.Tick(dt);

    if (TargetExist()) {
        // A leaping crab neither steers nor ticks the attack timer, so the wait for the next leap
        // only runs on once this one is over.
        if (_isJumping()) return;
        PathfindingMove(_chasingSpeed);
        TransformExtensions::LookInDirection(transform(), MoveDirection(), TurnSpeed * dt);
        _attackTimer.Tick(dt);
        float distance = glm::length(Target()->transform().position() - transform().position());
        if (_attackTimer.Finished() && distance <= _attackRange) {
            _attackTimer.Reset();
            if (_animator) _animator->SetTrigger(JumpTriggerParam());
            // The task has to cover wind-up and flight together: with the defaults 0.75 + 0.5 =
            // 1.25 s.
            _taskManager.AddTask("Jump", _jumpTime + _jumpDeley, [this] { JumpTask(); });
            PrepareJump();
        }
        // With a target the search repeats only every 2 s; without one it runs every second, and
        // only while the player is within ScanDistance.
        UpdateTarget(2, _chasingRange);
        return;
    }
    PlayerBehaviour* player = Player();
    if (player &&
        glm::length(player->transform().position() - transform().position()) <= ScanDistance)
        UpdateTarget(1, _chasingRange);
}

void HeadCrabBehaviour::UpdateTarget(float updateTime, float /*range*/) {
    if (!_findTargetWatch.Check(updateTime)) return;
    _findTargetWatch.Reset();
    // When no human is found the target becomes null and Update goes back to scanning; the
    // pathfinding target is left as it was.
    SetTarget(GetHuman(_chasingRange));
    EntityBehaviour* target = Target();
    if (target && PathfindingTarget() != &target->transform())
        SetPathfindingTarget(&target->transform());
}

// Needs a target, which is dereferenced unchecked; Update calls this only inside its TargetExist
// branch.
void HeadCrabBehaviour::PrepareJump() {
    _jumpStartHeight = transform().position().y;
    // Fixed for the whole leap: the crab does not home in, so a human who steps aside can be
    // missed.
    _jumpDirection = Target()->transform().position() - transform().position();
    _jumpDeleyWatch.Reset();
    _jumpWatch.Reset();
}

void HeadCrabBehaviour::JumpTask() {
    const float dt = engine::Time::deltaTime();
    _jumpDeleyWatch.Tick(dt);
    // Nothing moves until the wind-up has passed. A bite under way also stops the leap.
    if (!_jumpDeleyWatch.Check(_jumpDeley) || _isAttaching()) return;
    _jumpWatch.Tick(dt);
    _jumpTargetWatch.Tick(dt);
    // Share of the flight done, held at 1 if the task runs on: 0.3 s into a 0.75 s flight gives
    // 0.4.
    float t = engine::Mathf::Clamp01(engine::Mathf::InverseLerp(0, _jumpTime, _jumpWatch.Time()));
    engine::Vector3 p = transform().position();
    // Measured from the height at take-off, not the current one, so the curve does not add up over
    // frames. A curve value of 0.5 with a _jumpHeight of 1.75 puts the crab 0.875 above its start.
    p.y = _heightCurve.Evaluate(t) * _jumpHeight + _jumpStartHeight;
    MoveToPoint(p, VerticalPlacementSpeed);
    MoveInDirection(_jumpDirection, _speedCurve.Evaluate(t) * _jumpSpeed);

    if (!_jumpTargetWatch.Check(TouchCheckPeriod)) return;
    _jumpTargetWatch.Reset();
    bool touched = false;
    for (EntityBehaviour* e :
         GetEnemiesAround(transform().position(), TouchRadius, GameConstants::AllyMask())) {
        // Dead humans are passed over, while one without stats counts as alive. With several in
        // reach, the last one listed becomes the victim.
        auto* human = dynamic_cast<HumanBehaviour*>(e);
        if (!human || (human->Stats() && human->Stats()->IsDead())) continue;
        _human = human;
        if (ObjectPooler* pool = ObjectPooler::Instance)
            pool->SpawnEffectFromPool("BloodFX", transform().position(),
                                      engine::IdentityRotation());
        touched = true;
    }
    if (!touched) return;
    // Finish gets its ticks only from this task, so AttachingTime must stay longer than RiseDeley
    // (2 s against 1.75 s), or the victim would never rise.
    _taskManager.AddTask("Attaching", AttachingTime, [this] { AttachToHeadTask(); });
    _taskManager.RemoveTask("Jump");
}

// Runs on each frame of the "Attaching" task. The first pass bites and either ends the task
// through Bounce or attaches; later passes over an attached crab serve to reach Finish.
void HeadCrabBehaviour::AttachToHeadTask() {
    HumanBehaviour* human = _human.get();
    if (!human) {
        // The victim is gone from the scene: nothing left to bite or to finish.
        _taskManager.RemoveTask("Attaching");
        return;
    }
    auto alive = [human] { return !(human->Stats() && human->Stats()->IsDead()); };
    // A player who dies from this bite falls through to the block below, which attaches the crab
    // like it does for an ally.
    if (dynamic_cast<PlayerBehaviour*>(human)) {
        human->TakeDamage(AttackInfo(PlayerBiteDamage, this, false));
        if (alive()) return Bounce();
    }
    // Keeps an attached crab from attaching again, and a crab killed after the touch from taking a
    // victim.
    if (!_isAttched && !(_stats && _stats->IsDead())) {
        human->TakeDamage(AttackInfo(AllyBiteDamage, this, false));
        if (alive()) return Bounce();
        Attach();
    }
    Finish();
}

void HeadCrabBehaviour::Attach() {
    HumanBehaviour* human = _human.get();
    // Must be set before OnAttached is raised: HeadCrabStats::IsDead reads it, so the death
    // handlers already see a dead crab.
    _isAttched = true;
    if (_controller) _controller->SetEnabled(false);
    // Without a head the crab stays where it touched the victim but still counts as attached.
    if (engine::Transform* head = human->Head()) {
        transform().SetParent(head, false);
        transform().SetLocalPositionAndRotation(engine::Vector3(0, 0, 0),
                                                engine::IdentityRotation());
    }
    human->TriggerAgony();
    OnAttached.Raise();
}

void HeadCrabBehaviour::Finish() {
    _headAttackWatch.Tick(engine::Time::deltaTime());
    if (!_headAttackWatch.Check(RiseDeley)) return;
    _headAttackWatch.Stop();
    _headAttackWatch.Reset();
    HumanBehaviour* human = _human.get();
    // Only a victim this crab actually killed and sits on rises: an ally touched by a crab
    // that died before it could bite is still alive and stays on the player's side.
    auto* cannibal = _isAttched && human
                         ? human->gameObject().GetComponent<TriggerableCannibalBehaviour>()
                         : nullptr;
    if (cannibal) {
        // Taken before the human component is destroyed: the object lives on and the steps below
        // still work on it.
        engine::GameObject& body = human->gameObject();
        if (EntityStats* stats = human->Stats()) stats->BecomeMonster();
        // The human goes off before the cannibal comes on, so that two behaviours never drive one
        // body.
        human->SetEnabled(false);
        engine::Destroy(human);
        _human.reset();
        cannibal->SetEnabled(true);
        cannibal->IgnoreCriticalDamage = true;
        if (auto* cc = body.GetComponent<engine::CharacterController>()) cc->SetEnabled(true);
        if (auto* animator = body.GetComponentInChildren<engine::Animator>(true)) {
            animator->SetController(_animatorController);
            // The body gets up: the parameters carry over, so the human's death pose and the
            // crab on its head are called off for the monster.
            animator->SetBool(IsDeadParam(), false);
            animator->SetBool(HumanBehaviour::Params().HeadcrabAttached, false);
        }
    }
    // Reached whether or not a victim rose: the crab's behaviour ends here, while its object stays
    // in the scene.
    gameObject().SetLayer(0);
    SetEnabled(false);
}

// Throws the crab back against its facing. Removing the task is what limits the attack to one
// bite; left running, it would bite again on the next frame.
void HeadCrabBehaviour::Bounce() {
    if (_physics) _physics->AddForce(-transform().forward() * _knockbackForce);
    _taskManager.RemoveTask("Attaching");
}

void HeadCrabBehaviour::TakeDamage(const AttackInfo& info) {
    if (_isAttched) return;
    EnemyBehaviour::TakeDamage(info);
}

}  // namespace game
