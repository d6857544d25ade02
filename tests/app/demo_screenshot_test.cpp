// The demo scene rendered off screen the way `hivebreak --screenshot` does it: the floor fills
// the middle of the picture and the followed walker stands at its centre.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Programs.h"
#include "platform/data/Content.h"
#include "platform/data/SceneData.h"
#include "platform/object/Layers.h"
#include "platform/object/World.h"
#include "platform/render/RenderTestSupport.h"

namespace {

using namespace hbtest;

TEST(DemoScreenshot, ShowsTheFloorAroundTheFollowedLeader) {
    KeepGlDriverLoaded();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto file = std::filesystem::temp_directory_path() /
                      ("hivebreak-demo-" + std::to_string(getpid()) + ".png");

    engine::World world;
    engine::LoadLayerTable(engine::ContentRoot() / "layers.json");
    world.SetBuildList(engine::LoadBuildList(engine::ContentRoot() / "scenes.json"));
    auto demo = world.BuildIndexOf("Demo");
    ASSERT_TRUE(demo.has_value());
    world.LoadSceneNow(*demo);
    hb::Options options;
    options.screenshot = file.string();
    options.frames = 240;
    ASSERT_EQ(hb::RunScreenshot(world, options), 0);
    engine::LayerTable::Get().ResetToDefaults();

    PngFile png(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(png.loaded());
    const int cx = png.width() / 2, cy = png.height() / 2;
    // The middle half of the picture, sampled on a grid: mostly floor (green).
    int floor = 0, samples = 0;
    for (int y = png.height() / 4; y < png.height() * 3 / 4; y += 8)
        for (int x = png.width() / 4; x < png.width() * 3 / 4; x += 8, ++samples)
            floor += Dominant(png.At(x, y), 'g');
    EXPECT_GT(floor, samples / 2) << floor << " of " << samples << " samples are floor";
    // The leader (blue) within a small box around the centre.
    int leader = 0;
    for (int y = cy - 40; y <= cy + 40; y += 2)
        for (int x = cx - 40; x <= cx + 40; x += 2) leader += Dominant(png.At(x, y), 'b');
    EXPECT_GT(leader, 20) << "centre " << Describe(png.At(cx, cy));
}

}  // namespace
