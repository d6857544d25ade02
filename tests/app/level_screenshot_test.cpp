// Level 1 rendered off screen the way `hivebreak --screenshot` does it, a few seconds after the
// autoplay bot held the start target: the level fills the picture and the HUD shows its lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "TempDataDir.h"
#include "app/AutoplayBot.h"
#include "app/Programs.h"
#include "economy/Inventory.h"
#include "level/LevelManager.h"
#include "platform/data/Content.h"
#include "platform/data/SceneData.h"
#include "platform/input/Input.h"
#include "platform/object/Layers.h"
#include "platform/object/World.h"
#include "platform/render/RenderTestSupport.h"

namespace {

using namespace hbtest;

bool Light(Rgb c) {
    return c.r > 215 && c.g > 210 && c.b > 200;
}

// Light pixels in a box given as fractions of the picture, top-left origin.
int LightPixels(const PngFile& png, float x0, float y0, float x1, float y1) {
    int n = 0;
    for (int y = static_cast<int>(y0 * png.height()); y < static_cast<int>(y1 * png.height()); ++y)
        for (int x = static_cast<int>(x0 * png.width()); x < static_cast<int>(x1 * png.width());
             ++x)
            n += Light(png.At(x, y));
    return n;
}

TEST(LevelScreenshot, LevelOneAfterTheStartShowsTheLevelAndTheHudLines) {
    KeepGlDriverLoaded();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    TempDataDir data;
    game::Inventory::ResetForTests();
    game::LevelManager::CurrentLevelIndex = 0;
    const auto file = std::filesystem::temp_directory_path() /
                      ("hivebreak-level1-" + std::to_string(getpid()) + ".png");

    engine::World world;
    engine::LoadLayerTable(engine::ContentRoot() / "layers.json");
    world.SetBuildList(engine::LoadBuildList(engine::ContentRoot() / "scenes.json"));
    auto index = world.BuildIndexOf("Level1");
    ASSERT_TRUE(index);
    world.LoadSceneNow(*index);
    auto bot = std::make_shared<game::AutoplayBot>();
    engine::Input::SetSource(bot);
    hb::Options options;
    options.screenshot = file.string();
    options.frames = 150;  // the start takes half a second of holding
    ASSERT_EQ(hb::RunScreenshot(world, options), 0);
    EXPECT_TRUE(game::LevelManager::Instance && game::LevelManager::Instance->LevelStarted());
    engine::Input::Reset();
    engine::LayerTable::Get().ResetToDefaults();
    game::Inventory::ResetForTests();

    PngFile png(file);
    if (!std::getenv("HB_KEEP_SCREENSHOT")) std::filesystem::remove(file);
    ASSERT_TRUE(png.loaded());
    // The lower middle of the picture is the level's floor around the player, not UI and not
    // the background.
    int dark = 0, samples = 0;
    for (int y = png.height() / 2; y < png.height() * 7 / 8; y += 8)
        for (int x = png.width() / 4; x < png.width() * 3 / 4; x += 8, ++samples) {
            Rgb c = png.At(x, y);
            dark += (c.r + c.g + c.b) < 90;
        }
    EXPECT_LT(dark, samples / 4) << "centre "
                                 << Describe(png.At(png.width() / 2, png.height() * 3 / 4));
    // The kills and targets lines at the top left are drawn in light text.
    EXPECT_GT(LightPixels(png, 0.02f, 0.02f, 0.3f, 0.07f), 40) << "kills line";
    EXPECT_GT(LightPixels(png, 0.02f, 0.08f, 0.3f, 0.14f), 40) << "targets line";
    // The start prompt in the middle is gone with the start. The camera looks ahead of the
    // player, so a silver pickup may lie in the band; the prompt's letters alone light
    // several thousand pixels there.
    EXPECT_LT(LightPixels(png, 0.25f, 0.38f, 0.75f, 0.48f), 600) << "start prompt";
}

}  // namespace
