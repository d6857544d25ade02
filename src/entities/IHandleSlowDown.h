#pragma once

namespace game {

// Receivers of a timed slow-down (the ranger's delayed hits).
class IHandleSlowDown {
public:
    virtual ~IHandleSlowDown() = default;
    // Slows the receiver for time seconds with the given strength.
    virtual void TakeSlowDown(float time, float strength) = 0;
};

}  // namespace game
