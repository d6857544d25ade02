/*
 * Declares a component that listens to one entity's target events and places a separate arrow
 * object over whatever that entity aims at.
 */
#pragma once
// A marker hovering over the shooter's current target.
#include "entities/EntityBehaviour.h"
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace game {

class ShootingArrowBehaviour : public engine::Component {
    HB_REFLECT(ShootingArrowBehaviour, engine::Component)
protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

private:
    void OnTargetAppear();
    void OnTargetDisappear();
    engine::Vector3 MarkerPosition() const;

    engine::Ref<EntityBehaviour> _shooter;
    // World units added to the marker's place; y is the gap above the target's top.
    engine::Vector3 _offsetPosition{0, 0.5f, 0};
    engine::Ref<engine::GameObject> _arrow;
    // Set by OnTargetAppear and cleared by OnTargetDisappear.
    engine::Ref<engine::GameObject> _target;
};

}  // namespace game
