/*
 * Each settings button reads the current value from GameSettings, passes the changed one to its
 * setter and calls Refresh, which rewrites all five labels. No setting is kept in this class, so
 * GameSettings remains the single source for what is shown. Open and Close only switch the panel,
 * with Open refreshing the labels as well.
 */
#include "menus/SettingsUI.h"

#include <fmt/core.h>

#include "core/GameSettings.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/ui/Text.h"

namespace game {

HB_REGISTER(SettingsUI)

void SettingsUI::Reflect(engine::Reflector<SettingsUI>& r) {
    r.Field(HB_FIELD(_panel))
        .Field(HB_FIELD(_volumeText))
        .Field(HB_FIELD(_effectsText))
        .Field(HB_FIELD(_sensitivityText))
        .Field(HB_FIELD(_deadZoneText))
        .Field(HB_FIELD(_cameraShakeText))
        .Method(HB_METHOD(Open))
        .Method(HB_METHOD(Close))
        .Method(HB_METHOD(VolumeUp))
        .Method(HB_METHOD(VolumeDown))
        .Method(HB_METHOD(SensitivityUp))
        .Method(HB_METHOD(SensitivityDown))
        .Method(HB_METHOD(DeadZoneUp))
        .Method(HB_METHOD(DeadZoneDown))
        .Method(HB_METHOD(ToggleEffects))
        .Method(HB_METHOD(ToggleCameraShake));
}

namespace {
// A label that is not set is skipped, so a screen may leave out some of them.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}
const char* OnOff(bool on) {
    return on ? "ON" : "OFF";
}
}  // namespace

// Fills the labels even if the panel is already visible and Open is never called.
void SettingsUI::Start() {
    Refresh();
}

void SettingsUI::Open() {
    if (engine::GameObject* p = _panel.get()) p->SetActive(true);
    // Settings may have changed since the last opening, for instance through another instance of
    // this screen, so the labels are read anew.
    Refresh();
}

void SettingsUI::Close() {
    if (engine::GameObject* p = _panel.get()) p->SetActive(false);
}

void SettingsUI::VolumeUp() {
    // Passes the plain sum on with no limit applied here; the other step buttons do the same. A
    // range rule therefore belongs in the GameSettings setters, where it covers every caller.
    GameSettings::SetMasterVolume(GameSettings::Current().MasterVolume + GameSettings::Step);
    Refresh();
}
void SettingsUI::VolumeDown() {
    GameSettings::SetMasterVolume(GameSettings::Current().MasterVolume - GameSettings::Step);
    Refresh();
}
void SettingsUI::SensitivityUp() {
    GameSettings::SetDragSensitivity(GameSettings::Current().DragSensitivity + GameSettings::Step);
    Refresh();
}
void SettingsUI::SensitivityDown() {
    GameSettings::SetDragSensitivity(GameSettings::Current().DragSensitivity - GameSettings::Step);
    Refresh();
}
void SettingsUI::DeadZoneUp() {
    GameSettings::SetDeadZone(GameSettings::Current().DeadZone + GameSettings::Step);
    Refresh();
}
void SettingsUI::DeadZoneDown() {
    GameSettings::SetDeadZone(GameSettings::Current().DeadZone - GameSettings::Step);
    Refresh();
}
void SettingsUI::ToggleEffects() {
    GameSettings::SetEffects(!GameSettings::Current().Effects);
    Refresh();
}
void SettingsUI::ToggleCameraShake() {
    GameSettings::SetCameraShake(!GameSettings::Current().CameraShake);
    Refresh();
}

// Must run after the setter, so that the labels show the value GameSettings holds and not the one
// requested.
void SettingsUI::Refresh() {
    const GameSettings::Values& v = GameSettings::Current();
    // The number is printed unscaled, so a value of 80 reads 80%.
    SetText(_volumeText, fmt::format("{}%", v.MasterVolume));
    SetText(_effectsText, OnOff(v.Effects));
    SetText(_sensitivityText, fmt::format("{}%", v.DragSensitivity));
    SetText(_deadZoneText, fmt::format("{}%", v.DeadZone));
    SetText(_cameraShakeText, OnOff(v.CameraShake));
}

}  // namespace game
