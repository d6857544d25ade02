#pragma once
// Process settings that scenes may change and the application loop honours: the windowed
// loop paces frames to the target rate, asks the window for the swap interval, and keeps the
// screen awake when the sleep timeout is NeverSleep. Headless runs use a fixed frame instead.

namespace engine {

class Application {
public:
    static inline constexpr int NeverSleep = -1;
    static inline constexpr int SystemSetting = -2;

    // Frames per second to aim for; -1 means as fast as the platform allows.
    static int targetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    // Vertical blanks to wait per frame: 0 disables vertical sync.
    static int vSyncCount() { return _vSyncCount; }
    static void SetVSyncCount(int count) { _vSyncCount = count < 0 ? 0 : count; }
    // Seconds of inactivity before the screen may dim, or NeverSleep / SystemSetting.
    static int sleepTimeout() { return _sleepTimeout; }
    static void SetSleepTimeout(int t) { _sleepTimeout = t; }

private:
    static inline int _targetFrameRate = -1;
    static inline int _vSyncCount = 1;
    static inline int _sleepTimeout = SystemSetting;
};

}  // namespace engine
