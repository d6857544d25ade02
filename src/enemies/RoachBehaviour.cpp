/*
 * Drives the roach's state machine from the frame callbacks: logic in Update, physics in
 * FixedUpdate and transitions in LateUpdate, each guarded by Thinking. Awake prepares the watches
 * and the target event; a derived class then passes its own states to SetUpMachine, which ties
 * them to the groups held here. StartAttack ends, after a delay, in the derived CustomAttack.
 * Death leaves the current state, and OnObjectSpawn restores the shared parts for another life,
 * after which the derived class starts the machine again.
 */
#include "enemies/RoachBehaviour.h"

#include <glm/geometric.hpp>

#include "core/LevelStatus.h"
#include "enemies/states/RoachCombatGroup.h"
#include "enemies/states/RoachNonCombatGroup.h"
#include "enemies/states/RoachRetreatingGroup.h"
#include "enemies/states/State.h"
#include "entities/PlayerBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(RoachBehaviour)

void RoachBehaviour::Reflect(engine::Reflector<RoachBehaviour>& r) {
    r.Field(HB_FIELD(_attackRadius))
        .Field(HB_FIELD(_attackRate))
        .Field(HB_FIELD(_damage))
        .Field(HB_FIELD(_chasingRadius))
        .Field(HB_FIELD(_safeRadius));
}

RoachBehaviour::RoachBehaviour() = default;
RoachBehaviour::~RoachBehaviour() = default;

void RoachBehaviour::Awake() {
    EnemyBehaviour::Awake();
    // Read before the derived Awake starts the machine, so no state has touched the switch yet.
    _avoidingByDesign = EnableAvoiding;
    _attackWatch = StopWatch(0, true);
    _scanWatch = StopWatch(0, true);
    _targetAppearSubscription = OnTargetAppear.Subscribe([this] { ProcessTargetApear(); }, this);
}

void RoachBehaviour::OnDestroy() {
    // The handler captures this, so it must not stay subscribed once the component is gone.
    OnTargetAppear.Unsubscribe(_targetAppearSubscription);
    EnemyBehaviour::OnDestroy();
}

bool RoachBehaviour::Thinking() const {
    return LevelStatus::Started() && !IsDead() && _stateMachine.CurrentState();
}

void RoachBehaviour::Update() {
    EnemyBehaviour::Update();
    const float dt = engine::Time::deltaTime();
    // Both watches run on before the level starts and after death; only the machine below waits
    // for Thinking.
    _scanWatch.Tick(dt);
    _attackWatch.Tick(dt);
    if (Thinking()) _stateMachine.LogicUpdate();
}

void RoachBehaviour::FixedUpdate() {
    EnemyBehaviour::FixedUpdate();
    if (Thinking()) _stateMachine.PhysicsUpdate();
}

void RoachBehaviour::LateUpdate() {
    EnemyBehaviour::LateUpdate();
    if (Thinking()) _stateMachine.TransitionUpdate();
}

float RoachBehaviour::DistanceToTarget() const {
    EntityBehaviour* t = Target();
    // Infinity fails every "nearer than" test but passes every "farther than" one, so a caller
    // asking for a far target has to check Target() as well.
    if (!t) return engine::Mathf::Infinity;
    return glm::length(t->transform().position() - transform().position());
}

void RoachBehaviour::UpdateTarget() {
    SetTarget(GetHuman(_chasingRadius));
    // Handed over only when it differs, so a rescan that finds the same human makes no second
    // call. If nobody is found, the pathfinding target is left as it was.
    if (EntityBehaviour* t = Target(); t && PathfindingTarget() != &t->transform())
        SetPathfindingTarget(&t->transform());
}

engine::Routine RoachBehaviour::ApplyDamageDeleyed(float deley) {
    co_await engine::WaitSeconds(deley);
    // The target may have changed or gone during the wait, so an override has to judge the
    // situation afresh.
    CustomAttack();
}

void RoachBehaviour::StartAttack(float deley) {
    if (_animator) _animator->SetTrigger(ShootTriggerParam());
    // Owned by this component: deactivation or destruction stops the pending bite.
    StartCoroutine(ApplyDamageDeleyed(deley));
}

void RoachBehaviour::SetUpMachine(AI::State& idle, AI::State& chasing, AI::State& attack,
                                  AI::State& retreating, AI::State& circling, AI::State& rage) {
    // States and groups point at each other: the groups must exist before the states receive their
    // raw pointers, and are themselves initialised afterwards. Ownership stays with this object
    // for the groups and with the derived one for the states.
    _nonCombatGroup = std::make_unique<AI::RoachNonCombatGroup>();
    _combatGroup = std::make_unique<AI::RoachCombatGroup>();
    _retreatingGroup = std::make_unique<AI::RoachRetreatingGroup>();
    idle.Initialize(this, &_stateMachine, _nonCombatGroup.get());
    chasing.Initialize(this, &_stateMachine, _combatGroup.get());
    attack.Initialize(this, &_stateMachine, _combatGroup.get());
    retreating.Initialize(this, &_stateMachine, _retreatingGroup.get());
    circling.Initialize(this, &_stateMachine, _retreatingGroup.get());
    rage.Initialize(this, &_stateMachine, nullptr);
    _nonCombatGroup->Initialize(&_stateMachine, this, &idle);
    _combatGroup->Initialize(&_stateMachine, this, &chasing);
    _retreatingGroup->Initialize(&_stateMachine, this, &retreating);
    for (AI::State* s : {&idle, &chasing, &attack, &retreating, &circling, &rage})
        _stateMachine.AddState(s);
    // Started last, once every state is bound to its owner and registered.
    _stateMachine.Initialize(&idle);
}

void RoachBehaviour::RollRage(float chance, AI::State& rageState) {
    if (!_stateMachine.CurrentState()) return;
    // With a chance of 50, a draw of 30 enters the rage and a draw of 70 changes nothing; a chance
    // of 0 never passes, since no draw lies below 0.
    if (engine::Random::Range(0.0f, 100.0f) < chance) _stateMachine.ChangeState(&rageState);
}

void RoachBehaviour::ProcessDeath() {
    EnemyBehaviour::ProcessDeath();
    // The state stays current but is left, so that a re-spawn starts from a clean machine.
    if (AI::State* current = _stateMachine.CurrentState()) current->Exit();
    // Checked only after the state has been left, so a roach without an animator still gets its
    // Exit.
    if (!_animator) return;
    _animator->SetTrigger(OnDeadTriggerParam());
    _animator->SetFloat(DeathNumberParam(), static_cast<float>(engine::Random::Range(0, 2)));
    _animator->SetBool(IsDeadParam(), true);
    _animator->SetFloat(VelocityMagnitudeParam(), 0);
}

void RoachBehaviour::OnObjectSpawn() {
    _attackWatch.Reset();
    _scanWatch.Reset();
    if (_stats) _stats->ResetHealth();
    ResetPathfinding();
    if (PlayerBehaviour* player = Player()) {
        SetTarget(player);
        SetPathfindingTarget(&player->transform());
    }
    // After the target: a rage rolled on it is entered and at once replaced by the idle start,
    // never exited.
    EnableAvoiding = _avoidingByDesign;
    // A new manager drops the tasks still pending from the last life.
    _taskManager = TaskManager();
    // The body shows alive again.
    if (_animator) _animator->SetBool(IsDeadParam(), false);
}

}  // namespace game
