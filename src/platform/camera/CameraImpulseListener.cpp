/*
 * Turns jolts into a shake of one virtual camera in two steps. Receive only queues a jolt when the
 * event is raised. The next Noise stage weighs it by distance and moves it to the active list,
 * then ages the active jolts and adds their summed wobble to the state's correction. Disabling the
 * component empties both lists.
 */
#include "platform/camera/CameraImpulseListener.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/VirtualCamera.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"

namespace engine {

HB_REGISTER(CameraImpulseListener)

namespace {
// 1 / sqrt(3): three sines of at most 1 make a vector no longer than sqrt(3), which this brings
// back to 1.
constexpr float InverseSqrt3 = 0.57735027f;
}

void CameraImpulseListener::Reflect(Reflector<CameraImpulseListener>& r) {
    r.Field(HB_FIELD(gain))
        .Field(HB_FIELD(decayTime))
        .Field(HB_FIELD(frequency))
        .Field(HB_FIELD(maxOffset));
}

void CameraImpulseListener::OnEnable() {
    CameraImpulse::OnJolt.Subscribe([this](const CameraJolt& j) { Receive(j); }, this);
}

void CameraImpulseListener::OnDisable() {
    CameraImpulse::OnJolt.UnsubscribeOwner(this);
    _jolts.clear();
    _arrived.clear();
    _offset = Vector3(0, 0, 0);
}

void CameraImpulseListener::Receive(const CameraJolt& jolt) {
    // A camera that is not live runs no pipeline and would only pile jolts up.
    if (_arrived.size() < MaxPending) _arrived.push_back(jolt);
}

void CameraImpulseListener::PostPipelineStageCallback(VirtualCamera& camera, CameraStage stage,
                                                      CameraState& state, float deltaTime) {
    // The callback runs after every stage, so without this test a jolt would age several times in
    // one pass.
    if (stage != CameraStage::Noise) return;
    if (!CameraImpulse::Enabled() || !enabled() || decayTime <= 0) {
        _jolts.clear();
        _arrived.clear();
        _offset = Vector3(0, 0, 0);
        return;
    }
    const GameObject* followed = camera.follow.get();
    const Vector3 listener = followed ? followed->transform().position() : state.RawPosition;
    for (const CameraJolt& j : _arrived) {
        // Closeness is squared and fixed on arrival: strength 2 and radius 10 at distance 5 give
        // near 0.5 and amplitude 0.5, whatever moves afterwards.
        const float near = Mathf::Clamp01(1 - glm::length(j.position - listener) / j.radius);
        if (near > 0) _jolts.push_back({j.strength * near * near, 0, _serial});
        ++_serial;
    }
    _arrived.clear();

    Vector3 sum(0, 0, 0);
    for (Active& a : _jolts) {
        a.age += std::max(0.0f, deltaTime);
        const float left = Mathf::Clamp01(1 - a.age / decayTime);
        const float fade = left * left;
        // Three unrelated phases per jolt, so the camera wanders instead of sliding on a line.
        const float phase = static_cast<float>(a.serial % 16u) * 0.7f;
        const float w = 2 * Mathf::PI * frequency * a.age;
        // Scaled so that one jolt never moves the picture farther than its amplitude.
        sum += Vector3(std::sin(w + phase), std::sin(1.31f * w + 2.1f + phase),
                       std::sin(0.87f * w + 4.2f + phase)) *
               (a.amplitude * fade * InverseSqrt3);
    }
    std::erase_if(_jolts, [this](const Active& a) { return a.age >= decayTime; });
    sum *= gain;
    // Shortens the sum but keeps its direction: length 1.2 with maxOffset 0.6 is halved.
    const float length = glm::length(sum);
    if (length > maxOffset && length > 0) sum *= maxOffset / length;
    _offset = _jolts.empty() ? Vector3(0, 0, 0) : sum;
    state.PositionCorrection += _offset;
}

}  // namespace engine
