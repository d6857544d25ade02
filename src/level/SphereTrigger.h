#pragma once
// Fires a designer-bound event when the player comes within a radius on the ground plane
// (height plays no part), once per entry.
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/time/SceneEvent.h"

namespace game {

class PlayerBehaviour;

class SphereTrigger : public engine::Component {
    HB_REFLECT(SphereTrigger, engine::Component)
public:
    engine::SceneEvent OnTriggered;
    float Radius = 1;  // units, on the ground plane

    bool Triggered() const { return _triggered; }

protected:
    void Awake() override;
    void Update() override;

private:
    PlayerBehaviour* _player = nullptr;
    bool _triggered = false;
};

}  // namespace game
