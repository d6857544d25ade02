#pragma once
#include "platform/data/Reflection.h"
#include "platform/object/Component.h"

namespace game {

// Shows one overlay step as its animator asks: "Enter" fades it in, "EnterSmooth" fades it in
// slowly, "Exit" fades it out, "Disable" hides it at once.
class DamageOverlayStep : public engine::Component {
    HB_REFLECT(DamageOverlayStep, engine::Component)

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    float _maxAlpha = 0.45f;   // 0..1
    float _fadeTime = 0.2f;    // seconds
    float _smoothTime = 0.8f;  // seconds, for "EnterSmooth"
    float _alpha = 0;
    float _goal = 0;
    float _rate = 0;  // alpha per second
};

}  // namespace game
