#pragma once
// The alpha's charge: a straight run, speeding up along a designer curve, to where its target
// stood when it began (at least a minimum distance), on the layer that passes through other
// entities, pushing humans aside. An obstacle ahead or five seconds without arriving end it in
// a stun; arriving ends it in the area attack.
#include "core/MyTimer.h"
#include "enemies/states/State.h"
#include "platform/data/Reflection.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector.h"

namespace game::AI {

class AlphaRamState : public State {
public:
    HB_REFLECT_STRUCT(AlphaRamState)

    static constexpr float MaxRamTime = 5;          // seconds before a charge gives up
    static constexpr float ProbeRadius = 0.25f;     // units
    static constexpr float ArrivalDistance = 0.2f;  // units from the charge point

    std::string_view Name() const override { return "Ram"; }
    void Enter() override;
    void LogicUpdate() override;
    void PhysicsUpdate() override;
    void Transition() override;
    void Exit() override;

    float CurrentRamSpeed() const { return _speed; }
    const engine::Vector3& TargetPosition() const { return _targetPosition; }

protected:
    float _ramMaxSpeed = 12;     // units per second
    float _ramAcceleration = 2;  // curve time per second
    float _minDistance = 3;      // units every charge covers at least
    // Where the obstacle probe starts, from the alpha's feet (world axes): above the ground,
    // or the floor would stop every charge.
    engine::Vector3 _checkObstacleOffset{0, 0, 0};
    // Share of the top speed over the curve time 0 to 1.
    engine::AnimationCurve _ramSpeedMiltiplyer = engine::AnimationCurve::Linear(0, 0.2f, 1, 1);

    MyTimer _timer;
    engine::Vector3 _targetPosition{0, 0, 0};
    float _distanceToTarget = 0;
    float _speed = 0;
    float _curveTime = 0;
    bool _hitObstacle = false;
};

}  // namespace game::AI
