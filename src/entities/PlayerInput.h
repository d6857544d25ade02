#pragma once
// The drag joystick: a drag anywhere on the screen, measured on a plane just in front of the
// main camera, becomes a walking direction and speed. Inside the dead zone the player walks
// at a fixed minimum speed; beyond it the axis grows with the drag up to full length.
#include "platform/data/Reflection.h"
#include "platform/math/Vector.h"
#include "platform/object/Component.h"

namespace game {

class PlayerInput : public engine::Component {
    HB_REFLECT(PlayerInput, engine::Component)
public:
    // The level is running (started and not finished) and the game is not paused.
    bool CanProcessInput() const;
    // Whether a drag is in progress this frame; the first held frame captures its start.
    bool GetTouchInput();
    // The pointer's position as an offset on the input plane from the plane's centre.
    engine::Vector3 GetTouchPosition() const;
    // The joystick vector in the plane's x and y, of length 0..1.
    engine::Vector2 GetAxis();

    const engine::Vector3& StartTouchPoint() const { return _startTouchPoint; }
    bool InputStarted() const { return _inputStarted; }

    // The drag must leave this zone once before the dead zone's slow walk begins.
    static constexpr float StartZone = 0.05f;  // units on the input plane

private:
    float _distanceFromCamera = 1;  // units in front of the main camera
    float _sensitivity = 1;
    float _deadZone = 1;                        // units on the input plane
    float _minSpeed = 1;                        // axis length inside the dead zone, 0..1
    engine::Vector3 _startTouchPoint{0, 0, 0};  // zero while there is no drag
    bool _inputStarted = false;
    // A drag may well start at the plane's centre (the middle of the screen), so the start
    // point being zero cannot be what says there is none.
    bool _touching = false;
};

}  // namespace game
