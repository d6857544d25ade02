#pragma once
// A severed piece: when it first appears it leaves the body for the given parent and is
// thrown along its forward direction.
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace engine {
class Rigidbody;
}

namespace game {

class DismembermentPiecePhysics : public engine::Component {
    HB_REFLECT(DismembermentPiecePhysics, engine::Component)
public:
    engine::Ref<engine::GameObject> Parent;
    engine::Vector3 ForceDirectionOffset{0, 0.5f, 0};
    float ForceStrength = 5;  // impulse
    bool ChangeParent = true;

    void ApplyForce();

protected:
    void Awake() override;

private:
    engine::Ref<engine::Rigidbody> _rigidbody;
};

}  // namespace game
