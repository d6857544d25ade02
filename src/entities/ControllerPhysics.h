#pragma once
// Momentum for a capsule controller, which has none of its own: a fall velocity under
// gravity, a force velocity that knock-backs add to and drag takes away, and a decaying spin.
// Off screen it updates only every 0.5 s with a correspondingly larger step.
#include "core/MyTimer.h"
#include "platform/data/Reflection.h"
#include "platform/math/Vector.h"
#include "platform/object/Component.h"

namespace engine {
class CharacterController;
class Renderer;
}  // namespace engine

namespace game {

class ControllerPhysics : public engine::Component {
    HB_REFLECT(ControllerPhysics, engine::Component)
public:
    // Adds force * 0.02 to the force velocity: the change of one 0.02 s physics step.
    void AddForce(const engine::Vector3& force);
    void AddAngularVelocity(const engine::Vector3& strength) { _angularVelocity += strength; }
    void ResetPhysics();
    void ResetAngularVelocity() { _angularVelocity = {0, 0, 0}; }

    const engine::Vector3& ForceVelocity() const { return _forceVelocity; }
    const engine::Vector3& FallVelocity() const { return _fallVelocity; }
    const engine::Vector3& AngularVelocity() const { return _angularVelocity; }
    bool OnGround() const { return _onGround; }
    engine::CharacterController* Controller() const { return _controller; }

    bool UseGravity = true;
    float GravityStrength = 1;
    bool IsKinematic = false;
    bool CanTakeForce = true;
    float GroundDrag = 1;
    float AirDrag = 0.2f;
    float AngularDragGround = 1;  // degrees per second squared
    float AngularDragAir = 0.2f;
    int GroundSurface = 0;        // layer mask
    bool CullingEnabled = false;  // the culling state of the last frame, for the debug tools

protected:
    void Awake() override;
    void Update() override;

private:
    bool IsCulled() const;
    bool GroundCheck() const;
    void Simulate(float t);

    engine::CharacterController* _controller = nullptr;
    engine::Ref<engine::Renderer> _renderer;
    engine::Vector3 _forceVelocity{0, 0, 0};
    engine::Vector3 _fallVelocity{0, 0, 0};
    engine::Vector3 _angularVelocity{0, 0, 0};
    MyTimer _cullingTimer{0.5f, 0, true};
    bool _onGround = false;
};

}  // namespace game
