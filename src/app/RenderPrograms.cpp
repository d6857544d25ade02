// The two modes that draw: a window on the running scene, and a single off-screen frame
// written as a PNG.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>

#include "app/AutoplayBot.h"
#include "app/Programs.h"
#include "app/SceneFileWatcher.h"
#include "core/GameSettings.h"
#include "enemies/states/IStateMachineOwner.h"
#include "enemies/states/State.h"
#include "enemies/states/StateMachine.h"
#include "platform/audio/Audio.h"
#include "platform/audio/MixerBackend.h"
#include "platform/camera/Camera.h"
#include "platform/camera/FollowCamera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/debug/DebugDraw.h"
#include "platform/input/EventInputSource.h"
#include "platform/input/Input.h"
#include "platform/input/TextInput.h"
#include "platform/object/Application.h"
#include "platform/object/Screen.h"
#include "platform/object/World.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/PointerEvents.h"
#if HB_HAS_EDITOR_PANEL
#include "platform/render/EditorPanel.h"
#endif
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/UiRenderer.h"
#include "platform/render/Window.h"
#include "platform/services/Log.h"
#include "platform/services/SocialSdk.h"

namespace hb {

namespace {

constexpr int WindowWidth = 1280;
constexpr int WindowHeight = 720;

// Points the main camera (made if the scene has none) at the named object. False when the
// scene has no such object.
bool AttachFollowCamera(engine::World& world, const std::string& name) {
    engine::GameObject* target = world.scene().FindObjectByName(name);
    if (!target) return false;
    // A scene whose camera is run by virtual cameras follows through the live one.
    if (engine::VirtualCamera* live = engine::VirtualCamera::Live()) {
        live->follow = target;
        live->Snap();
        return true;
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::GameObject* holder = world.scene().CreateObject("Main Camera");
        holder->SetTag("MainCamera");
        camera = holder->AddComponent<engine::Camera>();
    }
    auto* follow = camera->gameObject().GetComponent<engine::FollowCamera>();
    if (!follow) follow = camera->gameObject().AddComponent<engine::FollowCamera>();
    follow->target = target;
    follow->Snap();
    return true;
}

// The follow request holds for every scene the world goes on to load.
class FollowRequest {
public:
    FollowRequest(engine::World& world, std::string name) : _world(world), _name(std::move(name)) {
        if (_name.empty()) return;
        _subscription = _world.OnSceneLoaded.Subscribe([this](engine::Scene&) {
            if (!AttachFollowCamera(_world, _name))
                engine::Log::Warningf("The new scene has no object named \"{}\" to follow.", _name);
        });
    }
    ~FollowRequest() {
        if (_subscription) _world.OnSceneLoaded.Unsubscribe(_subscription);
    }
    FollowRequest(const FollowRequest&) = delete;
    FollowRequest& operator=(const FollowRequest&) = delete;

    // False (with a message) when the current scene has nothing of that name.
    bool AttachNow() {
        if (_name.empty() || AttachFollowCamera(_world, _name)) return true;
        std::fprintf(stderr, "--follow: the scene \"%s\" has no object named \"%s\".\n",
                     _world.scene().name().c_str(), _name.c_str());
        return false;
    }

private:
    engine::World& _world;
    std::string _name;
    engine::Event<engine::Scene&>::Id _subscription = 0;
};

#if HB_HAS_EDITOR_PANEL
// The editor panel's line under a thinking entity: its machine's current state.
std::string StateLabel(const engine::Component& component) {
    auto* owner = dynamic_cast<const game::AI::IStateMachineOwner*>(&component);
    if (!owner) return {};
    const game::AI::StateMachine& machine = owner->Machine();
    if (!machine.CurrentStateName.empty()) return "state: " + machine.CurrentStateName;
    if (const game::AI::State* state = machine.CurrentState())
        return "state: " + std::string(state->Name());
    return "state: (not started)";
}
#endif

// The window's mouse and finger events drive the pointer, so a mouse drag steers as a finger
// would. Events a tool over the game takes (the editor panel) never reach it.
std::shared_ptr<engine::EventInputSource> ConnectPointer(
    engine::Window& window, std::function<bool(const SDL_Event&)> takenByTool = {}) {
    auto source = std::make_shared<engine::EventInputSource>();
    window.SetEventHook([source, takenByTool](const SDL_Event& e) {
        if (takenByTool && takenByTool(e)) return;
        engine::FeedPointerEvent(*source, e);
    });
    engine::Input::SetSource(source);
    return source;
}

// Only the window plays sound; with no device it stays silent. The volume follows the
// settings while it plays.
class SoundScope {
public:
    SoundScope() {
        engine::Audio::SetBackend(engine::OpenMixerBackend());
        engine::Audio::SetMasterVolume(game::GameSettings::Volume());
        _volume = game::GameSettings::OnChanged.Subscribe(
            [] { engine::Audio::SetMasterVolume(game::GameSettings::Volume()); });
    }
    ~SoundScope() {
        game::GameSettings::OnChanged.Unsubscribe(_volume);
        engine::Audio::SetBackend(nullptr);
    }
    SoundScope(const SoundScope&) = delete;
    SoundScope& operator=(const SoundScope&) = delete;

private:
    engine::Event<>::Id _volume = 0;
};

// The window on the running scene, frame by frame.
class ViewLoop final : public engine::FrameLoop {
public:
    ViewLoop(std::shared_ptr<engine::World> world, const Options& options)
        : _world(std::move(world)),
          _window({.title = "Hivebreak",
                   .width = options.width > 0 ? options.width : WindowWidth,
                   .height = options.height > 0 ? options.height : WindowHeight}),
          _follow(*_world, options.follow),
#if HB_HAS_EDITOR_PANEL
          _editorPanel(_window, *_world, StateLabel),
#endif
          _sceneFile(*_world) {
        if (options.autoplay)
            engine::Input::SetSource(std::make_shared<game::AutoplayBot>(BotSettings(options)));
        else
#if HB_HAS_EDITOR_PANEL
            _pointer = ConnectPointer(
                _window, [this](const SDL_Event& e) { return _editorPanel.ProcessEvent(e); });
#else
            _pointer = ConnectPointer(_window);
#endif
        // The social SDK hears when the game is hidden and shown again, as on a phone.
        _focus = engine::Application::OnFocusChanged.Subscribe(
            [](bool focused) { engine::SocialSdk::SetGameShown(focused); });
    }
    ~ViewLoop() override {
        engine::Application::OnFocusChanged.Unsubscribe(_focus);
        engine::Input::SetSource(nullptr);
    }

    // False (with a message) when the object to follow is missing.
    bool AttachFollow() {
        return _follow.AttachNow();
    }

    bool BeginFrame() override {
        _window.PollEvents();
        if (_window.quitRequested() || _window.WasPressed(engine::Key::Escape)) return false;
        // While a text field is edited, letters are typing, not shortcuts.
        if (_window.WasPressed(engine::Key::F1) ||
            (_window.WasPressed(engine::Key::G) && !engine::TextInput::active()))
            engine::DebugDraw::SetEnabled(!engine::DebugDraw::Enabled());
#if HB_HAS_EDITOR_PANEL
        if (_window.WasPressed(engine::Key::F2)) _editorPanel.Toggle();
#endif
        _sceneFile.Poll();
        return true;
    }
    void Step(float seconds) override {
        _world->Step(seconds);
    }
    void Draw() override {
        _renderer.Render(*_world, _window.drawableWidth(), _window.drawableHeight());
        _ui.Render(*_world, _window.drawableWidth(), _window.drawableHeight());
#if HB_HAS_EDITOR_PANEL
        _editorPanel.Draw();
#endif
        _window.SwapBuffers();
    }
    bool VSyncWaits() const override {
        return _window.vSyncActive();
    }

private:
    std::shared_ptr<engine::World> _world;
    engine::Window _window;
    engine::SceneRenderer _renderer;
    engine::UiRenderer _ui;
    FollowRequest _follow;
#if HB_HAS_EDITOR_PANEL
    engine::EditorPanel _editorPanel;
#endif
    std::shared_ptr<engine::EventInputSource> _pointer;
    SceneFileWatcher _sceneFile;
    SoundScope _sound;
    engine::Event<bool>::Id _focus = 0;
};

}  // namespace

int RunView(std::shared_ptr<engine::World> world, const Options& options) {
    std::unique_ptr<ViewLoop> loop;
    try {
        loop = std::make_unique<ViewLoop>(std::move(world), options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The view could not run: %s\n", e.what());
        return 1;
    }
    if (!loop->AttachFollow()) return 2;
    if (options.debugView) engine::DebugDraw::SetEnabled(true);
    return engine::RunFrameLoop(std::move(loop));
}

int RunScreenshot(engine::World& world, const Options& options) {
    if (options.screenshot.empty()) {
        std::fprintf(stderr, "--screenshot needs the path of the PNG to write.\n");
        return 2;
    }
    // No display is needed: the off-screen driver gives a real context through EGL.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    try {
        engine::Window window({.title = "Hivebreak",
                               .width = options.width > 0 ? options.width : WindowWidth,
                               .height = options.height > 0 ? options.height : WindowHeight,
                               .hidden = true,
                               .resizable = false});
        engine::SceneRenderer renderer;
        engine::UiRenderer ui;
        FollowRequest follow(world, options.follow);
        if (!follow.AttachNow()) return 2;
        if (options.debugView) engine::DebugDraw::SetEnabled(true);

        for (int i = 0; i < options.frames; ++i) {
            // Only the last frame's debug lines belong in the picture.
            engine::DebugDraw::Clear();
            world.Step(1.0f / 60.0f);
        }
        renderer.Render(world, window.drawableWidth(), window.drawableHeight());
        ui.Render(world, window.drawableWidth(), window.drawableHeight());
        engine::SaveScreenshot(window.drawableWidth(), window.drawableHeight(), options.screenshot);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The screenshot failed: %s\n", e.what());
        return 1;
    }
}

}  // namespace hb
