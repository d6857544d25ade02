#pragma once
// A count-up clock that its owner advances and compares against its own thresholds.

namespace game {

class StopWatch {
public:
    explicit StopWatch(float startTime = 0.0f, bool active = true);

    bool IsActive = true;

    float Time() const { return _time; }
    // True once at least val seconds have been counted (equality counts).
    bool Check(float val) const { return val <= _time; }

    void Start() { IsActive = true; }
    void Stop() { IsActive = false; }
    void Tick(float val);
    void Reset() { _time = 0.0f; }

private:
    float _time = 0.0f;  // seconds
};

}  // namespace game
