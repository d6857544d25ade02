#pragma once
// A level built in code, the way the scene loader builds one: every object is in place before
// the scene goes live, so the manager finds the starter, the info manager and the player.
// The build list has ten scenes, so that the level can be number 9; scene 0 is a plain
// "Start" scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempDataDir.h"
#include "TestFields.h"
#include "core/GameConstants.h"
#include "economy/Inventory.h"
#include "entities/EntityStats.h"
#include "entities/PlayerBehaviour.h"
#include "level/AutoStartLevel.h"
#include "level/LevelInfoManager.h"
#include "level/LevelManager.h"
#include "platform/input/Input.h"
#include "platform/object/World.h"
#include "platform/physics/CharacterController.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"
#include "platform/services/SocialSdk.h"
#include "platform/time/Time.h"
#include "services/AnalyticsEventsHandler.h"

namespace hbtest {

constexpr float LevelFrame = 1.0f / 60.0f;

class LevelFlowFixture : public ::testing::Test {
protected:
    LevelFlowFixture() {
        game::Inventory::ResetForTests();
        engine::SocialSdk::ResetForTests();
        game::LevelManager::CurrentLevelIndex = 0;
        engine::Input::Reset();
        engine::Time::SetTimeScale(1);
        std::vector<engine::SceneEntry> list{{"Start", {}}};
        for (int i = 1; i < 10; ++i) list.push_back({"L" + std::to_string(i), {}});
        world.SetBuildList(list);
        world.SetSceneBuilder([](const engine::SceneEntry& e, int index) {
            return std::make_unique<engine::Scene>(e.name, index);
        });
    }
    ~LevelFlowFixture() override {
        engine::Input::Reset();
        game::Inventory::ResetForTests();
        game::LevelManager::CurrentLevelIndex = 0;
        engine::Log::SetDebugEnabled(true);
    }

    // Starts building level `index`; the objects below go into it until Go().
    void NewLevel(int index = 9) {
        _building = std::make_unique<engine::Scene>("L" + std::to_string(index), index);
    }
    engine::GameObject* Object(const std::string& name, int layer = 0) {
        engine::GameObject* o = _building->CreateObject(name);
        o->SetLayer(layer);
        return o;
    }
    game::LevelManager* Manager(int nextLevelIndex) {
        auto* m = Object("LevelManager")->AddComponent<game::LevelManager>();
        SetField(*m, "_nextLevelIndex", nextLevelIndex);
        return m;
    }
    game::LevelInfoManager* Info(game::LevelInfoManager::LevelTask task) {
        auto* info = Object("LevelInfo")->AddComponent<game::LevelInfoManager>();
        SetField(*info, "_levelTask", task);
        return info;
    }
    game::PlayerBehaviour* Player(engine::Vector3 at = {0, 0, 0}) {
        engine::GameObject* p = Object("Player", game::GameConstants::AllyLayerIndex);
        p->transform().SetPosition(at);
        p->AddComponent<engine::CharacterController>();
        auto* s = p->AddComponent<game::EntityStats>();
        SetField(*s, "_type", game::EntityType::Player);
        SetField(*s, "_maxHealth", 100.0f);
        playerStats = s;
        return p->AddComponent<game::PlayerBehaviour>();
    }
    // The usual frame of a level: a manager, analytics, a starter that starts at once and the
    // player at the origin.
    game::LevelManager* StandardLevel(int nextLevelIndex, game::LevelInfoManager::LevelTask task) {
        Object("Analytics")->AddComponent<game::AnalyticsEventsHandler>();
        Info(task);
        Object("Starter")->AddComponent<game::AutoStartLevel>();
        game::LevelManager* m = Manager(nextLevelIndex);
        Player();
        return m;
    }
    void Go() { world.SetScene(std::move(_building)); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(LevelFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    const std::string& SceneName() { return world.scene().name(); }

    // The analytics events (social app events left out), in order.
    static std::vector<engine::AnalyticsRecord> AnalyticsEvents() {
        std::vector<engine::AnalyticsRecord> out;
        for (auto& r : engine::Analytics::ReadLog())
            if (r.source.empty()) out.push_back(r);
        return out;
    }

    TempDataDir data;
    engine::World world;
    game::EntityStats* playerStats = nullptr;

private:
    std::unique_ptr<engine::Scene> _building;
};

}  // namespace hbtest
