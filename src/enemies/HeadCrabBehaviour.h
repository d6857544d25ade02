#pragma once
// The head crab: crawls towards a human and leaps at it along two designer curves (height and
// forward speed over the leap). A bite costs the player one point and throws the crab back,
// unless it kills; an ally takes a killing bite once the level lets head crabs hurt allies.
// After a kill the crab sits on the victim's head, counts as killed and cannot be hurt; 1.75 s
// later a victim carrying a dormant cannibal rises as one.
//
// Like the cannibals it has no state machine: a per-frame sequence and two named tasks,
// "Jump" (wind-up and leap) and "Attaching" (the bite and what follows).
#include <string>

#include "core/MyTimer.h"
#include "core/StopWatch.h"
#include "enemies/EnemyBehaviour.h"
#include "platform/math/AnimationCurve.h"

namespace game {

class HeadCrabBehaviour : public EnemyBehaviour {
    HB_REFLECT(HeadCrabBehaviour, EnemyBehaviour)
public:
    static constexpr float ScanDistance = 16;            // units from the player, full 3D
    static constexpr float TurnSpeed = 500;              // degrees per second
    static constexpr float TouchRadius = 0.75f;          // units
    static constexpr float TouchCheckPeriod = 0.1f;      // seconds of leap between contact checks
    static constexpr float AttachingTime = 2;            // seconds
    static constexpr float RiseDeley = 1.75f;            // seconds from the bite to the rising
    static constexpr float VerticalPlacementSpeed = 12;  // units per second
    static constexpr float PlayerBiteDamage = 1;
    static constexpr float AllyBiteDamage = 999;

    static int JumpTriggerParam();

    engine::Event<> OnAttached;

    bool IsAttched() const { return _isAttched; }
    bool _isJumping() const { return _taskManager.ContainsTask("Jump"); }
    bool _isAttaching() const { return _taskManager.ContainsTask("Attaching"); }
    HumanBehaviour* Victim() const { return _human.get(); }
    float JumpHeight() const { return _jumpHeight; }
    float JumpStartHeight() const { return _jumpStartHeight; }

    // Ignored while attached.
    void TakeDamage(const AttackInfo& info) override;
    void PrepareJump();
    void JumpTask();
    void AttachToHeadTask();
    // The range argument goes unused: the crab always looks as far as _chasingRange.
    void UpdateTarget(float updateTime, float range);

protected:
    void Awake() override;
    void Update() override;

private:
    void Attach();
    void Finish();
    void Bounce();

    bool _isAttched = false;
    float _attackRange = 2.5f;   // units at which it leaps
    float _attackRate = 2;       // seconds between leaps
    float _chasingRange = 5;     // units
    float _chasingSpeed = 1.5f;  // units per second
    float _knockbackForce = 100;
    // Over the leap's time mapped to 0..1: height as a share of _jumpHeight, forward speed as
    // a share of _jumpSpeed.
    engine::AnimationCurve _heightCurve = engine::AnimationCurve::Constant(0, 1, 0);
    engine::AnimationCurve _speedCurve = engine::AnimationCurve::Constant(0, 1, 1);
    float _jumpHeight = 1.75f;  // units
    float _jumpTime = 0.75f;    // seconds in the air
    float _jumpSpeed = 4;       // units per second
    float _jumpDeley = 0.5f;    // seconds of wind-up before leaving the ground
    // Given to a victim that rises as a monster.
    std::string _animatorController;

    StopWatch _findTargetWatch;
    StopWatch _jumpDeleyWatch;
    StopWatch _jumpWatch;
    StopWatch _jumpTargetWatch;
    StopWatch _headAttackWatch;
    MyTimer _attackTimer;
    engine::Ref<HumanBehaviour> _human;
    ControllerPhysics* _physics = nullptr;
    engine::Vector3 _jumpDirection{0, 0, 0};  // not normalised
    float _jumpStartHeight = 0;
};

}  // namespace game
