#pragma once
// Moves the level camera ahead of the player, in the direction the player faces, so that more
// of what lies in front is in view: while the player has a target the shift grows with the
// target's distance (half to twice the base length) and follows faster; without one it
// relaxes to the base length.
#include "platform/camera/VirtualCameraExtension.h"
#include "platform/math/Vector.h"

namespace game {

class PlayerBehaviour;

class PlayerVisionExtension : public engine::VirtualCameraExtension {
    HB_REFLECT(PlayerVisionExtension, engine::VirtualCameraExtension)
public:
    float OffsetStreangth = 2;  // world units
    float NonCombatSpeed = 1;   // per second
    float CombatSpeed = 1.5f;   // per second
    float MaxDistance = 6.5f;   // world units
    engine::CameraStage ApplyAfter = engine::CameraStage::Aim;

    void PostPipelineStageCallback(engine::VirtualCamera& camera, engine::CameraStage stage,
                                   engine::CameraState& state, float deltaTime) override;
    const engine::Vector3& LastOffset() const { return _lastOffset; }

protected:
    void Awake() override;

private:
    engine::Ref<PlayerBehaviour> _player;
    engine::Vector3 _lastOffset{0, 0, 0};
};

}  // namespace game
