#pragma once
// Frame time as the gameplay reads it. The world's frame loop is the only writer.
#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled seconds of the current frame (the fixed step while FixedUpdate runs).
    static float deltaTime() { return _deltaTime; }
    static float unscaledDeltaTime() { return _unscaledDeltaTime; }
    static float timeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return _fixedDeltaTime; }
    // Scaled seconds since the world started.
    static double time() { return _time; }
    static double unscaledTime() { return _unscaledTime; }
    static std::int64_t frameCount() { return _frameCount; }

private:
    friend class World;
    static inline float _deltaTime = 0;
    static inline float _unscaledDeltaTime = 0;
    static inline float _timeScale = 1;
    static inline float _fixedDeltaTime = 0.02f;
    static inline double _time = 0;
    static inline double _unscaledTime = 0;
    static inline std::int64_t _frameCount = 0;
};

}  // namespace engine
