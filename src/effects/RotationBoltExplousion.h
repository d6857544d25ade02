#pragma once
// The burst of a bolt stuck in a body: stays upright and follows the body (its grandparent)
// at the offset recorded by SaveOffset.
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace game {

class RotationBoltExplousion : public engine::Component {
    HB_REFLECT(RotationBoltExplousion, engine::Component)
public:
    void SaveOffset();

protected:
    void LateUpdate() override;

private:
    engine::Transform* Grandparent() const;
    engine::Vector3 _offset{0, 0, 0};
};

}  // namespace game
