#pragma once
// For level makers, in the window mode: the file of the scene being played is watched, and
// saving it reloads the scene in place. The camera keeps its pose across the reload, so the
// view does not jump while a level is tuned. A save that does not load (a typo, a field of the
// wrong type, a half-written file) leaves the running scene as it is and puts the loader's
// message on screen until the next save loads.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/math/Vector.h"
#include "platform/object/Object.h"
#include "platform/time/Event.h"

namespace engine {
class GameObject;
class Scene;
class World;
}  // namespace engine

namespace hb {

class SceneFileWatcher {
public:
    explicit SceneFileWatcher(engine::World& world);
    ~SceneFileWatcher();
    SceneFileWatcher(const SceneFileWatcher&) = delete;
    SceneFileWatcher& operator=(const SceneFileWatcher&) = delete;

    // Looks at the watched file's modification time (one stat a call; the window calls it
    // once a frame) and reloads or reports when it changed.
    void Poll();

    // The file of the running scene, empty when the scene has none (made in code).
    const std::filesystem::path& watchedFile() const { return _file; }
    // The message on screen, empty while the last save loaded.
    const std::string& shownError() const { return _error; }

private:
    void Watch(engine::Scene& scene);
    void Reload();
    void ShowError(const std::string& message);
    void HideError();

    engine::World& _world;
    engine::Event<engine::Scene&>::Id _loadedSubscription = 0;
    std::filesystem::path _file;
    std::optional<std::filesystem::file_time_type> _seen;
    std::string _error;
    engine::Ref<engine::GameObject> _errorPanel;  // lives in the running scene
    struct CameraPose {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    std::optional<CameraPose> _keptCamera;  // restored when the reloaded scene goes live
};

}  // namespace hb
