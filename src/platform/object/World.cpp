/*
 * Owns the active scene and drives its frames. Step advances the shared static clock, raises
 * input, runs the fixed steps that are due, then the remaining scene phases, and finishes with
 * destruction and loads. Load requests only fill the single _pending slot; ProcessLoads later
 * builds the scene and passes it to Activate, which tears down the old scene before the new one
 * goes live. Worlds nest: a new one becomes current and remembers the one before it, and only the
 * current one may step.
 */
#include "platform/object/World.h"

#include "platform/data/SceneData.h"
#include "platform/debug/Assert.h"
#include "platform/debug/DebugViews.h"
#include "platform/navigation/SceneNavMesh.h"
#include "platform/services/Log.h"
#include "platform/time/Time.h"

namespace engine {

World::World() : _scene(std::make_unique<Scene>("Empty", -1)) {
    RegisterEngineDebugViews();
    _previous = _current;
    // Set before SetLive so that code reached from there already finds this world. The clock is
    // static, so it is reset below to drop whatever an earlier world left.
    _current = this;
    _scene->SetLive();
    Time::_deltaTime = Time::_unscaledDeltaTime = 0;
    Time::_time = Time::_unscaledTime = 0;
    Time::_frameCount = 0;
    Time::_timeScale = 1;
}

World::~World() {
    // Hooks of the dying scene may still reach for the world.
    if (_scene) _scene->DestroyAll();
    _scene.reset();
    // A world that is no longer current leaves the pointer to the newer one.
    if (_current == this) _current = _previous;
}

void World::Step(float unscaledDelta) {
    HB_ASSERT(_current == this, "Step the current world; another world was created after it.");
    Time::_unscaledDeltaTime = unscaledDelta;
    Time::_deltaTime = unscaledDelta * Time::_timeScale;
    Time::_unscaledTime += unscaledDelta;
    Time::_time += Time::_deltaTime;
    ++Time::_frameCount;

    OnInput.Raise();

    // A long hitch runs at most a third of a second of physics, as the frame cap would.
    const float frameDelta = Time::_deltaTime;
    // Unused time carries over: with a 0.02 s step, a 0.05 s frame runs two steps and keeps 0.01
    // s. The cap applies to scaled time, and what it cuts off is not made up later.
    _fixedAccumulator += std::min(frameDelta, 1.0f / 3.0f);
    const double fixed = Time::_fixedDeltaTime;
    // The small tolerance keeps rounding error from delaying a step when the sum lands just short
    // of it.
    while (_fixedAccumulator + 1e-7 >= fixed) {
        _fixedAccumulator -= fixed;
        // Fixed-step hooks see the step length as the delta time; the frame's own value is put
        // back after the loop.
        Time::_deltaTime = Time::_fixedDeltaTime;
        _scene->RunFixedUpdate();
        OnPhysicsStep.Raise(Time::_fixedDeltaTime);
    }
    Time::_deltaTime = frameDelta;

    _scene->RunStart();
    _scene->RunUpdate();
    _routines.Tick();
    _scene->RunLateUpdate();
    OnAfterLateUpdate.Raise();
    _scene->ProcessDestroyQueue();
    // Loads come last, so a requested load never replaces the scene while its phases are running.
    ProcessLoads();
}

void World::SetScene(std::unique_ptr<Scene> scene) {
    HB_ASSERT(scene, "SetScene needs a scene.");
    Activate(std::move(scene));
}

void World::Activate(std::unique_ptr<Scene> scene) {
    // The old scene is still installed here, so its destruction hooks can reach it through the
    // world.
    if (_scene) _scene->DestroyAll();
    _scene = std::move(scene);
    // Leftover time belongs to the old scene and would otherwise bring the new one's first fixed
    // step forward.
    _fixedAccumulator = 0;
    // Before the hooks run, so that Awake and Start can already ask for paths.
    BakeSceneNavMesh(*_scene);
    _scene->SetLive();
    OnSceneLoaded.Raise(*_scene);
}

std::optional<int> World::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < _buildList.size(); ++i)
        if (_buildList[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

void World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildList.size())) {
        Log::Errorf("Scene {} is not in the build list ({} scenes); the load is ignored.",
                    buildIndex, _buildList.size());
        return;
    }
    // There is one slot, so a later request replaces a pending one, even one already built and
    // waiting for activation.
    _pending = PendingLoad{buildIndex, nullptr, nullptr};
}

void World::LoadScene(std::string_view name) {
    if (auto i = BuildIndexOf(name))
        LoadScene(*i);
    else
        Log::Errorf("No scene named '{}' in the build list; the load is ignored.", name);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildList.size())) {
        Log::Errorf("Scene {} is not in the build list ({} scenes); the load is ignored.",
                    buildIndex, _buildList.size());
        // Marked done as well as failed, so a caller waiting on isDone() does not wait forever.
        op->_failed = op->_done = true;
        return op;
    }
    _pending = PendingLoad{buildIndex, op, nullptr};
    return op;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name) {
    if (auto i = BuildIndexOf(name)) return LoadSceneAsync(*i);
    Log::Errorf("No scene named '{}' in the build list; the load is ignored.", name);
    auto op = std::make_shared<AsyncOperation>();
    op->_failed = op->_done = true;
    return op;
}

std::unique_ptr<Scene> World::Build(int buildIndex) {
    if (!_builder) _builder = ContentSceneBuilder();
    return _builder(_buildList.at(buildIndex), buildIndex);
}

void World::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildList.size()))
        throw std::runtime_error("scene " + std::to_string(buildIndex) +
                                 " is not in the build list");
    Activate(Build(buildIndex));
}

// A plain load builds and activates in one call. An asynchronous one takes at least two: the first
// builds and reports 0.9, a later one activates.
void World::ProcessLoads() {
    if (!_pending) return;
    PendingLoad& p = *_pending;
    try {
        if (!p.op) {
            auto built = Build(p.buildIndex);
            // Cleared before Activate because hooks of either scene may request another load,
            // which a later reset would discard.
            _pending.reset();
            Activate(std::move(built));
            return;
        }
        if (!p.built) {
            p.built = Build(p.buildIndex);
            p.op->_progress = 0.9f;
            return;
        }
        // The built scene stays in the slot and is checked again at the end of each frame.
        if (!p.op->allowSceneActivation) return;
        // Both are taken out first, since the reset destroys the PendingLoad that p refers to.
        auto op = p.op;
        auto built = std::move(p.built);
        _pending.reset();
        Activate(std::move(built));
        op->_progress = 1;
        op->_done = true;
    } catch (const std::exception& e) {
        _lastLoadError = e.what();
        Log::Errorf("Loading scene {} failed: {}", p.buildIndex, e.what());
        if (p.op) p.op->_failed = p.op->_done = true;
        _pending.reset();
    }
}

GameObject* CreateGameObject(std::string name, Transform* parent) {
    return World::Current()->scene().CreateObject(std::move(name), parent);
}
void Destroy(GameObject* object) {
    // Goes to the object's own scene, which need not be the active one; null is ignored.
    if (object) object->scene().Destroy(object);
}
void Destroy(Component* component) {
    if (component) component->gameObject().scene().Destroy(component);
}

}  // namespace engine
