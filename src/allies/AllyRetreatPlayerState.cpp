/*
 * Walks an ally backwards away from the player for a limited time, then returns it to idle. Enter
 * draws the duration and starts the timer, LogicUpdate ticks it and moves the ally, and Transition
 * ends the state once it has finished.
 */
#include "allies/AllyRetreatPlayerState.h"

#include "allies/AllyNonCombatGroup.h"
#include "allies/BaseAllyBehaviour.h"
#include "core/TransformExtensions.h"
#include "entities/PlayerBehaviour.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/time/Time.h"

namespace game::AI {

HB_REGISTER_STRUCT(AllyRetreatPlayerState)

void AllyRetreatPlayerState::Reflect(engine::Reflector<AllyRetreatPlayerState>& r) {
    r.Field(HB_FIELD(_retreatTime))
        .Field(HB_FIELD(_retreatingSpeed))
        .Field(HB_FIELD(_rotationSpeed));
}

BaseAllyBehaviour* AllyRetreatPlayerState::Ally() const {
    return EntityAs<BaseAllyBehaviour>();
}

void AllyRetreatPlayerState::Enter() {
    // Drawn anew on each entry, between 0.5 and 1 second by default.
    _time = engine::Random::Range(_retreatTime.x, _retreatTime.y);
    _retreatingTimer = MyTimer(_time, 0, true);
    Ally()->EnableAvoiding = true;
}

void AllyRetreatPlayerState::LogicUpdate() {
    BaseAllyBehaviour* ally = Ally();
    const float dt = engine::Time::deltaTime();
    // Ticked before the player test, so the retreat still runs out when there is no player.
    _retreatingTimer.Tick(dt);
    if (!ally->Player()) return;
    const engine::Vector3 player = ally->Player()->transform().position();
    // The negated direction leads away from the player while the turn below goes towards it.
    ally->MoveInDirection(-engine::Mathf::Normalized(player - ally->transform().position()),
                          _retreatingSpeed);
    TransformExtensions::LookToTarget(ally->transform(), player, _rotationSpeed * dt);
}

void AllyRetreatPlayerState::Transition() {
    InterruptedState::Transition();
    if (_retreatingTimer.Finished()) Group()->ChangeState(AllyNonCombatGroup::IdleState);
}

void AllyRetreatPlayerState::Exit() {
    Ally()->EnableAvoiding = false;
}

}  // namespace game::AI
