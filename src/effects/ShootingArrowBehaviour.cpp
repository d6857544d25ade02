/*
 * Shows an arrow over the shooter's target, switched by the shooter's appear and disappear events
 * and moved in LateUpdate. While shown, the arrow is detached and placed in world space; when the
 * target goes it is hidden and parented back to this object. _target is set on appearing and
 * emptied on disappearing, and LateUpdate does nothing without it.
 */
#include "effects/ShootingArrowBehaviour.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/physics/CharacterController.h"

namespace game {

HB_REGISTER(ShootingArrowBehaviour)

void ShootingArrowBehaviour::Reflect(engine::Reflector<ShootingArrowBehaviour>& r) {
    r.Field(HB_FIELD(_shooter)).Field(HB_FIELD(_offsetPosition)).Field(HB_FIELD(_arrow));
}

void ShootingArrowBehaviour::OnEnable() {
    if (EntityBehaviour* s = _shooter.get()) {
        // Passing this as the owner lets OnDisable drop both subscriptions without keeping their
        // ids.
        s->OnTargetAppear.Subscribe([this] { OnTargetAppear(); }, this);
        s->OnTargetDisappear.Subscribe([this] { OnTargetDisappear(); }, this);
    }
}

void ShootingArrowBehaviour::OnDisable() {
    if (EntityBehaviour* s = _shooter.get()) {
        s->OnTargetAppear.UnsubscribeOwner(this);
        s->OnTargetDisappear.UnsubscribeOwner(this);
    }
}

void ShootingArrowBehaviour::Start() {
    // Takes the hiding path once, so the arrow begins hidden and parented here whatever state the
    // scene left it in.
    OnTargetDisappear();
}

void ShootingArrowBehaviour::OnTargetDisappear() {
    _target.reset();
    if (engine::GameObject* arrow = _arrow.get()) {
        arrow->SetActive(false);
        arrow->transform().SetParent(&transform(), true);
    }
}

void ShootingArrowBehaviour::OnTargetAppear() {
    EntityBehaviour* s = _shooter.get();
    engine::GameObject* arrow = _arrow.get();
    if (!s || !s->Target() || !arrow) return;
    _target = &s->Target()->gameObject();
    arrow->transform().SetPositionAndRotation(MarkerPosition(), engine::IdentityRotation());
    // Detached with its world place kept, so the arrow does not move or turn with this object
    // between updates.
    arrow->transform().SetParent(nullptr, true);
    arrow->SetActive(true);
}

void ShootingArrowBehaviour::LateUpdate() {
    EntityBehaviour* s = _shooter.get();
    engine::GameObject* arrow = _arrow.get();
    if (!_target || !s || !s->TargetExist() || !arrow) return;
    arrow->transform().SetPositionAndRotation(MarkerPosition(), engine::IdentityRotation());
}

// Callers check _shooter and _target first, as both are dereferenced here. The height is the top
// of the target's controller bounds, or the target's origin when it has no controller: a top at
// 1.8 with the default offset of 0.5 gives 2.3.
engine::Vector3 ShootingArrowBehaviour::MarkerPosition() const {
    EntityBehaviour* target = _shooter->Target();
    engine::Vector3 at = _target->transform().position();
    engine::Vector3 targetAt = target ? target->transform().position() : at;
    float top =
        target && target->Controller() ? target->Controller()->bounds().max().y : targetAt.y;
    return {at.x + _offsetPosition.x, top + _offsetPosition.y, targetAt.z + _offsetPosition.z};
}

}  // namespace game
