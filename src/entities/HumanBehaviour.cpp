/*
 * Adds accelerated, animated movement, aiming and attacker bookkeeping to path following. Path
 * steps reach the MoveToPoint override here through the virtual call in PathfindingMove, so they
 * are accelerated, slowed by the multiplier and passed to the base before the animator is updated.
 * Two speeds exist side by side: this class's _currentSpeed is the request, while CurrentSpeed()
 * reads the base's field. The animator is optional, and the aim angles keep being smoothed without
 * one.
 */
#include "entities/HumanBehaviour.h"

#include <algorithm>

#include "entities/ControllerPhysics.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(HumanBehaviour)

void HumanBehaviour::Reflect(engine::Reflector<HumanBehaviour>& r) {
    r.Field(HB_FIELD(_maxAttackersCount))
        .Field(HB_FIELD(_headTransform))
        .Field(HB_FIELD(_moveSpeed))
        .Field(HB_FIELD(_acceleration))
        .Field(HB_FIELD(_walkingSpeed))
        .Field(HB_FIELD(_runningSpeed))
        .Field(HB_FIELD(_aimSpeed))
        .Field(HB_FIELD(_smoothMovement));
}

const HumanBehaviour::AnimatorIds& HumanBehaviour::Params() {
    using engine::Animator;
    // Filled by position, so the order must match the fields of AnimatorIds. They are all ints,
    // and a swapped pair would still compile.
    static const AnimatorIds ids{
        Animator::StringToHash("WeaponType"),      Animator::StringToHash("VelocityMagnitude"),
        Animator::StringToHash("ForwardVelocity"), Animator::StringToHash("HorizontalVelocity"),
        Animator::StringToHash("AimVertical"),     Animator::StringToHash("AimHorizontal"),
        Animator::StringToHash("OnAgony"),         Animator::StringToHash("HeadcrabAttached"),
        Animator::StringToHash("OnDead"),          Animator::StringToHash("Shoot"),
        Animator::StringToHash("IsDead")};
    return ids;
}

void HumanBehaviour::Awake() {
    EntityPathfinder::Awake();
    _animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    _physicsController = gameObject().GetComponent<ControllerPhysics>();
}

engine::Transform* HumanBehaviour::Head() const {
    engine::GameObject* h = _headTransform.get();
    return h ? &h->transform() : nullptr;
}

float HumanBehaviour::AttackersCount() const {
    // An attacker destroyed without letting go holds no slot.
    auto live =
        std::count_if(_attackers.begin(), _attackers.end(),
                      [](const engine::Ref<EntityBehaviour>& a) { return a.get() != nullptr; });
    return static_cast<float>(live);
}

void HumanBehaviour::AddAttacker(EntityBehaviour* enemy) {
    _attackers.emplace_back(enemy);
}

// Removes the first match and ignores an enemy that holds no slot. One that was added twice keeps
// a slot until it is removed a second time.
void HumanBehaviour::RemoveAttacker(EntityBehaviour* enemy) {
    auto it =
        std::find_if(_attackers.begin(), _attackers.end(),
                     [enemy](const engine::Ref<EntityBehaviour>& a) { return a.get() == enemy; });
    if (it != _attackers.end()) _attackers.erase(it);
}

void HumanBehaviour::MoveToPoint(const engine::Vector3& point, float speed) {
    // The multiplier stays out of the stored speed, so lifting a slow-down restores full pace
    // without accelerating again. With the defaults, standstill to 4.25 takes one second; at a
    // frame of 0.02 s the first step is 0.085. A multiplier of 0.5 at full speed asks the base for
    // 2.125.
    _currentSpeed =
        engine::Mathf::MoveTowards(_currentSpeed, speed, _acceleration * engine::Time::deltaTime());
    EntityPathfinder::MoveToPoint(point, _currentSpeed * SpeedMultiplyer());
    UpdateMovementAnimation();
}

void HumanBehaviour::MoveInDirection(const engine::Vector3& direction, float speed) {
    // Each call advances the acceleration by a whole frame, so calling this and MoveToPoint in the
    // same frame speeds up twice as fast.
    _currentSpeed =
        engine::Mathf::MoveTowards(_currentSpeed, speed, _acceleration * engine::Time::deltaTime());
    EntityPathfinder::MoveInDirection(direction, _currentSpeed * SpeedMultiplyer());
    UpdateMovementAnimation();
}

void HumanBehaviour::UpdateMovementAnimation() {
    if (!_animator) return;
    const AnimatorIds& p = Params();
    float dt = engine::Time::deltaTime();
    // CurrentSpeed() is the base's speed, after the multiplier, so a slowed human also looks
    // slower: at 2.125 the blend sits just above 0.5 although the request is still 4.25.
    engine::Vector3 d = GetAnimatorMovementDirection(MoveDirection(), CurrentSpeed());
    _animator->SetFloat(p.ForwardVelocity, d.z, _smoothMovement, dt);
    _animator->SetFloat(p.HorizontalVelocity, d.x, _smoothMovement, dt);
    _animator->SetFloat(p.VelocityMagnitude,
                        GetAnimatorMovementParam(_walkingSpeed, _runningSpeed, CurrentSpeed()),
                        _smoothMovement, dt);
}

void HumanBehaviour::ResetMovementParam() {
    EntityPathfinder::ResetMovementParam();
    // Every stop restarts the acceleration from standstill.
    _currentSpeed = 0;
    if (!_animator) return;
    const AnimatorIds& p = Params();
    float dt = engine::Time::deltaTime();
    _animator->SetFloat(p.ForwardVelocity, 0, _smoothMovement, dt);
    _animator->SetFloat(p.HorizontalVelocity, 0, _smoothMovement, dt);
    _animator->SetFloat(p.VelocityMagnitude, 0, _smoothMovement, dt);
}

void HumanBehaviour::UpdateAimDirection(const engine::Vector3& shootPoint) {
    EntityBehaviour* target = Target();
    if (!target) return;
    using engine::Mathf::Lerp;
    engine::Vector3 d = engine::Mathf::Normalized(target->transform().position() - shootPoint);
    engine::Vector3 flat(d.x, 0, d.z);
    // Angle gives no sign, so the height of the aim direction supplies it. A target 4 ahead and 3
    // below gives d.y = -0.6 and an angle of about 36.9, stored as -36.9.
    float e = engine::Mathf::Angle(d, flat);
    if (d.y < 0) e = -e;
    // The share of the remaining gap closed this frame: _aimSpeed 5 and a frame of 0.02 s give
    // 0.1, so the angles ease towards the target instead of snapping.
    float t = _aimSpeed * engine::Time::deltaTime();
    _aimAngleVertical = Lerp(_aimAngleVertical, e, t);
    engine::Vector3 f = transform().forward();
    float h = engine::Mathf::SignedAngle(engine::Vector3(f.x, 0, f.z), flat, engine::Vectors::up);
    _aimAngleHorizontal = Lerp(_aimAngleHorizontal, h, t);
    if (!_animator) return;
    // The scale and clamp touch the animator's value, not the stored angle. The limit of 75 is
    // reached at about 57.7 degrees of real elevation.
    _animator->SetFloat(Params().AimVertical,
                        engine::Mathf::Clamp(_aimAngleVertical * 1.3f, -75.0f, 75.0f));
    _animator->SetFloat(Params().AimHorizontal, _aimAngleHorizontal * 0.25f);
}

void HumanBehaviour::ResetAimDirection() {
    // Half the aiming rate, so the upper body relaxes more slowly than it takes aim: 0.05 of the
    // gap in a 0.02 s frame with the default speed.
    float t = _aimSpeed * 0.5f * engine::Time::deltaTime();
    _aimAngleVertical = engine::Mathf::Lerp(_aimAngleVertical, 0, t);
    _aimAngleHorizontal = engine::Mathf::Lerp(_aimAngleHorizontal, 0, t);
    if (!_animator) return;
    // The stored angles as they are: the aiming scale and clamp apply only while aiming.
    _animator->SetFloat(Params().AimVertical, _aimAngleVertical);
    _animator->SetFloat(Params().AimHorizontal, _aimAngleHorizontal);
}

void HumanBehaviour::TriggerAgony() {
    if (_animator) {
        _animator->SetTrigger(Params().OnAgony);
        _animator->SetBool(Params().HeadcrabAttached, true);
    }
    if (_heldWeapon)
        if (engine::GameObject* w = _heldWeapon->HeldWeaponObject()) w->SetActive(false);
}

void HumanBehaviour::ProcessDeath() {
    // Runs first to drop the path and the avoid list; it must happen even for a human without an
    // animator, which returns on the next line.
    EntityPathfinder::ProcessDeath();
    if (!_animator) return;
    _animator->SetBool(Params().IsDead, true);
    // Set without the smoothing arguments used while moving.
    _animator->SetFloat(Params().VelocityMagnitude, 0);
    _animator->SetTrigger(Params().OnDead);
}

void HumanBehaviour::TakeRecoil(const engine::Vector3& direction) {
    // Without a ControllerPhysics on the object, the push has no effect.
    if (_physicsController) _physicsController->AddForce(direction);
}

}  // namespace game
