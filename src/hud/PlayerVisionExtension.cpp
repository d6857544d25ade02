/*
 * Adds a smoothed look-ahead offset to the camera state at one chosen pipeline stage. Each call
 * works out a desired offset along the player's facing and moves _lastOffset part of the way
 * towards it. That offset carries over between calls and starts at zero, so the shift builds up
 * gradually.
 */
#include "hud/PlayerVisionExtension.h"

#include "entities/PlayerBehaviour.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/object/World.h"
#include "platform/time/Time.h"

namespace game {

HB_REGISTER(PlayerVisionExtension)

void PlayerVisionExtension::Reflect(engine::Reflector<PlayerVisionExtension>& r) {
    r.Field(HB_FIELD(OffsetStreangth))
        .Field(HB_FIELD(NonCombatSpeed))
        .Field(HB_FIELD(CombatSpeed))
        .Field(HB_FIELD(MaxDistance))
        .Field(HB_FIELD(ApplyAfter));
}

void PlayerVisionExtension::Awake() {
    VirtualCameraExtension::Awake();
    _player = engine::FindObjectOfType<PlayerBehaviour>();
}

void PlayerVisionExtension::PostPipelineStageCallback(engine::VirtualCamera&,
                                                      engine::CameraStage stage,
                                                      engine::CameraState& state, float) {
    if (!enabled() || stage != ApplyAfter) return;
    PlayerBehaviour* player = _player.get();
    if (!player) return;
    // The frame's own delta, whatever step the camera system was given.
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 forward = player->transform().forward();
    engine::Vector3 desired;
    float rate = 0;
    if (player->TargetExist()) {
        const float distance =
            glm::length(player->Target()->transform().position() - player->transform().position());
        const float t = engine::Mathf::InverseLerp(0.0f, MaxDistance, distance);
        // With the default values, a target 3.25 units away gives t = 0.5 and k = 1.25, so the
        // desired offset is 2.5 units long. The follow rate is then 0.575 * 1.5, about 0.86 per
        // second.
        const float k = engine::Mathf::Lerp(0.5f, 2.0f, t);
        desired = forward * OffsetStreangth * k;
        rate = engine::Mathf::Clamp01(engine::Mathf::Lerp(0.15f, 1.0f, t) * CombatSpeed * dt);
    } else {
        desired = forward * OffsetStreangth;
        rate = engine::Mathf::Clamp01(NonCombatSpeed * dt);
    }
    // The rate is clamped to 1, so a long frame lands on the desired offset instead of
    // overshooting it.
    _lastOffset += (desired - _lastOffset) * rate;
    state.RawPosition += _lastOffset;
}

}  // namespace game
