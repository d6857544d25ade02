#pragma once
// Benchmarks that play a shipped level: every repetition starts as a first start does, from an
// empty data folder, the same seed and a fresh world on the level.
#include <filesystem>
#include <memory>
#include <string>

#include "economy/Inventory.h"
#include "level/LevelManager.h"
#include "platform/data/Content.h"
#include "platform/data/DataPaths.h"
#include "platform/data/SceneData.h"
#include "platform/math/Random.h"
#include "platform/object/Layers.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"

namespace bench {

// The data folder of the benchmark (emptied by each FreshLevelWorld), with the layer table
// loaded and the log quiet.
inline std::filesystem::path PrepareLevelBench(const std::string& name) {
    engine::Log::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(dir);
    engine::SetDataDir(dir);
    engine::LoadLayerTable(engine::ContentRoot() / "layers.json");
    return dir;
}

// A world on the named level of the build list, after an empty save and seed 1; none when the
// level is not in the build list.
inline std::unique_ptr<engine::World> FreshLevelWorld(const std::filesystem::path& dir,
                                                      const std::string& level) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    game::Inventory::ResetForTests();
    game::LevelManager::CurrentLevelIndex = 0;
    engine::Random::InitState(1);
    auto world = std::make_unique<engine::World>();
    world->SetBuildList(engine::LoadBuildList(engine::ContentRoot() / "scenes.json"));
    auto index = world->BuildIndexOf(level);
    if (!index) return nullptr;
    world->LoadSceneNow(*index);
    return world;
}

}  // namespace bench
