#pragma once
// The settings screen, opened from the main menu and from the pause panel: master volume,
// effects, drag sensitivity and dead zone, camera shake. Every press applies and stores the
// change at once.
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace engine {
class Text;
}

namespace game {

class SettingsUI : public engine::Component {
    HB_REFLECT(SettingsUI, engine::Component)
public:
    void Open();
    void Close();
    void VolumeUp();
    void VolumeDown();
    void SensitivityUp();
    void SensitivityDown();
    void DeadZoneUp();
    void DeadZoneDown();
    void ToggleEffects();
    void ToggleCameraShake();

protected:
    void Start() override;

private:
    void Refresh();

    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::Text> _volumeText;
    engine::Ref<engine::Text> _effectsText;
    engine::Ref<engine::Text> _sensitivityText;
    engine::Ref<engine::Text> _deadZoneText;
    engine::Ref<engine::Text> _cameraShakeText;
};

}  // namespace game
