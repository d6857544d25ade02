#pragma once
// The shipped screens played through the UI: a world on the shipped content (or a copy of it
// with some files changed), a fresh data folder, and taps that go in as scripted touches
// through the same path as a finger on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "ShippedContent.h"
#include "TempDataDir.h"
#include "core/GamePause.h"
#include "core/GameSettings.h"
#include "enemies/EnemyBehaviour.h"
#include "level/LevelManager.h"
#include "platform/data/Content.h"
#include "platform/data/DataPaths.h"
#include "platform/input/Input.h"
#include "platform/input/PointerScript.h"
#include "platform/input/TextInput.h"
#include "platform/object/Application.h"
#include "platform/object/GameObject.h"
#include "platform/object/Screen.h"
#include "platform/object/World.h"
#include "platform/services/Preferences.h"
#include "platform/services/SocialSdk.h"
#include "platform/services/Trace.h"
#include "platform/time/Time.h"
#include "platform/ui/UiLayout.h"

namespace hbtest {

constexpr float MenuFrame = 1.0f / 60.0f;

class MenuFixture : public ::testing::Test {
protected:
    MenuFixture() {
        engine::Screen::SetSize(1920, 1080);
        game::LevelManager::CurrentLevelIndex = 0;
        game::GameSettings::ResetForTests();
        game::GamePause::ResetForTests();
        engine::SocialSdk::ResetForTests();
        engine::TextInput::Clear();
        engine::Application::SetDevelopment(false);
    }
    ~MenuFixture() override {
        engine::Input::SetSource(nullptr);
        engine::Trace::Close();
        // The cached prefabs are scenes of their own and go while a world still runs.
        UnloadShippedContent();
        _world.reset();
        engine::SetContentRoot({});
        engine::Screen::SetSize(1920, 1080);
        engine::Time::SetTimeScale(1);
        game::LevelManager::CurrentLevelIndex = 0;
        game::GameSettings::ResetForTests();
        game::GamePause::ResetForTests();
        engine::SocialSdk::ResetForTests();
        engine::Application::SetDevelopment(false);
        std::error_code ec;
        if (!_content.empty()) std::filesystem::remove_all(_content, ec);
    }

    engine::Preferences& Store() { return engine::Preferences::Current(); }

    // A copy of the shipped content in which `edit` may change files, used from then on.
    void UseEditedContent(const std::function<void(const std::filesystem::path&)>& edit) {
        _content = _data.Path().parent_path() / (_data.Path().filename().string() + "-content");
        std::filesystem::remove_all(_content);
        std::filesystem::copy(engine::ContentRoot(), _content,
                              std::filesystem::copy_options::recursive);
        edit(_content);
        engine::SetContentRoot(_content);
    }

    // Loads scene `index` of the (shipped or edited) content as the program does.
    void Open(int index) {
        if (_world) {
            UnloadShippedContent();
            _world.reset();
        }
        _world = std::make_unique<engine::World>();
        LoadShippedContent(*_world);
        if (!_content.empty()) {
            engine::SetContentRoot(_content);
            _world->SetBuildList(engine::LoadBuildList(_content / "scenes.json"));
        }
        _world->LoadSceneNow(index);
        Steps(2);
    }

    // Opens a scene of the build list by its name.
    void Open(const std::string& name) {
        Open(0);
        std::optional<int> index = _world->BuildIndexOf(name);
        ASSERT_TRUE(index) << "no scene " << name;
        Open(*index);
    }

    engine::World& World() { return *_world; }
    engine::Scene& Scene() { return _world->scene(); }
    std::string SceneName() { return _world->scene().name(); }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) _world->Step(MenuFrame);
    }

    engine::GameObject* Find(const std::string& name) {
        engine::GameObject* o = Scene().FindObjectByName(name);
        EXPECT_NE(o, nullptr) << "no object named " << name << " in " << SceneName();
        return o;
    }
    template <class T>
    T* Get(const std::string& name) {
        engine::GameObject* o = Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // Where a finger touches the middle of the named element, as screen fractions from the
    // top-left corner.
    engine::Vector2 FractionOf(const std::string& name) {
        engine::GameObject* o = Find(name);
        if (!o) return {0.5f, 0.5f};
        engine::Rect r = engine::UiLayout::ScreenRectOf(*o);
        float x = (r.x + r.width / 2) / static_cast<float>(engine::Screen::width());
        float y = 1.0f - (r.y + r.height / 2) / static_cast<float>(engine::Screen::height());
        return {x, y};
    }

    // Plays a pointer script to its end, then lets the frame after it settle (scene loads).
    void Play(const std::string& script, int settleFrames = 4) {
        auto source = std::make_shared<engine::PointerScript>(engine::PointerScript::Parse(script));
        engine::Input::SetSource(source);
        int guard = 0;
        while (!source->finished() && guard++ < 60 * 120) _world->Step(MenuFrame);
        engine::Input::SetSource(nullptr);
        Steps(settleFrames);
    }

    // A finger tapping the named element: down, a short hold, up on the same spot.
    void Tap(const std::string& name, int settleFrames = 4) {
        engine::Vector2 f = FractionOf(name);
        std::ostringstream s;
        s << "0 down " << f.x << " " << f.y << "\n0.1 up " << f.x << " " << f.y << "\n0.15 end\n";
        Play(s.str(), settleFrames);
    }

    // Opens level `index` and holds a finger on its start target until the level starts.
    void OpenAndStartLevel(int index) {
        Open(index);
        engine::Vector2 f = FractionOf("start_target");
        std::ostringstream s;
        s << "0 down " << f.x << " " << f.y << "\n0.8 up " << f.x << " " << f.y << "\n0.9 end\n";
        Play(s.str(), 2);
        ASSERT_TRUE(game::LevelManager::Instance && game::LevelManager::Instance->LevelStarted());
    }

    // The level's plain cannibals, in scene order: enemies a test can move and hit freely.
    std::vector<game::EnemyBehaviour*> Cannibals() {
        std::vector<game::EnemyBehaviour*> out;
        for (game::EnemyBehaviour* e : engine::FindObjectsOfType<game::EnemyBehaviour>())
            if (e->gameObject().name() == "Cannibal") out.push_back(e);
        return out;
    }

    TempDataDir _data;
    std::filesystem::path _content;
    std::unique_ptr<engine::World> _world;
};

}  // namespace hbtest
