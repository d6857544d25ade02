/*
 * Compares the modification time of the running scene's data file with the one last seen and, when
 * they differ, loads the file once as a trial before the world is asked to load the scene again by
 * its build index. A failed trial ends in a message panel. A good one stores the camera pose, and
 * the scene-loaded handler puts it back and starts watching afresh. An empty file path means there
 * is nothing to watch.
 */
#include "app/SceneFileWatcher.h"

#include <system_error>

#include "platform/camera/Camera.h"
#include "platform/data/Content.h"
#include "platform/data/DataError.h"
#include "platform/data/SceneData.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace hb {

namespace {

// The error_code overload keeps a file that is missing for a moment, as when an editor replaces
// it, from throwing; Poll takes the empty result as no change.
std::optional<std::filesystem::file_time_type> ModificationTime(const std::filesystem::path& f) {
    std::error_code error;
    auto time = std::filesystem::last_write_time(f, error);
    if (error) return std::nullopt;
    return time;
}

// The loader's message, every problem on its own line, kept to what fits on screen.
std::string Describe(const engine::DataLoadError& e) {
    // With 11 problems the text lists 8 and ends in "... and 3 more"; with exactly 8 there is no
    // closing line.
    constexpr std::size_t ShownProblems = 8;
    std::string text = "The saved scene does not load; still playing the last good one.";
    for (std::size_t i = 0; i < e.errors.size() && i < ShownProblems; ++i)
        text += "\n" + e.errors[i].ToString();
    if (e.errors.size() > ShownProblems)
        text += "\n... and " + std::to_string(e.errors.size() - ShownProblems) + " more";
    return text;
}

}  // namespace

SceneFileWatcher::SceneFileWatcher(engine::World& world) : _world(world) {
    // Runs for every scene load, not just a reload. Only Reload fills the kept pose, so an
    // ordinary change of scene leaves the new camera where its own data puts it.
    _loadedSubscription = _world.OnSceneLoaded.Subscribe([this](engine::Scene& scene) {
        if (_keptCamera)
            if (engine::Camera* camera = engine::Camera::main())
                camera->transform().SetPositionAndRotation(_keptCamera->position,
                                                           _keptCamera->rotation);
        // Cleared even when the scene has no main camera, or the pose would be applied to some
        // later, unrelated scene.
        _keptCamera.reset();
        Watch(scene);
    });
    // The current scene was loaded before the subscription existed, so its file has to be taken up
    // by hand.
    Watch(_world.scene());
}

SceneFileWatcher::~SceneFileWatcher() {
    // The handler captures this, so it must not outlive the watcher; the world in turn must still
    // exist here.
    _world.OnSceneLoaded.Unsubscribe(_loadedSubscription);
}

void SceneFileWatcher::Watch(engine::Scene& scene) {
    // Everything is cleared before the index check, so a scene outside the build list leaves the
    // path empty and Poll idle.
    _file.clear();
    _seen.reset();
    _error.clear();
    const auto& list = _world.buildList();
    int index = scene.buildIndex();
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    _file = engine::ContentRoot() / list[index].file;
    // The time found now is the baseline: only a later change of the file counts as a save.
    _seen = ModificationTime(_file);
}

void SceneFileWatcher::Poll() {
    if (_file.empty()) return;
    auto now = ModificationTime(_file);
    // Tests for a different time, not a newer one, so putting back an older copy of the file
    // reloads too.
    if (!now || now == _seen) return;
    // Noted before the reload, so a broken save is tried and reported once instead of on every
    // frame until it is mended.
    _seen = now;
    Reload();
}

void SceneFileWatcher::Reload() {
    engine::Scene& running = _world.scene();
    // Loaded once here to learn whether it loads at all; the world then builds it as it
    // builds every scene, so a reloaded level is exactly a freshly loaded one.
    try {
        (void)engine::LoadSceneFile(_file, running.name(), running.buildIndex());
    } catch (const engine::DataLoadError& e) {
        engine::Log::Warningf("{}", Describe(e));
        ShowError(Describe(e));
        return;
    } catch (const std::exception& e) {
        ShowError(std::string("The saved scene does not load: ") + e.what());
        return;
    }
    HideError();
    // The pose must be stored before LoadScene, since the scene-loaded handler is what reads it.
    if (engine::Camera* camera = engine::Camera::main())
        _keptCamera = CameraPose{camera->transform().position(), camera->transform().rotation()};
    engine::Log::Infof("Reloading {} after a save.", _file.string());
    _world.LoadScene(running.buildIndex());
}

void SceneFileWatcher::ShowError(const std::string& message) {
    _error = message;
    // Successive errors share one panel; it is built again only when the reference no longer
    // yields one.
    engine::GameObject* panel = _errorPanel.get();
    if (!panel) {
        panel = engine::CreateGameObject("SceneFileError");
        auto* canvas = panel->AddComponent<engine::Canvas>();
        canvas->sortingOrder = 1000;  // over the level's own screens
        engine::GameObject* box = engine::CreateGameObject("Box", &panel->transform());
        auto* rect = box->AddComponent<engine::UiRect>();
        rect->anchorMin = {0, 1};
        rect->anchorMax = {1, 1};
        rect->pivot = {0.5f, 1};
        rect->sizeDelta = {-40, 360};
        rect->anchoredPosition = {0, -20};
        auto* back = box->AddComponent<engine::Image>();
        back->color = engine::Color(0.35f, 0.02f, 0.02f, 0.85f);
        back->raycastTarget = false;
        engine::GameObject* label = engine::CreateGameObject("Message", &box->transform());
        auto* labelRect = label->AddComponent<engine::UiRect>();
        labelRect->anchorMin = {0, 0};
        labelRect->anchorMax = {1, 1};
        labelRect->sizeDelta = {-32, -24};
        auto* text = label->AddComponent<engine::Text>();
        text->color = engine::Color(1, 1, 1, 1);
        text->fontSize = 28;
        text->raycastTarget = false;
        _errorPanel = panel;
    }
    if (auto* text = panel->GetComponentInChildren<engine::Text>(true)) text->SetText(message);
}

void SceneFileWatcher::HideError() {
    _error.clear();
    if (engine::GameObject* panel = _errorPanel.get()) engine::Destroy(panel);
    // Reset at once, so the next error builds a new panel instead of writing into the one handed
    // to Destroy.
    _errorPanel.reset();
}

}  // namespace hb
