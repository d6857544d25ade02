#pragma once
// A health bar floating over an entity: it shows on every change of health and hides again
// a while after the last one, and on death.
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/Routine.h"

namespace engine {
class Image;
}

namespace game {

class EntityStats;

class WorldSpaceHealthBar : public engine::Component {
    HB_REFLECT(WorldSpaceHealthBar, engine::Component)

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void HandleHealthChange();
    void HandleDeath();
    void SetShown(bool shown);
    engine::Routine HideLater();

    engine::Ref<EntityStats> _entity;
    engine::Ref<engine::GameObject> _bar;
    engine::Ref<engine::Image> _healthBar;
    float _hideDeley = 2;  // seconds after the last change
    engine::RoutineHandle _routine;
};

}  // namespace game
