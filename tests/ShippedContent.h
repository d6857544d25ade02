#pragma once
// Tests that play the shipped data load it as the program does, and put the process-wide
// state back afterwards so later tests start clean.
#include "economy/Inventory.h"
#include "platform/Content.h"
#include "platform/Input.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace hbtest {

inline void LoadShippedContent(engine::World& world) {
    game::Inventory::ResetForTests();
    engine::Input::Reset();
    engine::Time::SetTimeScale(1);
    engine::ClearDataCaches();
    engine::SetContentRoot({});
    engine::LoadLayerTable(engine::ContentRoot() / "layers.json");
    world.SetBuildList(engine::LoadBuildList(engine::ContentRoot() / "scenes.json"));
}

inline void UnloadShippedContent() {
    engine::Input::Reset();
    engine::ClearDataCaches();
    engine::LayerTable::Get().ResetToDefaults();
    game::Inventory::ResetForTests();
    engine::Log::SetDebugEnabled(true);
}

}  // namespace hbtest
