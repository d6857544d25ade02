#pragma once
// The player's settings: master volume, effects on or off, the drag's sensitivity and dead
// zone, and camera shake on or off. They live in the preference store under keys of their own
// (a "Settings." prefix, which no item, weapon or progress key can carry), are read once on
// first use and take effect at once when changed: readers ask here each time, and OnChanged
// tells those that keep a copy (the sound output).
//
// A stored value out of its range (an edited or damaged store) is clamped into it and logged.
#include <string_view>

#include "platform/time/Event.h"

namespace game {

struct GameSettingsValues {
    int MasterVolume = 100;     // percent
    bool Effects = true;        // weapon and gore effects shown
    int DragSensitivity = 100;  // percent of the designer's sensitivity
    int DeadZone = 100;         // percent of the designer's dead zone
    bool CameraShake = true;
};

class GameSettings {
public:
    GameSettings() = delete;

    static constexpr std::string_view MasterVolumeKey = "Settings.MasterVolume";
    static constexpr std::string_view EffectsKey = "Settings.Effects";
    static constexpr std::string_view DragSensitivityKey = "Settings.DragSensitivity";
    static constexpr std::string_view DeadZoneKey = "Settings.DeadZone";
    static constexpr std::string_view CameraShakeKey = "Settings.CameraShake";

    // Percentages, stored as integers.
    static constexpr int MinVolume = 0, MaxVolume = 100, DefaultVolume = 100;
    static constexpr int MinDrag = 50, MaxDrag = 200, DefaultDrag = 100;
    static constexpr int MinDeadZone = 25, MaxDeadZone = 200, DefaultDeadZone = 100;
    static constexpr int Step = 10;  // one press of a settings button

    using Values = GameSettingsValues;
    static const Values& Current();
    // 0..1, for the sound output.
    static float Volume() { return static_cast<float>(Current().MasterVolume) / 100.0f; }
    static float DragSensitivityFactor() {
        return static_cast<float>(Current().DragSensitivity) / 100.0f;
    }
    static float DeadZoneFactor() { return static_cast<float>(Current().DeadZone) / 100.0f; }

    // Each clamps into the range, stores the value and raises OnChanged.
    static void SetMasterVolume(int percent);
    static void SetEffects(bool on);
    static void SetDragSensitivity(int percent);
    static void SetDeadZone(int percent);
    static void SetCameraShake(bool on);

    static inline engine::Event<> OnChanged;

    // Reads the store again (at program start, after the data folder changed, and in tests);
    // the effects and camera-shake switches of the engine follow.
    static void Reload();
    static void ResetForTests();

private:
    static void EnsureLoaded();
    static inline Values _values;
    static inline bool _loaded = false;
};

}  // namespace game
