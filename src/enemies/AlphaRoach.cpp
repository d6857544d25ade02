/*
 * Builds a roach's state machine from three groups and a rage state, and carries out the charge's
 * pushes, effects and the blow on the target. Awake wires everything once; OnObjectSpawn returns
 * the machine to idle when the body is spawned again. Pushes reach PushAside from two sides, the
 * controller's own hits and the sweep in PushHumansAlong; both work only while IsRamAttack is set
 * and share one list of those already pushed.
 */
#include "enemies/AlphaRoach.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "core/GameConstants.h"
#include "core/Vector3Extension.h"
#include "enemies/states/AlphaRetreatingGroup.h"
#include "enemies/states/RoachCombatGroup.h"
#include "enemies/states/RoachNonCombatGroup.h"
#include "entities/IHandleMeleeRecoil.h"
#include "entities/PlayerBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(AlphaRoach)

void AlphaRoach::Reflect(engine::Reflector<AlphaRoach>& r) {
    r.Field(HB_FIELD(_rageChance))
        .Field(HB_FIELD(_distanceToRam))
        .Field(HB_FIELD(_ramRate))
        .Field(HB_FIELD(_checkObstacleDistance))
        .Field(HB_FIELD(_recoilStrength))
        .Field(HB_FIELD(_ramObstacleMask))
        .Field(HB_FIELD(_ramMovementFX))
        .Field(HB_FIELD(_obstacleHitFX))
        .Field(HB_FIELD(_chasingState))
        .Field(HB_FIELD(_attackingState))
        .Field(HB_FIELD(_preparingState))
        .Field(HB_FIELD(_ramState))
        .Field(HB_FIELD(_obstacleHitState))
        .Field(HB_FIELD(_retreatingState))
        .Field(HB_FIELD(_circlingState))
        .Field(HB_FIELD(_rageState))
        .Field(HB_FIELD(_ramAttackState));
}

// The name is hashed on the first call only.
int AlphaRoach::RamAttackParam() {
    static const int id = engine::Animator::StringToHash("RamAttack");
    return id;
}

void AlphaRoach::Awake() {
    RoachBehaviour::Awake();
    RamWatch = StopWatch(10, true);
    // The groups are created first, because the states below are handed raw pointers to them. The
    // groups in turn take pointers to states that are members of this object.
    _nonCombatGroup = std::make_unique<AI::RoachNonCombatGroup>();
    _combatGroup = std::make_unique<AI::RoachCombatGroup>();
    _retreatingGroup = std::make_unique<AI::AlphaRetreatingGroup>();
    _idleState.Initialize(this, &_stateMachine, _nonCombatGroup.get());
    for (AI::State* s :
         std::initializer_list<AI::State*>{&_chasingState, &_attackingState, &_preparingState,
                                           &_ramState, &_obstacleHitState, &_ramAttackState})
        s->Initialize(this, &_stateMachine, _combatGroup.get());
    // Rage is the one state that belongs to no group.
    _rageState.Initialize(this, &_stateMachine, nullptr);
    _retreatingState.Initialize(this, &_stateMachine, _retreatingGroup.get());
    _circlingState.Initialize(this, &_stateMachine, _retreatingGroup.get());
    _nonCombatGroup->Initialize(&_stateMachine, this, &_idleState);
    _combatGroup->Initialize(&_stateMachine, this, &_chasingState);
    _retreatingGroup->Initialize(&_stateMachine, this, &_retreatingState);
    for (AI::State* s : std::initializer_list<AI::State*>{
             &_idleState, &_chasingState, &_attackingState, &_preparingState, &_ramState,
             &_obstacleHitState, &_ramAttackState, &_rageState, &_retreatingState, &_circlingState})
        _stateMachine.AddState(s);
    // Started last, once each state is initialized and added.
    _stateMachine.Initialize(&_idleState);
}

void AlphaRoach::Update() {
    RoachBehaviour::Update();
    RamWatch.Tick(engine::Time::deltaTime());
}

void AlphaRoach::UpdateTarget() {
    EntityBehaviour* found = GetTarget(
        GetEnemiesAround(transform().position(), _chasingRadius, GameConstants::AllyMask()));
    // With nobody in range the present target is kept, not cleared.
    if (!found) return;
    SetTarget(found);
    SetPathfindingTarget(&found->transform());
}

EntityBehaviour* AlphaRoach::GetTarget(const std::vector<EntityBehaviour*>& entities) const {
    PlayerBehaviour* player = Player();
    // The player is preferred only when it is in the list. One outside the chasing radius leaves
    // the choice to the nearest entity.
    if (player && std::find(entities.begin(), entities.end(), player) != entities.end())
        return player;
    return GetNearestEnemy(entities);
}

void AlphaRoach::ProcessTargetApear() {
    RollRage(_rageChance, _rageState);
}

void AlphaRoach::CustomAttack() {
    // A blow that lands when the target is already gone does nothing.
    if (!TargetExist()) return;
    Target()->TakeDamage(AttackInfo(_damage, this, false));
}

void AlphaRoach::TakeSlowDown(float, float) {}

void AlphaRoach::TakeRecoil(const engine::Vector3&) {}

void AlphaRoach::SetActiveMovementFX(bool flag) {
    engine::GameObject* fx = _ramMovementFX.get();
    if (!fx) return;
    // Switched off first even when it is to be on, so an effect that is already active gets
    // enabled afresh.
    fx->SetActive(false);
    if (flag) fx->SetActive(true);
}

void AlphaRoach::PlayObstacleHitFX() {
    if (engine::GameObject* fx = _obstacleHitFX.get()) {
        fx->SetActive(false);
        fx->SetActive(true);
    }
}

void AlphaRoach::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    if (hit.collider) PushAside(hit.collider->gameObject());
}

void AlphaRoach::PushAside(engine::GameObject& touched) {
    if (!IsRamAttack || touched.layer() != GameConstants::AllyLayerIndex) return;
    // Only entities that can take a melee recoil are pushed. An object without an entity gives
    // null here and is dropped by the same check.
    auto* receiver = dynamic_cast<IHandleMeleeRecoil*>(touched.GetComponent<EntityBehaviour>());
    if (!receiver) return;
    for (const auto& pushed : _pushedThisCharge)
        if (pushed.get() == &touched) return;
    // Recorded only after passing every check, so an object turned away above does not use up its
    // one push.
    _pushedThisCharge.emplace_back(&touched);
    // The height is removed before normalizing, so a difference in level neither lifts nor weakens
    // the push. An offset of (3, 1, 4) becomes (0.6, 0, 0.8), and with the default strength the
    // recoil is (240, 0, 320).
    engine::Vector3 d = engine::Mathf::Normalized(
        Vector3Extension::ExcludeY(touched.transform().position() - transform().position()));
    receiver->TakeRecoil(d * _recoilStrength);
}

void AlphaRoach::PushHumansAlong(const engine::Vector3& from, const engine::Vector3& to) {
    if (!IsRamAttack || !_controller) return;
    // The capsule as spheres along its axis, swept in steps no longer than its radius.
    const float radius = _controller->radius + _controller->skinWidth;
    // Centres of the end spheres, relative to the body's origin: a centre at 1, height 2 and
    // radius 0.5 give 0.5 and 1.5. For a capsule too short for two spheres, max makes both heights
    // equal.
    const float low = _controller->center.y - _controller->height * 0.5f + radius;
    const float high = std::max(low, _controller->center.y + _controller->height * 0.5f - radius);
    const engine::Vector3 move = to - from;
    // A move of 1.2 with radius 0.5 gives 3 steps of 0.4. The minimum of one keeps the division
    // below valid when the body has not moved.
    const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(move) / radius)));
    const int mask = GameConstants::AllyMask();
    // Both ends are included, so 3 steps test 4 places, the start and the destination among them.
    for (int i = 0; i <= steps; ++i) {
        const engine::Vector3 at = from + move * (static_cast<float>(i) / steps);
        for (float y : {low, high}) {
            for (engine::Collider* c :
                 engine::Physics::OverlapSphere(at + engine::Vector3(0, y, 0), radius, mask))
                PushAside(c->gameObject());
            // With equal heights the second sphere would repeat the first.
            if (high == low) break;
        }
    }
}

void AlphaRoach::OnObjectSpawn() {
    RoachBehaviour::OnObjectSpawn();
    // The body may have been put away in any state and soon after a charge, so its last life must
    // not hold back the first charge of the new one.
    RamWatch = StopWatch(10, true);
    _stateMachine.Initialize(&_idleState);
}

}  // namespace game
