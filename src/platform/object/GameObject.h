#pragma once
// A scene object: a name, a layer, an active flag, a transform and its components. The scene
// owns its objects; an object owns its components.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/ComponentCast.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int layer() const { return _layer; }
    void SetLayer(int layer);
    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Scene& scene() const { return *_scene; }
    // Creation serial; stable, used for deterministic ordering.
    std::uint64_t instanceId() const { return _instanceId; }
    // The id of the entry this object was built from in its scene or prefab file; empty for
    // objects made by code, for copies and for entries without an id. Tools that write back
    // to the file find the entry by it.
    const std::string& dataId() const { return _dataId; }
    void SetDataId(std::string id) { _dataId = std::move(id); }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object included. Inactive objects count only when asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* c : _transform.children())
            if (auto* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &_transform; t; t = t->parent()) {
            const GameObject& o = t->gameObject();
            if (!includeInactive && !o._activeInHierarchy) continue;
            if (auto* found = o.GetComponent<T>()) return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    // Counts the changes below this object: a component or a child added or taken away here
    // or anywhere in the subtree. What a search of the subtree found holds while it stands.
    std::uint64_t subtreeVersion() const { return _subtreeVersion; }

    // Use Scene::CreateObject; public only for the scene's container.
    GameObject(Scene& scene, std::string name, std::uint64_t id);
    ~GameObject() override;

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (Transform* c : _transform.children())
            c->gameObject().CollectInChildren(out, includeInactive);
    }
    void OnParentChanged();
    // Something came or went here: this subtree and every one holding it changed.
    void SubtreeChanged();
    // Brings activeInHierarchy in line with the flags and runs the hooks of every change.
    void RefreshActiveInHierarchy();

    Scene* _scene;
    std::string _name;
    std::string _tag;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _dying = false;  // destroyed this frame; deleted when the scene compacts
    std::uint64_t _instanceId;
    std::uint64_t _subtreeVersion = 0;
    std::string _dataId;
    Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace engine
