#pragma once
// The running game: the active scene, the routine scheduler, the build list and the frame
// loop. One world is current at a time (the program makes one; each test makes its own).
//
// Frame order: input; fixed steps of 0.02 s (FixedUpdate, physics); Start; Update;
// routines; LateUpdate; deferred destruction and requested scene loads.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/debug/Assert.h"
#include "platform/object/Scene.h"
#include "platform/time/Event.h"
#include "platform/time/Routine.h"

namespace engine {

struct SceneEntry {
    std::string name;
    std::filesystem::path file;  // relative to the content folder
};

// Progress of an asynchronous scene load: built on the frame end after the request,
// switched to on the next one (unless activation is held back).
class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    bool failed() const { return _failed; }
    bool allowSceneActivation = true;

private:
    friend class World;
    float _progress = 0;
    bool _done = false;
    bool _failed = false;
};

class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    static World* Current() { return _current; }
    // The current world, for the calls that cannot do without one.
    static World& Require() {
        HB_ASSERT(_current,
                  "No world is running: create an engine::World before loading or searching "
                  "scenes.");
        return *_current;
    }

    Scene& scene() { return *_scene; }
    RoutineScheduler& routines() { return _routines; }

    // One frame of the given real duration (scaled by Time's time scale).
    void Step(float unscaledDelta);
    // Replaces the active scene now (tests, and the loader's last step).
    void SetScene(std::unique_ptr<Scene> scene);

    // Build list. Scenes are built by the builder (by default from the content folder).
    using SceneBuilder = std::function<std::unique_ptr<Scene>(const SceneEntry&, int buildIndex)>;
    void SetBuildList(std::vector<SceneEntry> scenes) { _buildList = std::move(scenes); }
    const std::vector<SceneEntry>& buildList() const { return _buildList; }
    void SetSceneBuilder(SceneBuilder builder) { _builder = std::move(builder); }
    std::optional<int> BuildIndexOf(std::string_view name) const;

    // Requests, carried out at the end of the frame. Unknown scenes are logged and ignored.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Builds and switches to a scene immediately (program start). Throws on a bad scene.
    void LoadSceneNow(int buildIndex);
    const std::string& lastLoadError() const { return _lastLoadError; }

    // Hooks for the engine's own systems.
    Event<> OnInput;              // start of frame
    Event<float> OnPhysicsStep;   // after each fixed step's FixedUpdate
    Event<> OnAfterLateUpdate;    // camera system and other late work
    Event<Scene&> OnSceneLoaded;  // after a new scene went live

private:
    struct PendingLoad {
        int buildIndex;
        std::shared_ptr<AsyncOperation> op;  // none for a plain load
        std::unique_ptr<Scene> built;
    };
    void ProcessLoads();
    std::unique_ptr<Scene> Build(int buildIndex);
    void Activate(std::unique_ptr<Scene> scene);

    static inline World* _current = nullptr;
    World* _previous = nullptr;
    RoutineScheduler _routines;
    std::unique_ptr<Scene> _scene;
    std::vector<SceneEntry> _buildList;
    SceneBuilder _builder;
    std::optional<PendingLoad> _pending;
    std::string _lastLoadError;
    double _fixedAccumulator = 0;
};

// Static access in the gameplay's terms.
class SceneManager {
public:
    static Scene& GetActiveScene() { return World::Require().scene(); }
    static void LoadScene(int buildIndex) { World::Require().LoadScene(buildIndex); }
    static void LoadScene(std::string_view name) { World::Require().LoadScene(name); }
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) {
        return World::Require().LoadSceneAsync(buildIndex);
    }
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name) {
        return World::Require().LoadSceneAsync(name);
    }
    static int sceneCountInBuildSettings() {
        return static_cast<int>(World::Require().buildList().size());
    }
};

// Creation and destruction in the active scene.
GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
void Destroy(GameObject* object);
void Destroy(Component* component);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Require().scene().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Require().scene().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
