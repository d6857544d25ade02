#pragma once
// Tests that play the shipped data load it as the program does, and put the process-wide
// state back afterwards so later tests start clean.
#include "economy/Inventory.h"
#include "platform/data/Content.h"
#include "platform/data/SceneData.h"
#include "platform/input/Input.h"
#include "platform/object/Layers.h"
#include "platform/object/World.h"
#include "platform/services/Log.h"
#include "platform/time/Time.h"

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
