/*
 * Creates and owns a scene's objects, steps their components and removes them in stages. Destroy
 * only marks and queues; ProcessDestroyQueue later runs the closing hooks and flags the victims as
 * dead or dying, and Compact finally frees them. Until Compact runs, raw pointers in the lists and
 * queues stay valid, which is why the loops test flags instead of erasing entries. Loops that call
 * hooks go by index, because a hook may add to the list being walked.
 */
#include "platform/object/Scene.h"

#include <algorithm>
#include <atomic>

#include "platform/debug/Assert.h"
#include "platform/object/World.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex, bool isTemplate)
    : _name(std::move(name)), _buildIndex(buildIndex), _isTemplate(isTemplate) {}

Scene::~Scene() {
    DestroyAll();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name), _nextId++);
    GameObject* go = owned.get();
    _objects.push_back(std::move(owned));
    if (parent) {
        HB_ASSERT(&parent->gameObject().scene() == this, "A parent must live in the same scene.");
        // Attach without running hooks: the new object has no components yet.
        go->_transform._parent = parent;
        parent->_children.push_back(&go->_transform);
        parent->gameObject().SubtreeChanged();
        // Taken straight from the parent, since a new object starts out active and would otherwise
        // count as active beneath an inactive parent.
        go->_activeInHierarchy = parent->gameObject().activeInHierarchy();
    }
    return go;
}

void Scene::SetLive() {
    if (_isTemplate || _live) return;
    // Set before the walk, because ActivateHierarchy does nothing in a scene that is not live.
    _live = true;
    for (GameObject* root : rootObjects()) ActivateHierarchy(*root);
}

// Parents activate before their children.
void Scene::ActivateHierarchy(GameObject& root) {
    if (!isLive() || !root.activeInHierarchy()) return;
    for (std::size_t i = 0; i < root._components.size(); ++i) {
        // A hook may have switched the object off; the rest of its components must then stay
        // inactive.
        if (!root.activeInHierarchy()) return;
        root._components[i]->Activate();
    }
    auto& children = root.transform()._children;
    for (std::size_t i = 0; i < children.size(); ++i) ActivateHierarchy(children[i]->gameObject());
}

float Scene::Setting(const std::string& key, float defaultValue) const {
    auto it = _settings.find(key);
    return it == _settings.end() ? defaultValue : it->second;
}

std::optional<Color> Scene::ColorSetting(const std::string& key) const {
    auto it = _colorSettings.find(key);
    if (it == _colorSettings.end()) return std::nullopt;
    return it->second;
}

// Searches in creation order, so the oldest of several namesakes is returned. Inactive objects
// count, as do those whose destruction is pending.
GameObject* Scene::FindObjectByName(std::string_view name) const {
    for (auto& o : _objects)
        if (o && o->name() == name) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : _objects)
        if (o && !o->transform().parent()) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::objects() const {
    std::vector<GameObject*> out;
    out.reserve(_objects.size());
    for (auto& o : _objects)
        if (o) out.push_back(o.get());
    return out;
}

std::size_t Scene::objectCount() const {
    return static_cast<std::size_t>(
        std::count_if(_objects.begin(), _objects.end(), [](auto& o) { return o != nullptr; }));
}

// The flag keeps an object from being queued twice.
void Scene::Destroy(GameObject* object) {
    if (!object || object->_destroyRequested) return;
    object->_destroyRequested = true;
    _destroyQueue.push_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->_destroyRequested) return;
    component->_destroyRequested = true;
    _destroyQueue.push_back(component);
}

void Scene::RunFixedUpdate() {
    // The count is fixed beforehand, so components appended by a hook wait for the next pass.
    // Those whose Start has not run yet are skipped.
    for (std::size_t i = 0, n = _components.size(); i < n; ++i) {
        Component* c = _components[i];
        if (c && c->_enabledCalled && c->_started) c->FixedUpdate();
    }
}

void Scene::RunStart() {
    // Start may enable further components; they join this pass.
    for (std::size_t i = 0; i < _startQueue.size(); ++i) {
        Component* c = _startQueue[i];
        if (c) c->RunStart();
    }
    _startQueue.clear();
}

void Scene::RunUpdate() {
    for (std::size_t i = 0, n = _components.size(); i < n; ++i) {
        Component* c = _components[i];
        if (c && c->_enabledCalled && c->_started) c->Update();
    }
}

void Scene::RunLateUpdate() {
    for (std::size_t i = 0, n = _components.size(); i < n; ++i) {
        Component* c = _components[i];
        if (c && c->_enabledCalled && c->_started) c->LateUpdate();
    }
}

void Scene::ProcessDestroyQueue() {
    // OnDestroy may destroy more; keep going until the queue is empty.
    while (!_destroyQueue.empty()) {
        std::vector<Object*> batch;
        // The swap leaves the member queue empty for requests made by hooks, so the batch being
        // walked never changes.
        batch.swap(_destroyQueue);
        for (Object* o : batch) {
            // An earlier entry may have taken this one along: with a parent and then its child
            // queued, destroying the parent already marks the child.
            if (IsGone(o)) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
    Compact();
}

void Scene::DestroyComponentNow(Component* c) {
    if (c->_dead) return;
    GameObject& owner = *c->_gameObject;
    if (isLive()) {
        if (c->_enabledCalled) {
            // Cleared before the hook, so a nested destruction cannot call OnDisable a second
            // time.
            c->_enabledCalled = false;
            c->OnDisable();
        }
        if (c->_awoken) c->OnDestroy();
    }
    // Comes after the hooks, so routines they started are stopped too.
    if (World* w = World::Current()) w->routines().StopAll(c);
    c->_dead = true;
    auto& list = owner._components;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) {
        // The graveyard takes over ownership, which keeps the component's memory alive for the
        // lists that still point at it until Compact.
        _componentGraveyard.push_back(std::move(*it));
        list.erase(it);
        owner.SubtreeChanged();
    }
    _needsCompact = true;
}

void Scene::DestroyNow(GameObject* object) {
    if (object->_dying) return;
    // The whole subtree goes: first every OnDisable (as a deactivation would), then OnDestroy.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        subtree.push_back(g);
        // Every object of the subtree is marked before the first hook runs, so a hook that
        // destroys one of them starts no second teardown.
        g->_dying = true;
        auto& ch = g->transform().children();
        // Pushed in reverse to be popped in sibling order: A with children B and C is visited as
        // A, B, C.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    if (isLive()) {
        for (GameObject* g : subtree)
            for (std::size_t i = 0; i < g->_components.size(); ++i) {
                Component* c = g->_components[i].get();
                if (c->_enabledCalled) {
                    c->_enabledCalled = false;
                    c->OnDisable();
                }
            }
        for (GameObject* g : subtree)
            for (std::size_t i = 0; i < g->_components.size(); ++i) {
                Component* c = g->_components[i].get();
                // A component that was never awoken gets no OnDestroy, and one destroyed singly
                // has had its call already.
                if (c->_awoken && !c->_dead) c->OnDestroy();
            }
    }
    World* world = World::Current();
    for (GameObject* g : subtree)
        for (auto& c : g->_components) {
            if (world) world->routines().StopAll(c.get());
            c->_dead = true;
        }
    // Only the top object has a surviving parent to be removed from; links inside the subtree are
    // cut in Compact.
    object->transform().DetachFromParent();
    _needsCompact = true;
}

bool Scene::IsGone(Object* o) const {
    if (auto* go = dynamic_cast<GameObject*>(o)) return go->_dying;
    if (auto* c = dynamic_cast<Component*>(o)) return c->_dead || c->_gameObject->_dying;
    return true;
}

void Scene::DestroyAll() {
    // Pending requests are dropped, as everything goes now and their pointers would not outlive
    // Compact.
    _destroyQueue.clear();
    for (GameObject* root : rootObjects()) DestroyNow(root);
    Compact();
}

std::size_t Scene::NextTypeSlot() {
    // One counter serves all scenes, so a slot number is never handed out twice; being atomic, it
    // holds across threads as well.
    static std::atomic<std::size_t> next{0};
    return next++;
}

void Scene::Compact() {
    if (!_needsCompact) return;
    _needsCompact = false;
    auto dead = [](Component* c) { return c == nullptr || c->_dead; };
    // The pointer lists are cleaned before anything is freed, because the test reads the _dead
    // flag of the component itself.
    std::erase_if(_components, dead);
    ++_componentsVersion;
    std::erase_if(_startQueue, dead);
    // Objects go last: their components (and the graveyard's) are deleted with them.
    for (auto& o : _objects)
        if (o && o->_dying) {
            // Links between dying objects are cut first, so none refers to another while they are
            // deleted one by one.
            o->transform()._children.clear();
            o->transform()._parent = nullptr;
        }
    std::erase_if(_objects, [](auto& o) { return o == nullptr || o->_dying; });
    _componentGraveyard.clear();
}

}  // namespace engine
