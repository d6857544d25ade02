#pragma once
// A roach circling its target sideways while it waits for its next bite, backing off when
// too near, and reversing when an obstacle stands within a unit to its side.
#include "core/MyTimer.h"
#include "enemies/states/InterruptedState.h"
#include "platform/data/Reflection.h"
#include "platform/math/Vector.h"

namespace game {
class RoachBehaviour;
}

namespace game::AI {

class RoachCirclingState : public InterruptedState {
public:
    HB_REFLECT_STRUCT(RoachCirclingState)

    // The side probe: a sphere of this radius cast this far to the side.
    static constexpr float ProbeRadius = 0.5f;  // units
    static constexpr float ProbeDistance = 1;   // units

    std::string_view Name() const override { return "RoachCircling"; }
    void Enter() override;
    void LogicUpdate() override;
    void Exit() override;

    int Direction() const { return _direction; }

protected:
    RoachBehaviour* Roach() const;

    int _obstacles = 1 << 7;               // layer mask; the Solid layer
    engine::Vector2 _circlingSpeed{1, 2};  // units per second, least and most
    float _circlingRange = 4;              // units; nearer than this it also backs off
    float _directionScanRate = 1;          // seconds between two side probes
    MyTimer _scanTimer;
    float _speed = 0;
    int _direction = 1;  // +1 to the right, -1 to the left
};

}  // namespace game::AI
