#pragma once
// The player never presses a fire button: this loop picks the most pressing visible target,
// turns the body towards it, and runs a timed attack whenever the target is in reach and
// straight ahead (aim pause, pre-shot signal, attack animation, then the shot and the damage).
// Without a target the body turns along the walking direction. It also counts the allies
// that died this level and swaps timed bonus weapons in and out.
#include <cstdint>
#include <vector>

#include "core/MyTimer.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/Event.h"
#include "platform/time/Routine.h"

namespace engine {
class Animator;
}

namespace game {

class EntityBehaviour;
class EntityStats;
class ITakeDamage;
class PlayerBehaviour;
class ShootingBehaviour;
class WeaponObject;

class PlayerAimBehaviour : public engine::Component {
    HB_REFLECT(PlayerAimBehaviour, engine::Component)
public:
    engine::Event<ITakeDamage*> OnAttackComplated;
    engine::Event<WeaponObject*, float> OnBonusEquiped;

    int DeadAllyCount() const { return _allyDeadCount; }
    int AnimationAttackNumber() const { return _animationAttackNumber; }
    engine::Transform* WeaponHandler() const;
    ShootingBehaviour* Shootig() const { return _shooting.get(); }
    bool AttackFinished() const { return _attackFinished; }
    bool RequireDeley() const { return _requireDeley; }

    static int ShootTriggerParam();
    static int IsMeleeParam();
    static int WeaponTypeParam();
    static int AttackNumberParam();

    // Equips weapon for time seconds, then gives back the weapon held before.
    void SetBonusWeapon(WeaponObject* weapon, float time);

    // The nearest entity on the mask's layers within radius whose own collider the
    // line-of-sight ray meets first; none when nothing is visible.
    EntityBehaviour* GetTarget(int mask, float radius);
    // All entities sharing the highest priority, in input order.
    static std::vector<EntityBehaviour*> GetPrioritedEnemy(
        const std::vector<EntityBehaviour*>& list);
    // The crit roll for a hit on o, 0..100; the hit is critical when the roll is below the
    // weapon's CritChance. Always 100 above the health threshold.
    float GetCritChance(const ITakeDamage& o) const;

    // Line-of-sight rays reach this far.
    static constexpr float SightLength = 20;  // units
    // Destroyables are looked for this close, whatever the weapon.
    static constexpr float DestroyableRadius = 5;  // units
    // Angle within which the body counts as facing the target.
    static constexpr float ShootAngle = 2.5f;  // degrees

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    WeaponObject* HeldWeapon() const;
    void WriteWeaponParams();
    engine::Routine TryShoot();
    engine::Routine BonusRoutine(WeaponObject* weapon, float time, WeaponObject* last);

    float _scanTime = 0.5f;      // seconds before the first scan
    int _entityMask = -1;        // layers the sight rays see: entities and what hides them
    float _rotationSpeed = 500;  // degrees per second
    float _healthToCrit = 0.3f;  // fraction of maximum health
    engine::Ref<engine::GameObject> _weaponHandler;

    engine::Animator* _animator = nullptr;
    PlayerBehaviour* _player = nullptr;
    engine::Ref<ShootingBehaviour> _shooting;
    std::vector<engine::Ref<EntityStats>> _ally;
    MyTimer _scanTimer;
    int _allyDeadCount = 0;
    int _animationAttackNumber = 0;
    bool _attackFinished = true;
    bool _requireDeley = false;

    std::uint64_t _weaponChangedSubscription = 0;
    // The running bonus, so that a second bonus replaces it instead of stacking.
    engine::RoutineHandle _bonusRoutine;
    engine::Ref<WeaponObject> _bonusWeapon;
    engine::Ref<WeaponObject> _weaponBeforeBonus;
};

}  // namespace game
