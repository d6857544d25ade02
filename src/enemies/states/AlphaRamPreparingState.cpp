/*
 * Holds the alpha in place for the preparing time while it turns, then hands over to the charge.
 * Enter sets the target that LogicUpdate faces and that the charge reads when it begins.
 */
#include "enemies/states/AlphaRamPreparingState.h"

#include "core/TransformExtensions.h"
#include "core/Vector3Extension.h"
#include "enemies/AlphaRoach.h"
#include "enemies/states/AlphaCombatGroup.h"
#include "enemies/states/StateGroup.h"
#include "entities/PlayerBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/time/Time.h"

namespace game::AI {

HB_REGISTER_STRUCT(AlphaRamPreparingState)

void AlphaRamPreparingState::Reflect(engine::Reflector<AlphaRamPreparingState>& r) {
    r.Field(HB_FIELD(_preparingTime));
}

void AlphaRamPreparingState::Enter() {
    auto* alpha = EntityAs<AlphaRoach>();
    alpha->EnableAvoiding = false;
    if (engine::Animator* a = alpha->Animator()) a->SetTrigger("Rage");
    // Only the target is fixed here, not a position: the charge takes its end point on entry, so
    // steps the player makes during the roar still count.
    alpha->SetTarget(alpha->Player());
    _preparingTimer = MyTimer(_preparingTime, 0, true);
}

void AlphaRamPreparingState::LogicUpdate() {
    auto* alpha = EntityAs<AlphaRoach>();
    const float dt = engine::Time::deltaTime();
    _preparingTimer.Tick(dt);
    if (EntityBehaviour* target = alpha->Target()) {
        // Height is dropped before normalising, so a target standing higher or lower does not tilt
        // the alpha.
        engine::Vector3 dir = engine::Mathf::Normalized(Vector3Extension::ExcludeY(
            target->transform().position() - alpha->transform().position()));
        TransformExtensions::LookInDirection(alpha->transform(), dir, alpha->RotationSpeed() * dt);
    }
}

void AlphaRamPreparingState::Transition() {
    if (_preparingTimer.Finished()) Group()->ChangeState(AlphaCombatGroup::RamState);
}

void AlphaRamPreparingState::Exit() {
    EntityAs<AlphaRoach>()->EnableAvoiding = true;
}

}  // namespace game::AI
