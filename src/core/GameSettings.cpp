/*
 * Loads, changes and saves the player's settings around one shared in-memory copy. The first
 * access fills that copy from the preference store. After that, a setter updates the copy, passes
 * switches to the engine where needed, stores the value and raises OnChanged last, so listeners
 * read the new value.
 */
#include "core/GameSettings.h"

#include <algorithm>

#include "platform/camera/CameraImpulse.h"
#include "platform/graphics/VisualEffects.h"
#include "platform/services/Log.h"
#include "platform/services/Preferences.h"

namespace game {

namespace {

// The clamped value is not written back: a stored drag sensitivity of 500 is used as 200, stays
// 500 in the store and is logged again on the next read.
int ReadClamped(std::string_view key, int fallback, int low, int high) {
    int stored = engine::Preferences::Current().GetInt(key, fallback);
    int clamped = std::clamp(stored, low, high);
    if (clamped != stored)
        engine::Log::Warningf("The stored setting {} = {} is outside {}..{}; using {}.", key,
                              stored, low, high, clamped);
    return clamped;
}

// Swallows standard exceptions, so a failed write does not stop the setter from raising OnChanged.
void Store(std::string_view key, int value) {
    try {
        engine::Preferences::Current().SetInt(key, value);
    } catch (const std::exception& e) {
        // The setting still applies for this run; only keeping it failed.
        engine::Log::Errorf("The setting {} could not be stored: {}", key, e.what());
    }
}

// The engine's switches follow the settings, so that effects and shaking stop at once,
// wherever the engine is in its frame.
void ApplyToEngine(const GameSettingsValues& v) {
    engine::VisualEffects::SetEnabled(v.Effects);
    engine::CameraImpulse::SetEnabled(v.CameraShake);
}

}  // namespace

void GameSettings::EnsureLoaded() {
    if (!_loaded) Reload();
}

void GameSettings::Reload() {
    _values.MasterVolume = ReadClamped(MasterVolumeKey, DefaultVolume, MinVolume, MaxVolume);
    // Switches are stored as 0 or 1 and clamped like the rest, so a stored 7 means on and -3 means
    // off.
    _values.Effects = ReadClamped(EffectsKey, 1, 0, 1) == 1;
    _values.DragSensitivity = ReadClamped(DragSensitivityKey, DefaultDrag, MinDrag, MaxDrag);
    _values.DeadZone = ReadClamped(DeadZoneKey, DefaultDeadZone, MinDeadZone, MaxDeadZone);
    _values.CameraShake = ReadClamped(CameraShakeKey, 1, 0, 1) == 1;
    // Set only after the reads, so if one throws during the first load, the next access tries
    // again.
    _loaded = true;
    ApplyToEngine(_values);
}

const GameSettings::Values& GameSettings::Current() {
    EnsureLoaded();
    return _values;
}

void GameSettings::SetMasterVolume(int percent) {
    EnsureLoaded();
    _values.MasterVolume = std::clamp(percent, MinVolume, MaxVolume);
    Store(MasterVolumeKey, _values.MasterVolume);
    OnChanged.Raise();
}

void GameSettings::SetEffects(bool on) {
    // Needed before the change: ApplyToEngine sends both switches, so the camera shake value must
    // already be the stored one, not the default.
    EnsureLoaded();
    _values.Effects = on;
    ApplyToEngine(_values);
    Store(EffectsKey, on ? 1 : 0);
    OnChanged.Raise();
}

void GameSettings::SetDragSensitivity(int percent) {
    EnsureLoaded();
    _values.DragSensitivity = std::clamp(percent, MinDrag, MaxDrag);
    Store(DragSensitivityKey, _values.DragSensitivity);
    OnChanged.Raise();
}

void GameSettings::SetDeadZone(int percent) {
    EnsureLoaded();
    _values.DeadZone = std::clamp(percent, MinDeadZone, MaxDeadZone);
    Store(DeadZoneKey, _values.DeadZone);
    OnChanged.Raise();
}

void GameSettings::SetCameraShake(bool on) {
    EnsureLoaded();
    _values.CameraShake = on;
    ApplyToEngine(_values);
    Store(CameraShakeKey, on ? 1 : 0);
    OnChanged.Raise();
}

// Leaves the store alone; the next access reads it again.
void GameSettings::ResetForTests() {
    _values = Values{};
    _loaded = false;
    ApplyToEngine(_values);
}

}  // namespace game
