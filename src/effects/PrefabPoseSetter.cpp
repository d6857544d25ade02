/*
 * Saves the world position and rotation of ParentTransform and the active objects under it, and
 * writes them back on request. SavePose replaces the previous record; SetPose can be repeated and
 * does nothing before the first save.
 */
#include "effects/PrefabPoseSetter.h"

#include "platform/data/ReflectionBuilder.h"

namespace game {

HB_REGISTER(PrefabPoseSetter)

void PrefabPoseSetter::Reflect(engine::Reflector<PrefabPoseSetter>& r) {
    r.Field(HB_FIELD(ParentTransform));
    r.Method(HB_METHOD(SavePose)).Method(HB_METHOD(SetPose));
}

namespace {
void CollectActive(engine::GameObject& o, std::vector<engine::Ref<engine::GameObject>>& out) {
    // A parent goes in before its children and SetPose keeps that order: moving a parent later
    // would drag along children already placed.
    out.emplace_back(&o);
    // An inactive child is skipped with its whole subtree; the root is taken whatever its state.
    for (engine::Transform* c : o.transform().children())
        if (c->gameObject().activeSelf()) CollectActive(c->gameObject(), out);
}
}  // namespace

void PrefabPoseSetter::SavePose() {
    engine::GameObject* root = ParentTransform.get();
    // Without a root the earlier record stays.
    if (!root) return;
    _targetBones.clear();
    _savedBones.clear();
    CollectActive(*root, _targetBones);
    for (const auto& b : _targetBones)
        _savedBones.push_back({b, b->transform().position(), b->transform().rotation()});
}

void PrefabPoseSetter::SetPose() {
    for (const CustomBones& b : _savedBones)
        if (engine::GameObject* t = b.Target.get())
            t->transform().SetPositionAndRotation(b.Position, b.Rotation);
}

}  // namespace game
