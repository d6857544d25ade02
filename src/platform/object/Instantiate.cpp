/*
 * Clones an object tree in two passes. CloneHierarchy builds the objects, copies their component
 * fields and records each original with its copy in the CloneMap; RemapReferences then redirects
 * the copied references that still point at an original in that map. The second pass waits for the
 * whole map because a field may name an object that is cloned later. InstantiateImpl runs both
 * passes inside a BuildScope and activates the copy once that scope has ended, so hooks meet a
 * complete, named and placed hierarchy.
 */
#include "platform/object/Instantiate.h"

#include <stdexcept>
#include <typeinfo>

#include "platform/data/Reflection.h"
#include "platform/object/Scene.h"
#include "platform/object/World.h"
#include "platform/time/SceneEvent.h"

namespace engine {

namespace {

void RemapValue(const FieldInfo& f, void* m, const CloneMap& map);

void RemapFields(const TypeInfo& t, void* instance, const CloneMap& map) {
    for (const FieldInfo& f : t.fields) RemapValue(f, f.address(instance), map);
}

// Null tells the caller to leave the reference alone: it is either empty or points outside the
// cloned hierarchy.
Object* Mapped(const CloneMap& map, const Object* o) {
    if (!o) return nullptr;
    auto it = map.find(o);
    return it == map.end() ? nullptr : it->second;
}

void RemapValue(const FieldInfo& f, void* m, const CloneMap& map) {
    switch (f.kind) {
        case FieldKind::ObjectRef: {
            auto& r = *static_cast<Ref<GameObject>*>(m);
            if (Object* o = Mapped(map, r.get())) r = static_cast<GameObject*>(o);
            break;
        }
        case FieldKind::ComponentRef:
            if (Object* o = Mapped(map, f.getComponent(m)))
                f.setComponent(m, static_cast<Component*>(o));
            break;
        case FieldKind::SceneEvent:
            for (auto& b : static_cast<SceneEvent*>(m)->bindings) {
                if (Object* o = Mapped(map, b.target.get())) b.target = static_cast<Component*>(o);
                if (auto* go = std::get_if<Ref<GameObject>>(&b.arg))
                    if (Object* o = Mapped(map, go->get())) *go = static_cast<GameObject*>(o);
            }
            break;
        case FieldKind::Struct:
            RemapFields(*f.structType(), m, map);
            break;
        case FieldKind::List:
            // Elements are remapped in place through the element's own FieldInfo, so lists of
            // structs or of lists recurse down to the references in them.
            for (std::size_t i = 0, n = f.listSize(m); i < n; ++i)
                RemapValue(*f.element, f.listAt(m, i), map);
            break;
        default:
            break;
    }
}

}  // namespace

GameObject* CloneHierarchy(const GameObject& src, Scene& into, Transform* parent, CloneMap& map) {
    GameObject* copy = into.CreateObject(src.name(), parent);
    // Layer, tag and active flag are set while the copy has neither components nor children, so
    // these calls find no hooks to run.
    copy->SetLayer(src.layer());
    copy->SetTag(src.tag());
    copy->SetActive(src.activeSelf());
    const Transform& st = src.transform();
    copy->transform().SetLocalPositionAndRotation(st.localPosition(), st.localRotation());
    copy->transform().SetLocalScale(st.localScale());
    map[&src] = copy;
    for (auto& c : src.components()) {
        const Component& component = *c;
        const TypeInfo* type = c->GetTypeInfo();
        if (!type || !type->createComponent)
            throw std::logic_error(
                std::string("cannot copy object '") + src.name() + "': its component " +
                typeid(component).name() +
                " is not registered (HB_REFLECT and HB_REGISTER) or is abstract");
        std::unique_ptr<Component> made = type->createComponent();
        void* to = type->fromComponent(made.get());
        void* from = type->fromComponent(c.get());
        // References copied here still point at the originals until RemapReferences runs.
        for (const FieldInfo& f : type->fields) f.copy(f.address(to), f.address(from));
        // Comes before AddComponent, which activates the component at once if the object is active
        // and the scene live.
        made->SetEnabled(c->enabled());
        map[c.get()] = copy->AddComponent(std::move(made));
    }
    for (Transform* child : st.children())
        CloneHierarchy(child->gameObject(), into, &copy->transform(), map);
    return copy;
}

void RemapReferences(const CloneMap& map) {
    // The map also holds game objects; the cast passes over them, as only components have
    // reflected fields to correct.
    for (auto& [from, to] : map)
        if (auto* c = dynamic_cast<Component*>(to))
            if (const TypeInfo* t = c->GetTypeInfo()) RemapFields(*t, t->fromComponent(c), map);
}

namespace {
GameObject* InstantiateImpl(const GameObject& original, const Vector3* position,
                            const Quaternion* rotation, Transform* parent) {
    // Without a parent the copy goes into the current World's scene, so a World must exist then.
    Scene& scene = parent ? parent->gameObject().scene() : World::Current()->scene();
    CloneMap map;
    GameObject* copy;
    {
        Scene::BuildScope build(scene);
        copy = CloneHierarchy(original, scene, parent, map);
        // Only the root is renamed: "Door" becomes "Door(Clone)" and its children keep their
        // names.
        copy->SetName(original.name() + "(Clone)");
        RemapReferences(map);
        if (position) copy->transform().SetPosition(*position);
        if (rotation) copy->transform().SetRotation(*rotation);
    }
    // Must follow the end of the BuildScope, since ActivateHierarchy returns at once while the
    // scene is not live.
    scene.ActivateHierarchy(*copy);
    return copy;
}
}  // namespace

GameObject* Instantiate(const GameObject& original) {
    return InstantiateImpl(original, nullptr, nullptr, nullptr);
}
GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateImpl(original, nullptr, nullptr, parent);
}
GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    return InstantiateImpl(original, &position, &rotation, parent);
}

}  // namespace engine
