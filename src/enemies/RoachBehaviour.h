#pragma once
// The roach: a fast pack enemy that thinks with a state machine. It idles until it finds a
// human, chases it, bites when close and its bite is allowed, backs off when too close between
// bites, circles its target sideways while it waits, and sometimes flies into a short rage on
// a new target. This base holds what the ordinary, teen and alpha roaches share: the three
// state groups, the machine and its driving, the bite's timing, death and re-spawn from the
// pool. The concrete roach owns its states and fills the machine on creation.
#include <memory>

#include "core/IPooledObject.h"
#include "core/StopWatch.h"
#include "enemies/EnemyBehaviour.h"
#include "enemies/states/IStateMachineOwner.h"
#include "enemies/states/StateMachine.h"

namespace game {

namespace AI {
class RoachNonCombatGroup;
class RoachCombatGroup;
class RoachRetreatingGroup;
}  // namespace AI

class RoachBehaviour : public EnemyBehaviour, public IPooledObject, public AI::IStateMachineOwner {
    HB_REFLECT(RoachBehaviour, EnemyBehaviour)
public:
    ~RoachBehaviour() override;

    AI::RoachNonCombatGroup* NonCombatGroup() const { return _nonCombatGroup.get(); }
    AI::RoachCombatGroup* CombatGroup() const { return _combatGroup.get(); }
    AI::RoachRetreatingGroup* RetreatingGroup() const { return _retreatingGroup.get(); }
    using EnemyBehaviour::Player;
    StopWatch& AttackWatch() { return _attackWatch; }
    StopWatch& ScanWatch() { return _scanWatch; }
    float AttackRadius() const { return _attackRadius; }
    float ChasingRadius() const { return _chasingRadius; }
    float SafeRadius() const { return _safeRadius; }
    float AttackRate() const { return _attackRate; }
    float Damage() const { return _damage; }

    AI::StateMachine& StateMachine() { return _stateMachine; }
    const AI::StateMachine& Machine() const override { return _stateMachine; }
    bool IsDead() const { return _stats && _stats->IsDead(); }
    // Straight-line distance to the current target; none is infinitely far.
    float DistanceToTarget() const;

    // Rescans for the nearest claimable human within the chasing radius and follows it.
    virtual void UpdateTarget();
    // The bite: the attack animation now, CustomAttack deley seconds later.
    virtual void StartAttack(float deley);
    void OnObjectSpawn() override;

protected:
    RoachBehaviour();

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void ProcessDeath() override;

    virtual void CustomAttack() = 0;
    engine::Routine ApplyDamageDeleyed(float deley);
    // The concrete roach's reaction to a new target (the rage roll).
    virtual void ProcessTargetApear() {}
    // Whether the machine runs this frame: the level has started and the roach lives.
    bool Thinking() const;
    // The set-up of a roach with the three plain groups: idle in the non-combat group, chasing
    // and attack in the combat group, retreating and circling in the retreating group, rage in
    // none; every state registered and the machine started idle.
    void SetUpMachine(AI::State& idle, AI::State& chasing, AI::State& attack, AI::State& retreating,
                      AI::State& circling, AI::State& rage);
    // The rage roll shared by the roach kinds: below chance (percent) the machine changes to
    // the rage state, when this phase has not changed state yet.
    void RollRage(float chance, AI::State& rageState);

    std::unique_ptr<AI::RoachNonCombatGroup> _nonCombatGroup;
    std::unique_ptr<AI::RoachCombatGroup> _combatGroup;
    std::unique_ptr<AI::RoachRetreatingGroup> _retreatingGroup;
    AI::StateMachine _stateMachine;
    float _attackRadius = 1.2f;  // units; a bite starts only nearer than this
    float _attackRate = 1;       // seconds between two bites at least
    float _damage = 5;
    float _chasingRadius = 10;  // units; the range of the target scan
    float _safeRadius = 3;      // units; governs backing off
    StopWatch _attackWatch{0, true};
    StopWatch _scanWatch{0, true};

private:
    engine::Event<>::Id _targetAppearSubscription = 0;
    // The designer's avoidance switch, given back on re-spawn (the last life may have ended
    // in a state that had switched it off, or the new target's rage roll entered one).
    bool _avoidingByDesign = false;
};

}  // namespace game
