/*
 * Detaches a severed piece as it wakes and gives it one impulse; ApplyForce is also registered as
 * a method, so each further call reparents and pushes again.
 */
#include "effects/DismembermentPiecePhysics.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"

namespace game {

HB_REGISTER(DismembermentPiecePhysics)

void DismembermentPiecePhysics::Reflect(engine::Reflector<DismembermentPiecePhysics>& r) {
    r.Field(HB_FIELD(Parent))
        .Field(HB_FIELD(ForceDirectionOffset))
        .Field(HB_FIELD(ForceStrength))
        .Field(HB_FIELD(ChangeParent));
    r.Method(HB_METHOD(ApplyForce));
}

void DismembermentPiecePhysics::Awake() {
    _rigidbody = gameObject().GetComponent<engine::Rigidbody>();
    ApplyForce();
}

void DismembermentPiecePhysics::ApplyForce() {
    // With ChangeParent set and no Parent, the piece ends up without a parent.
    if (ChangeParent) transform().SetParent(Parent ? &Parent->transform() : nullptr, true);
    // With forward (0, 0, 1) and the default offset the sum (0, 0.5, 1) is normalised, so the
    // impulse is about (0, 2.2, 4.5), length 5.
    if (engine::Rigidbody* body = _rigidbody.get())
        body->AddForce(
            engine::Mathf::Normalized(transform().forward() + ForceDirectionOffset) * ForceStrength,
            engine::ForceMode::Impulse);
}

}  // namespace game
