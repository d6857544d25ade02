#pragma once
// Throws every rigid body under a parent away from a point, a moment after it appears.
#include <vector>

#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/time/Routine.h"

namespace engine {
class Rigidbody;
}

namespace game {

class RagdollExplousion : public engine::Component {
    HB_REFLECT(RagdollExplousion, engine::Component)
protected:
    void Start() override;

private:
    engine::Routine ApplyLater();

    engine::Ref<engine::GameObject> _parent;
    engine::Ref<engine::GameObject> _forcePoint;
    float _forceStreangth = 5;  // impulse per body
    float _applyDeley = 0.1f;   // seconds
    engine::Ref<engine::GameObject> _targetParent;
    bool _changeParent = false;
    std::vector<engine::Ref<engine::Rigidbody>> _rigidbodies;
};

}  // namespace game
