/*
 * Copies the held weapon's type into an animator parameter, once at start and again whenever
 * OnWeaponChanged fires. The subscription is owned by this component and removed in OnDestroy.
 */
#include "menus/PlayerMainMenuBehaviour.h"

#include "combat/ShootingBehaviour.h"
#include "combat/WeaponData.h"
#include "combat/WeaponObject.h"
#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"

namespace game {

HB_REGISTER(PlayerMainMenuBehaviour)

void PlayerMainMenuBehaviour::Reflect(engine::Reflector<PlayerMainMenuBehaviour>& r) {
    r.Field(HB_FIELD(_animator)).Field(HB_FIELD(_shooting));
}

void PlayerMainMenuBehaviour::Start() {
    ApplyPose();
    // The weapon changer beside it may equip the saved weapon after this first frame.
    if (ShootingBehaviour* s = _shooting.get())
        s->OnWeaponChanged.Subscribe([this] { ApplyPose(); }, this);
}

void PlayerMainMenuBehaviour::OnDestroy() {
    if (ShootingBehaviour* s = _shooting.get()) s->OnWeaponChanged.UnsubscribeOwner(this);
}

void PlayerMainMenuBehaviour::ApplyPose() {
    engine::Animator* animator = _animator.get();
    ShootingBehaviour* shooting = _shooting.get();
    WeaponObject* weapon = shooting ? shooting->Weapon() : nullptr;
    // With no animator, weapon or weapon data yet, the parameter keeps its value until a later
    // change event.
    if (!animator || !weapon || !weapon->Data()) return;
    // The type's numeric value is sent, so renumbering that enum changes the value the animator
    // receives.
    animator->SetFloat(WeaponTypeParam, static_cast<float>(weapon->Data()->Type()));
}

}  // namespace game
