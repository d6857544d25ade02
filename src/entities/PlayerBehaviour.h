#pragma once
// The player's character: walks by the drag joystick at the held weapon's speed factor,
// regenerates slowly after ten seconds without a hit, blocks frontal hits while holding the
// bat, and takes no damage once the level is over. Turning and attacking belong to its aiming
// loop (Aim).
#include "core/MyTimer.h"
#include "entities/HumanBehaviour.h"

namespace game {

class PlayerAimBehaviour;
class PlayerInput;

class PlayerBehaviour : public HumanBehaviour {
    HB_REFLECT(PlayerBehaviour, HumanBehaviour)
public:
    PlayerAimBehaviour* Aim() const { return _aim; }
    // The aiming loop on the player's object announces itself: the weapons build on the
    // entities, so the player cannot look it up by type.
    void SetAim(PlayerAimBehaviour* aim) { _aim = aim; }
    engine::Transform* RangerPoint() const;
    engine::Transform* MeleePoint() const;
    const MyTimer& HealTimer() const { return _healTimer; }

    void TakeDamage(const AttackInfo& info) override;
    // Both scale the speed by the held weapon's speed factor first.
    void MoveInDirection(const engine::Vector3& direction, float speed) override;
    void MoveToPoint(const engine::Vector3& point, float speed) override;

    // Regeneration: one point per this many seconds without a hit.
    static constexpr float HealPeriod = 10;  // seconds
    // A heavy hit is felt where the player stands, so any reach beyond the camera's will do.
    static constexpr float HeavyHitReach = 4;  // world units

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void ProcessDeath() override;

private:
    float WeaponSpeedMultiplier() const;
    // Whether the held bat stops this hit: the attacker stands straight ahead.
    bool Blocks(const AttackInfo& info) const;

    PlayerInput* _input = nullptr;
    PlayerAimBehaviour* _aim = nullptr;
    MyTimer _healTimer{HealPeriod, 0, true};
    engine::Ref<engine::GameObject> _rangerPoint;
    engine::Ref<engine::GameObject> _meleePoint;
    engine::Event<>::Id _damageSubscription = 0;
    float _heavyHitShare = 0.08f;  // of the maximum health: a hit this big jolts the camera
    float _heavyHitShake = 0.25f;  // world units
};

}  // namespace game
