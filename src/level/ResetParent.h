#pragma once
// Re-parents objects from designer-bound events: this one to the player (placed under it or
// kept where it is), or this one or a list back to the scene root.
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/math/Vector.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace game {

class PlayerBehaviour;

class ResetParent : public engine::Component {
    HB_REFLECT(ResetParent, engine::Component)
public:
    bool UpdatePosition = false;
    engine::Vector3 LocalPoisiton{0, 0, 0};  // under the player, used by SetToPlayer
    std::vector<engine::Ref<engine::GameObject>> ObjectsToReset;

    void SetToPlayer();
    void ResetParentCurrent();
    void ResetParentAll();

protected:
    void Awake() override;

private:
    engine::Ref<PlayerBehaviour> _player;
};

}  // namespace game
