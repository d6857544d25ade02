#pragma once
// The base of the humans on the player's side: the player and the allies. On top of path
// following it adds the attacker slots that enemies claim, accelerated movement with its
// walk/run animation, smoothed aim angles for the upper body, the head that head crabs land
// on, the agony reaction to one, and recoil through the controller physics.
#include <vector>

#include "core/TaskManager.h"
#include "entities/EntityPathfinder.h"
#include "entities/IHandleMeleeRecoil.h"
#include "entities/IHeldWeapon.h"

namespace engine {
class Animator;
}

namespace game {

class ControllerPhysics;
class ShootingBehaviour;

class HumanBehaviour : public EntityPathfinder, public IHandleMeleeRecoil {
    HB_REFLECT(HumanBehaviour, EntityPathfinder)
public:
    EntityBehaviour* Entity() { return this; }
    engine::Transform* Head() const;
    float AttackersCount() const;
    bool CanBeAttacked() const { return AttackersCount() < static_cast<float>(_maxAttackersCount); }
    ShootingBehaviour* Shooting() const { return _shooting; }
    // The shooting component on the human's object announces itself, with the view of the
    // held weapon that the human reads (see PlayerBehaviour::SetAim).
    void SetShooting(ShootingBehaviour* shooting, const IHeldWeapon* heldWeapon) {
        _shooting = shooting;
        _heldWeapon = heldWeapon;
    }
    std::string_view HeldWeaponName() const override {
        return _heldWeapon ? _heldWeapon->HeldWeaponName() : std::string_view{};
    }
    float MoveSpeed() const { return _moveSpeed; }
    // The accelerated requested speed, before the speed multiplier.
    float RequestedSpeed() const { return _currentSpeed; }
    float AimAngleVertical() const { return _aimAngleVertical; }
    float AimAngleHorizontal() const { return _aimAngleHorizontal; }
    // A fighting companion of the player whose death costs it: enemies hit harder, spawners
    // ease off and the victory shows a star fewer.
    virtual bool CountsAsAlly() const { return false; }

    // Slots are claimed and released by the enemies, which check CanBeAttacked before they
    // choose; nothing here limits or deduplicates.
    void AddAttacker(EntityBehaviour* enemy);
    void RemoveAttacker(EntityBehaviour* enemy);

    void MoveToPoint(const engine::Vector3& point, float speed) override;
    void MoveInDirection(const engine::Vector3& direction, float speed) override;
    void ResetMovementParam() override;

    // Called every frame while there is a target, with the muzzle's position.
    void UpdateAimDirection(const engine::Vector3& shootPoint);
    // Called every frame without a target.
    void ResetAimDirection();
    // A head crab has landed on this human.
    void TriggerAgony();

    // IHandleMeleeRecoil
    void TakeRecoil(const engine::Vector3& direction) override;

    // The humanoid animator parameters, hashed once.
    struct AnimatorIds {
        int WeaponType, VelocityMagnitude, ForwardVelocity, HorizontalVelocity, AimVertical,
            AimHorizontal, OnAgony, HeadcrabAttached, OnDead, Shoot, IsDead;
    };
    static const AnimatorIds& Params();

protected:
    void Awake() override;
    void ProcessDeath() override;

    void UpdateMovementAnimation();

    int _maxAttackersCount = 5;
    engine::Ref<engine::GameObject> _headTransform;
    float _moveSpeed = 4.25f;     // units per second
    float _acceleration = 4.25f;  // units per second squared
    float _walkingSpeed = 2.0f;   // units per second; blends to 0.5
    float _runningSpeed = 4.25f;  // units per second; blends to 1
    float _aimSpeed = 5;
    float _smoothMovement = 0.1f;  // seconds

    engine::Animator* _animator = nullptr;
    ShootingBehaviour* _shooting = nullptr;
    const IHeldWeapon* _heldWeapon = nullptr;
    ControllerPhysics* _physicsController = nullptr;
    TaskManager _taskManager;
    std::vector<engine::Ref<EntityBehaviour>> _attackers;
    float _aimAngleVertical = 0;    // degrees
    float _aimAngleHorizontal = 0;  // degrees
    // Hides the entity base's speed on purpose: this one is the accelerated request, the
    // base's is what was actually asked of the move after the multiplier.
    float _currentSpeed = 0;
};

}  // namespace game
