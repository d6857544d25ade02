#pragma once
// The base of every pickup: recognises the player walking into the trigger volume (allies
// share its layer but collect nothing) and makes sure a pickup is used only once, even when
// it is reactivated or the player touches it with a second collider.
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/time/SceneEvent.h"

namespace game {

class PlayerBehaviour;

class ConsumableItem : public engine::Component {
    HB_REFLECT(ConsumableItem, engine::Component)
public:
    engine::SceneEvent OnInterracted;

    bool Interracted() const { return _interracted; }

protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // What the pickup does once collected.
    virtual void HandleInterraction() {}

    PlayerBehaviour* _player = nullptr;

private:
    bool _interracted = false;
};

}  // namespace game
