// The screens rendered off screen as `hivebreak --screenshot` renders them, at 4:3 and at a
// tall phone's 19.5:9: the menu, the shop, the inventory, the settings and a level with an
// edge pointer and a health bar. Set HB_SCREENSHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "app/Programs.h"
#include "enemies/EnemyBehaviour.h"
#include "entities/AttackInfo.h"
#include "entities/PlayerBehaviour.h"
#include "hud/UITracker.h"
#include "hud/WorldSpaceHealthBar.h"
#include "menus/MenuFixture.h"
#include "platform/render/RenderTestSupport.h"

namespace {

// A picture size in pixels and the suffix that keeps the two sizes' files apart, as in
// menu-4x3.png and menu-19.5x9.png.
struct Shot {
    int w, h;
    const char* tag;
};

class ScreensScreenshot : public hbtest::MenuFixture, public ::testing::WithParamInterface<Shot> {
protected:
    ScreensScreenshot() {
        hbtest::KeepGlDriverLoaded();
        // SDL reads this when its video starts, so it is set before anything is rendered. The last
        // argument replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const char* keep = std::getenv("HB_SCREENSHOT_DIR");
        _dir = keep ? std::filesystem::path(keep) : _data.Path() / "shots";
        std::filesystem::create_directories(_dir);
    }
    // Renders the current scene after one more frame; the picture's path.
    std::filesystem::path Render(const std::string& name) {
        // A failed render is reported with EXPECT because a gtest ASSERT cannot be used in a
        // function that returns a value. The path is returned even then, and loading the picture
        // shows whether it exists.
        hb::Options o;
        o.screenshot = (_dir / (name + "-" + GetParam().tag + ".png")).string();
        o.frames = 1;
        o.width = GetParam().w;
        o.height = GetParam().h;
        EXPECT_EQ(hb::RunScreenshot(World(), o), 0) << name;
        return o.screenshot;
    }
    // The picture's colour in the middle of the named element's left quarter.
    hbtest::Rgb ColourOf(const hbtest::PngFile& png, const std::string& name,
                         float across = 0.25f) {
        engine::GameObject* o = Find(name);
        // A missing element or picture reads as black, which fails the gold and brightness checks
        // instead of dereferencing null.
        if (!o || !png.loaded()) return {0, 0, 0};
        // across is a fraction of the width from the left edge, and the height is always the
        // middle. With x 100 and width 200, 0.1 reads column 120 and 0.9 reads column 280.
        engine::Rect r = engine::UiLayout::ScreenRectOf(*o);
        return At(png, r.x + r.width * across, r.y + r.height / 2);
    }
    // Coordinates are cut to whole pixels and held inside the picture, so x 1440 in a picture 1440
    // wide reads column 1439.
    static hbtest::Rgb At(const hbtest::PngFile& png, float x, float y) {
        int px = std::clamp(static_cast<int>(x), 0, png.width() - 1);
        int py = std::clamp(static_cast<int>(y), 0, png.height() - 1);
        return png.AtScreen(px, py);
    }
    // The green band does the sorting: white has too much green and pure red too little, and the
    // blue limit rules out pale tints.
    static bool Gold(hbtest::Rgb c) { return c.r > 170 && c.g > 120 && c.g < 175 && c.b < 80; }
    std::filesystem::path _dir;
};

TEST_P(ScreensScreenshot, TheMenuShopInventorySettingsAndALevelDrawWhereTheirLayoutSays) {
    // The layout is computed for the same size as the picture, so the rectangles from ScreenRectOf
    // can be used directly as pixel positions.
    engine::Screen::SetSize(GetParam().w, GetParam().h);
    // The store is filled before the first scene opens, so the screens opened below start from
    // these amounts.
    Store().SetInt("Silver", 950);
    Store().SetInt("Bottle", 2);
    Store().SetInt("Cup", 1);

    Open(0);
    {
        hbtest::PngFile png(Render("menu"));
        ASSERT_TRUE(png.loaded());
        EXPECT_EQ(png.width(), GetParam().w);
        for (const char* button : {"StartButton", "ShopButton", "InventoryButton"})
            EXPECT_TRUE(Gold(ColourOf(png, button, 0.1f)))
                << button << " " << hbtest::Describe(ColourOf(png, button, 0.1f));
        EXPECT_TRUE(hbtest::Dominant(ColourOf(png, "Badge", 0.2f), 'r')) << "the badge is lit";
    }
    Tap("SettingsButton");
    {
        hbtest::PngFile png(Render("settings"));
        EXPECT_TRUE(Gold(ColourOf(png, "volume_down", 0.1f)));
        EXPECT_TRUE(Gold(ColourOf(png, "settings_close", 0.1f)));
    }
    Tap("settings_close");
    Tap("ShopButton");
    // Stops the test if the tap did not change the scene, since the lookups below would then
    // search the wrong screen.
    ASSERT_EQ(SceneName(), "Shop");
    {
        hbtest::PngFile png(Render("shop"));
        EXPECT_TRUE(Gold(ColourOf(png, "BuyButton", 0.1f)));
        EXPECT_TRUE(Gold(ColourOf(png, "PreviousButton", 0.1f)));
        EXPECT_TRUE(Gold(ColourOf(png, "NextButton", 0.9f)));
    }
    Tap("BackButton");
    Tap("InventoryButton");
    ASSERT_EQ(SceneName(), "Inventory");
    {
        hbtest::PngFile png(Render("inventory"));
        // The selected item large: the bottle's white shape on its dark back.
        hbtest::Rgb c = ColourOf(png, "selected_image", 0.5f);
        // The sum of the three channels above 600 means an average above 200 each, which the dark
        // back cannot reach.
        EXPECT_GT(c.r + c.g + c.b, 600) << hbtest::Describe(c);
    }

    // A level a moment after its start, with an enemy behind the player's back and another hit.
    OpenAndStartLevel(1);
    auto* player = engine::FindObjectOfType<game::PlayerBehaviour>();
    std::vector<game::EnemyBehaviour*> enemies = Cannibals();
    // Two enemies are needed: the first goes behind the player for the edge pointer, the second is
    // hit for the health bar.
    ASSERT_GE(enemies.size(), 2u);
    // Moved before the steps, so the game has time to react to an enemy 9 units behind the player.
    enemies[0]->TeleportTo(player->transform().position() + engine::Vector3(0, 0, -9));
    Steps(65);
    // The scene can hold several bars; the one wanted is attached directly to the second enemy.
    game::WorldSpaceHealthBar* bar = nullptr;
    for (auto* b : engine::FindObjectsOfType<game::WorldSpaceHealthBar>())
        if (b->transform().parent() == &enemies[1]->transform()) bar = b;
    ASSERT_NE(bar, nullptr);
    // Moved and hit after the steps, so only the frame that Render adds passes before the picture
    // is taken.
    enemies[1]->TeleportTo(player->transform().position() + engine::Vector3(2, 0, 3));
    enemies[1]->TakeDamage(game::AttackInfo(30, player, false));
    game::UITracker* tracker = nullptr;
    for (auto* t : engine::FindObjectsOfType<game::UITracker>())
        if (t->Target() == enemies[0]) tracker = t;
    ASSERT_NE(tracker, nullptr);
    {
        hbtest::PngFile png(Render("level"));
        // Relies on the arrow being the tracker's first child. It must be active, or a red pixel
        // at its place would prove nothing about it.
        engine::GameObject& pointer = tracker->transform().GetChild(0)->gameObject();
        ASSERT_TRUE(pointer.activeInHierarchy());
        engine::Rect r = engine::UiLayout::ScreenRectOf(pointer);
        hbtest::Rgb c = At(png, r.x + r.width / 2, r.y + r.height / 2);
        EXPECT_TRUE(hbtest::Dominant(c, 'r')) << "the pointer's arrow " << hbtest::Describe(c);
        // Depends on the bar's hierarchy: the fill is the second child of the bar's first child,
        // so reordering those children breaks this lookup.
        engine::GameObject& fill = bar->transform().GetChild(0)->GetChild(1)->gameObject();
        ASSERT_TRUE(fill.activeInHierarchy());
        engine::Rect fr = engine::UiLayout::ScreenRectOf(fill);
        hbtest::Rgb h = At(png, fr.x + fr.width * 0.3f, fr.y + fr.height / 2);
        EXPECT_TRUE(hbtest::Dominant(h, 'r')) << "the health bar " << hbtest::Describe(h);
    }
}

// Runs the whole test once per size: 1440 / 1080 is 4:3, and 2340 / 1080 is about 2.167, the same
// as 19.5:9.
INSTANTIATE_TEST_SUITE_P(TwoAspects, ScreensScreenshot,
                         ::testing::Values(Shot{1440, 1080, "4x3"}, Shot{2340, 1080, "19.5x9"}),
                         [](const auto& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so the tag 19.5x9 with its dot could not be used.
                             return std::string(info.param.w == 1440 ? "FourByThree" : "TallPhone");
                         });

}  // namespace
