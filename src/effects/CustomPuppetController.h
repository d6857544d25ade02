#pragma once
// Lets a physics puppet go limp on its first frame, or when a designer event asks.
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace engine {
class PhysicsPuppet;
}

namespace game {

class CustomPuppetController : public engine::Component {
    HB_REFLECT(CustomPuppetController, engine::Component)
public:
    void LoseBalance();

protected:
    void Start() override;

private:
    engine::Ref<engine::PhysicsPuppet> _puppet;
};

}  // namespace game
