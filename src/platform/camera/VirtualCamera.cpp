/*
 * Keeps the enabled virtual cameras in a static list, chooses the live one, and computes a
 * camera's state in one pass. UpdateState eases the body position, copies it into a fresh state,
 * aims from there, and lets the extensions change that state after each stage. What they change
 * never flows back into _bodyPosition, so the easing is not disturbed by them.
 */
#include "platform/camera/VirtualCamera.h"

#include <algorithm>

#include "platform/camera/VirtualCameraExtension.h"
#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"

namespace engine {

HB_REGISTER(VirtualCamera)

void VirtualCamera::Reflect(Reflector<VirtualCamera>& r) {
    r.Field(HB_FIELD(priority))
        .Field(HB_FIELD(follow))
        .Field(HB_FIELD(followOffset))
        .Field(HB_FIELD(lookOffset))
        .Field(HB_FIELD(damping));
}

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* best = nullptr;
    // The list is in enabling order, so >= lets the later of two equals win: priorities 10, 20, 20
    // pick the third camera.
    for (VirtualCamera* c : _enabled)
        if (!best || c->priority >= best->priority) best = c;
    return best;
}

void VirtualCamera::OnEnable() {
    _enabled.push_back(this);
    // The body position may date from before the camera was disabled, so easing from it would
    // glide in from an old place.
    _snap = true;
}

void VirtualCamera::OnDisable() {
    _enabled.erase(std::remove(_enabled.begin(), _enabled.end(), this), _enabled.end());
}

void VirtualCamera::AddExtension(VirtualCameraExtension* extension) {
    if (!extension) return;
    // A second entry would run the extension twice after each stage.
    for (auto& e : _extensions)
        if (e.get() == extension) return;
    _extensions.emplace_back(extension);
}

void VirtualCamera::RemoveExtension(VirtualCameraExtension* extension) {
    _extensions.erase(std::remove_if(_extensions.begin(), _extensions.end(),
                                     [extension](const Ref<VirtualCameraExtension>& e) {
                                         // References whose extension is gone are swept out on the
                                         // same occasion.
                                         return !e || e.get() == extension;
                                     }),
                      _extensions.end());
}

void VirtualCamera::RunExtensions(CameraStage stage, float deltaTime) {
    // A copy: an extension may remove itself while it runs.
    std::vector<Ref<VirtualCameraExtension>> extensions = _extensions;
    for (auto& ref : extensions)
        if (VirtualCameraExtension* e = ref.get())
            e->PostPipelineStageCallback(*this, stage, _state, deltaTime);
}

void VirtualCamera::UpdateState(float deltaTime) {
    GameObject* target = follow.get();
    // Body: follow the target from the offset. Without a target the camera holds still
    // where its own object is.
    if (target) {
        const Vector3 goal = target->transform().position() + followOffset;
        if (_snap || _followed != target || damping <= 0) {
            _bodyPosition = goal;
            _velocity = Vector3(0, 0, 0);
        } else if (deltaTime > 0) {
            for (int i = 0; i < 3; ++i)
                _bodyPosition[i] =
                    Mathf::SmoothDamp(_bodyPosition[i], goal[i], _velocity[i], damping, deltaTime);
        }
        _followed = target;
    } else {
        // _followed is left alone here, so if the same target comes back, the camera eases to it
        // from its object's position instead of snapping.
        _bodyPosition = transform().position();
    }
    _snap = false;
    // Starting from an empty state keeps corrections from piling up, since extensions may add to
    // them with +=.
    _state = CameraState{};
    _state.RawPosition = _bodyPosition;
    _state.RawOrientation = transform().rotation();
    RunExtensions(CameraStage::Body, deltaTime);

    // Aim: look at the target from wherever the body (and its extensions) put the camera.
    if (target) {
        const Vector3 dir = target->transform().position() + lookOffset - _state.RawPosition;
        // Closer than about 1e-6 units there is no usable direction, and the orientation stays as
        // the Body stage left it.
        if (glm::dot(dir, dir) > 1e-12f) _state.RawOrientation = Mathf::LookRotation(dir);
    }
    RunExtensions(CameraStage::Aim, deltaTime);
    RunExtensions(CameraStage::Noise, deltaTime);
    RunExtensions(CameraStage::Finalize, deltaTime);
}

}  // namespace engine
