#pragma once
// The objects of one loaded scene, in creation order, and the per-phase walks over their
// components. Changes made during a walk are safe: new components join the next frame,
// destruction waits for the end of the frame.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/object/GameObject.h"

namespace engine {

class NavMesh;

// Per-scene state of an engine system (the physics world, for one), created on first use and
// destroyed with the scene, after its objects.
class SceneExtension {
public:
    virtual ~SceneExtension() = default;
};

class Scene {
public:
    // A template scene holds prefab templates: its objects never run lifecycle hooks.
    explicit Scene(std::string name = "Untitled", int buildIndex = -1, bool isTemplate = false);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return _name; }
    int buildIndex() const { return _buildIndex; }
    bool isTemplate() const { return _isTemplate; }
    // Whether hooks run. A scene being built from data is not live until its objects are
    // all in place, so that Awake sees every designer field set.
    bool isLive() const { return _live && _suspend == 0; }
    void SetLive();

    GameObject* CreateObject(std::string name = "GameObject", Transform* parent = nullptr);

    // Scene settings read from data (navigation agent size and the like).
    float Setting(const std::string& key, float defaultValue) const;
    void SetSetting(const std::string& key, float value) { _settings[key] = value; }
    // The colours of the scene's look ("skyColor", "fogColor" ...), none when the file
    // leaves them to the renderer's defaults.
    std::optional<Color> ColorSetting(const std::string& key) const;
    void SetColorSetting(const std::string& key, Color value) { _colorSettings[key] = value; }

    // The navigation mesh baked for this scene, if any; it goes away with the scene.
    NavMesh* navMesh() const { return _navMesh.get(); }
    void SetNavMesh(std::shared_ptr<NavMesh> mesh) { _navMesh = std::move(mesh); }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const TypedComponent& e : ComponentsOfType<T>())
            if (includeInactive || e.component->gameObject().activeInHierarchy())
                return static_cast<T*>(e.typed);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const TypedComponent& e : ComponentsOfType<T>())
            if (includeInactive || e.component->gameObject().activeInHierarchy())
                out.push_back(static_cast<T*>(e.typed));
        return out;
    }
    GameObject* FindObjectByName(std::string_view name) const;
    std::vector<GameObject*> rootObjects() const;
    // Every live object in creation order.
    std::vector<GameObject*> objects() const;
    std::size_t objectCount() const;

    // Deferred destruction, applied at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);

    // Suspends hooks while a hierarchy is assembled (instantiation); on leaving, the new
    // root is activated in one pass.
    class BuildScope {
    public:
        explicit BuildScope(Scene& s) : _s(s) { ++_s._suspend; }
        ~BuildScope() { --_s._suspend; }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene& _s;
    };
    void ActivateHierarchy(GameObject& root);

    // The scene's instance of T (constructed from the scene on first use).
    template <class T>
    T& Extension() {
        static_assert(std::is_base_of_v<SceneExtension, T>,
                      "Extensions derive from SceneExtension.");
        if (T* found = FindExtension<T>()) return *found;
        auto owned = std::make_unique<T>(*this);
        T* t = owned.get();
        _extensions.emplace_back(std::type_index(typeid(T)), std::move(owned));
        return *t;
    }
    // The scene's instance of T if one was made, else none.
    template <class T>
    T* FindExtension() const {
        for (auto& [type, e] : _extensions)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(e.get());
        return nullptr;
    }

    // Frame phases, called by the world in order.
    void RunFixedUpdate();
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void ProcessDestroyQueue();
    // Destroys every object now (scene unload), with OnDisable and OnDestroy.
    void DestroyAll();

private:
    friend class GameObject;
    friend class Component;
    void Register(Component* c) {
        _components.push_back(c);
        ++_componentsVersion;
    }

    // The scene's components that are a T, in creation order, as T* beside the component.
    // Searches by type run every frame (the event system, the UI's canvases, the bot's
    // targets) while the components change only now and then: each type's list is kept until
    // the scene's list changes.
    struct TypedComponent {
        Component* component;
        void* typed;  // the component as a T
    };
    struct TypedList {
        std::uint64_t version = 0;
        std::vector<TypedComponent> entries;
    };
    static std::size_t NextTypeSlot();
    template <class T>
    const std::vector<TypedComponent>& ComponentsOfType() const {
        static const std::size_t slot = NextTypeSlot();
        if (_typed.size() <= slot) _typed.resize(slot + 1);
        TypedList& list = _typed[slot];
        if (list.version != _componentsVersion) {
            list.version = _componentsVersion;
            list.entries.clear();
            for (Component* c : _components)
                if (c)
                    if (T* t = ComponentCast<T>(c)) list.entries.push_back({c, t});
        }
        return list.entries;
    }
    void QueueStart(Component* c) { _startQueue.push_back(c); }
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void Compact();
    bool IsGone(Object* o) const;

    std::string _name;
    int _buildIndex;
    bool _isTemplate;
    bool _live = false;
    int _suspend = 0;
    std::uint64_t _nextId = 1;
    std::map<std::string, float> _settings;
    std::map<std::string, Color> _colorSettings;
    std::shared_ptr<NavMesh> _navMesh;

    // Declared before the objects so that it outlives them.
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneExtension>>> _extensions;
    std::vector<std::unique_ptr<GameObject>> _objects;  // creation order; null when destroyed
    std::vector<Component*> _components;                // creation order; null when destroyed
    std::uint64_t _componentsVersion = 1;               // counts the changes of _components
    mutable std::vector<TypedList> _typed;              // by type slot
    std::vector<Component*> _startQueue;
    std::vector<std::unique_ptr<Component>> _componentGraveyard;
    std::vector<Object*> _destroyQueue;
    bool _needsCompact = false;
};

}  // namespace engine
