/*
 * Holds an object that sits two levels below a moving body at a fixed world-space offset from it,
 * without taking on the body's rotation. SaveOffset has to run while the object is where it should
 * stay; until then the reflected offset, zero by default, applies.
 */
#include "effects/RotationBoltExplousion.h"

#include "platform/data/ReflectionBuilder.h"
#include "platform/object/GameObject.h"

namespace game {

HB_REGISTER(RotationBoltExplousion)

void RotationBoltExplousion::Reflect(engine::Reflector<RotationBoltExplousion>& r) {
    r.Field(HB_FIELD(_offset));
    r.Method(HB_METHOD(SaveOffset));
}

// Null when there is no parent or nothing above the parent; both callers then leave position and
// offset as they were.
engine::Transform* RotationBoltExplousion::Grandparent() const {
    engine::Transform* p = transform().parent();
    return p ? p->parent() : nullptr;
}

void RotationBoltExplousion::LateUpdate() {
    transform().SetRotation(engine::IdentityRotation());
    if (engine::Transform* g = Grandparent()) transform().SetPosition(g->position() + _offset);
}

void RotationBoltExplousion::SaveOffset() {
    // Where this object sits from the body, so LateUpdate keeps it there.
    if (engine::Transform* g = Grandparent()) _offset = transform().position() - g->position();
}

}  // namespace game
