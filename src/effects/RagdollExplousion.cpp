/*
 * Gathers the rigid bodies under _parent at start, waits _applyDeley seconds, then pushes each
 * away from one point, optionally moving it to another parent first.
 */
#include "effects/RagdollExplousion.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"

namespace game {

HB_REGISTER(RagdollExplousion)

void RagdollExplousion::Reflect(engine::Reflector<RagdollExplousion>& r) {
    r.Field(HB_FIELD(_parent))
        .Field(HB_FIELD(_forcePoint))
        .Field(HB_FIELD(_forceStreangth))
        .Field(HB_FIELD(_applyDeley))
        .Field(HB_FIELD(_targetParent))
        .Field(HB_FIELD(_changeParent));
}

void RagdollExplousion::Start() {
    _rigidbodies.clear();
    if (engine::GameObject* parent = _parent.get())
        for (engine::Rigidbody* b : parent->GetComponentsInChildren<engine::Rigidbody>(true))
            _rigidbodies.emplace_back(b);
    StartCoroutine(ApplyLater());
}

engine::Routine RagdollExplousion::ApplyLater() {
    co_await engine::WaitSeconds(_applyDeley);
    // Read after the wait, and once for all bodies; without _forcePoint this object's own position
    // serves.
    engine::Vector3 from =
        _forcePoint ? _forcePoint->transform().position() : transform().position();
    for (const auto& ref : _rigidbodies) {
        engine::Rigidbody* body = ref.get();
        if (!body) continue;
        // With no _targetParent set, the body is left without a parent.
        if (_changeParent)
            body->transform().SetParent(_targetParent ? &_targetParent->transform() : nullptr,
                                        true);
        // Only the direction depends on the position: bodies 2 and 10 units away along x both get
        // (5, 0, 0) at the default strength.
        body->AddForce(
            engine::Mathf::Normalized(body->transform().position() - from) * _forceStreangth,
            engine::ForceMode::Impulse);
    }
}

}  // namespace game
