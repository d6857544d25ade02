#pragma once
// Heats a weapon's glow with each shot and cools it every frame: the emission colour of its
// renderer's material blends from _minColor (cold) to _maxColor (hot).
#include "combat/WeaponObject.h"
#include "platform/data/Reflection.h"
#include "platform/graphics/Renderer.h"
#include "platform/object/Component.h"

namespace game {

class EmissionScaler : public engine::Component {
    HB_REFLECT(EmissionScaler, engine::Component)
public:
    float Progress() const { return _currentProgress; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ApplyColor();

    engine::Ref<engine::Renderer> _material;  // the renderer whose material glows
    engine::Ref<WeaponObject> _weapon;
    engine::Color _maxColor{1, 0.5f, 0.1f, 1};
    engine::Color _minColor{0, 0, 0, 1};
    float _increaseStep = 5;  // per second of shots
    float _decreaseStep = 1;  // per second
    float _currentProgress = 0;
};

}  // namespace game
