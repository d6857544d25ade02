#include "platform/object/GameObject.h"

#include "platform/debug/Assert.h"
#include "platform/object/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, std::uint64_t id)
    : _scene(&scene), _name(std::move(name)), _instanceId(id) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    HB_ASSERT(layer >= 0 && layer < 32, "Layers are numbered 0 to 31.");
    if (_layer == layer) return;
    _layer = layer;
    // By index: a hook may add components; those see the new layer already.
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->OnLayerChanged();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    HB_ASSERT(component, "AddComponent needs a component.");
    Component* c = component.get();
    c->_gameObject = this;
    _components.push_back(std::move(component));
    SubtreeChanged();
    _scene->Register(c);
    if (_activeInHierarchy && _scene->isLive()) c->Activate();
    return c;
}

void GameObject::SubtreeChanged() {
    for (Transform* t = &_transform; t; t = t->parent()) ++t->gameObject()._subtreeVersion;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() {
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* p = _transform.parent();
    bool should = _activeSelf && (!p || p->gameObject()._activeInHierarchy);
    if (should == _activeInHierarchy) return;
    _activeInHierarchy = should;
    if (_scene->isLive()) {
        // Hooks may change this object's state again; stop as soon as they do.
        for (std::size_t i = 0; i < _components.size(); ++i) {
            if (_activeInHierarchy != should) return;
            Component* c = _components[i].get();
            if (c->isDestroyRequested() && should) continue;
            if (should)
                c->Activate();
            else
                c->Deactivate();
        }
    }
    // By index, without a copy: activation must not allocate (pooled objects flip often).
    // Hooks that reparent children only shorten or reorder the walk.
    for (std::size_t i = 0; i < _transform._children.size(); ++i)
        _transform._children[i]->gameObject().RefreshActiveInHierarchy();
}

}  // namespace engine
