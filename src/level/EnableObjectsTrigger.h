#pragma once
// Reveals a set of objects the first time the player walks into the trigger's box: they are
// hidden on the first frame, shown on entry, and the trigger then switches itself off.
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace engine {
class BoxCollider;
}

namespace game {

class PlayerBehaviour;

class EnableObjectsTrigger : public engine::Component {
    HB_REFLECT(EnableObjectsTrigger, engine::Component)
protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    std::vector<engine::Ref<engine::GameObject>> _objectsToEnable;
    engine::BoxCollider* _collider = nullptr;
    engine::Ref<PlayerBehaviour> _player;
};

}  // namespace game
