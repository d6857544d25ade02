#pragma once
#include "platform/math/Vector.h"

namespace game {

// Receivers of a knock-back (the bat, the ramming alpha roach).
class IHandleMeleeRecoil {
public:
    virtual ~IHandleMeleeRecoil() = default;
    // direction is the push: a direction times a strength, in world units.
    virtual void TakeRecoil(const engine::Vector3& direction) = 0;
};

}  // namespace game
