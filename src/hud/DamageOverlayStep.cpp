/*
 * Fades an image's alpha towards a goal, using the animator's triggers as a mailbox. Each
 * LateUpdate consumes the pending triggers, which set the goal and the rate, then moves the alpha
 * one step. The checks run in a fixed order, so when several triggers are pending the later check
 * wins, with "Disable" last.
 */
#include "hud/DamageOverlayStep.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"

namespace game {

HB_REGISTER(DamageOverlayStep)

void DamageOverlayStep::Reflect(engine::Reflector<DamageOverlayStep>& r) {
    r.Field(HB_FIELD(_maxAlpha)).Field(HB_FIELD(_fadeTime)).Field(HB_FIELD(_smoothTime));
}

void DamageOverlayStep::Awake() {
    if (auto* image = gameObject().GetComponent<engine::Image>()) image->color.a = 0;
}

void DamageOverlayStep::LateUpdate() {
    auto* animator = gameObject().GetComponent<engine::Animator>();
    auto* image = gameObject().GetComponent<engine::Image>();
    if (!animator || !image) return;
    auto consume = [animator](std::string_view name) {
        return animator->ConsumeTrigger(engine::Animator::StringToHash(name));
    };
    if (consume("Enter")) {
        _goal = _maxAlpha;
        // A full fade takes _fadeTime: 0.45 over 0.2 seconds is 2.25 per second. The lower bound
        // keeps a zero time from dividing by zero.
        _rate = _maxAlpha / std::max(_fadeTime, 1e-3f);
    }
    if (consume("EnterSmooth")) {
        _goal = _maxAlpha;
        _rate = _maxAlpha / std::max(_smoothTime, 1e-3f);
    }
    if (consume("Exit")) {
        _goal = 0;
        _rate = _maxAlpha / std::max(_fadeTime, 1e-3f);
    }
    // Setting both values leaves nothing to fade.
    if (consume("Disable")) _goal = _alpha = 0;
    _alpha = engine::Mathf::MoveTowards(_alpha, _goal, _rate * engine::Time::deltaTime());
    image->color.a = _alpha;
}

}  // namespace game
