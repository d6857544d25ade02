#pragma once
// A countdown that its owner advances; it stops counting once it has reached its length.

namespace game {

class MyTimer {
public:
    // Owners that want a timer that is ready at once pass startTime equal to coolDown.
    explicit MyTimer(float coolDown = 0.0f, float startTime = 0.0f, bool active = true);

    float CoolDown = 0.0f;  // seconds
    bool IsActive = true;

    float Time() const { return _time; }
    // Compares the stored time only, so a stopped timer still reports whether it ran out.
    bool Finished() const { return CoolDown <= _time; }

    void Start() { IsActive = true; }
    void Stop() { IsActive = false; }
    // Not clamped: the finishing tick may overshoot CoolDown by up to one step.
    void Tick(float val);
    void Reset() { _time = 0.0f; }

private:
    float _time = 0.0f;  // seconds
};

}  // namespace game
