#pragma once
// Process settings that scenes may change and the application loop honours: the windowed
// loop paces frames to the target rate, asks the window for the swap interval, and keeps the
// screen awake when the sleep timeout is NeverSleep. Headless runs use a fixed frame instead.

#include "platform/time/Event.h"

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

    // Whether the window has the player's attention (focused and shown). The window loop
    // reports changes; OnFocusChanged is raised only when the state changes.
    static bool focused() { return _focused; }
    static void SetFocused(bool focused) {
        if (focused == _focused) return;
        _focused = focused;
        OnFocusChanged.Raise(focused);
    }
    static inline Event<bool> OnFocusChanged;

    // A development run (the --dev option): developer tools such as the menu's developer
    // panel are reachable. Players never see them.
    static bool isDevelopment() { return _development; }
    static void SetDevelopment(bool on) { _development = on; }

private:
    static inline int _targetFrameRate = -1;
    static inline int _vSyncCount = 1;
    static inline int _sleepTimeout = SystemSetting;
    static inline bool _focused = true;
    static inline bool _development = false;
};

}  // namespace engine
