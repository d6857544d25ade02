/*
 * Draws one canvas of images, a filled bar, sprites and text through hb::RunScreenshot, then
 * checks the PNG by pixels and the captured stderr by text. Elements are placed in canvas units
 * and probed in screen pixels from the bottom-left, so each probe position follows from a
 * placement multiplied by 2/3. Moving or resizing an element means working its probe out again.
 * The elements are kept apart on screen so that a probe sees one of them, except for two that
 * overlap on purpose and a hidden one that would cover everything.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Programs.h"
#include "platform/object/Screen.h"
#include "platform/object/World.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFixture.h"

using namespace engine;
using hbtest::Describe;
using hbtest::Dominant;
using hbtest::Placement;
using hbtest::Rgb;

namespace {

class UiRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        hbtest::KeepGlDriverLoaded();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        _dir = std::filesystem::temp_directory_path() /
               ("hivebreak-ui-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    // Returns the new Image so that a caller can go on to set its sprite or fill, or reach its
    // object.
    static Image* Place(const char* name, GameObject& parent, Placement p, Color color) {
        Image* image = hbtest::MakeElement(name, parent, p)->AddComponent<Image>();
        image->color = color;
        return image;
    }

    std::filesystem::path _dir;
};

// The screenshot is 1280x720 and the canvas's reference 1920x1080: 3 units make 2 pixels.
TEST_F(UiRendererTest, DrawsImagesSpritesFillsAndTextOverTheScene) {
    World world;
    GameObject& canvas = hbtest::MakeCanvas("Canvas")->gameObject();
    // Starts 60 units in from the bottom-left corner and measures 300 by 150, so it covers x
    // 40..240 and y 40..140 in pixels. The probe at (140, 90) is its centre.
    Place("Swatch", canvas, {{0, 0}, {0, 0}, {0, 0}, {60, 60}, {300, 150}},
          Color(0.1f, 0.2f, 0.9f));
    Image* panel = Place("Panel", canvas, {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {900, 240}},
                         Color(1, 1, 1));
    auto* title = CreateGameObject("Title", &panel->transform())->AddComponent<Text>();
    title->text = "Hivebreak";
    title->fontSize = 120;
    title->alignment = TextAnchor::MiddleCenter;
    title->color = Color(0, 0, 0);
    // Hangs from the top-left corner: x 60..660 and y 960..1020 in units, or x 40..440 and y
    // 640..680 in pixels. Half filled, its colour ends at x 240, between the samples at x 100 and
    // x 400.
    Image* bar = Place("Bar", canvas, {{0, 1}, {0, 1}, {0, 1}, {60, -60}, {600, 60}},
                       Color(0.9f, 0.1f, 0.1f));
    bar->fillAmount = 0.5f;
    // Two images ask for the same missing sprite at the same spot, so that the log can be checked
    // for a single report.
    for (const char* name : {"Missing", "Missing too"})
        Place(name, canvas, {{1, 0}, {1, 0}, {1, 0}, {-60, 60}, {300, 150}},
              Color(0.1f, 0.8f, 0.2f))
            ->sprite = "no-such-sprite.png";
    Place("Star", canvas, {{1, 1}, {1, 1}, {1, 1}, {-60, -60}, {240, 240}}, Color(1, 0.85f, 0.1f))
        ->sprite = "star.png";
    // Anchored to all four corners, this magenta image would cover the canvas and spoil the probes
    // if an inactive object were drawn.
    Place("Hidden", canvas, {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}}, Color(1, 0, 1))
        ->gameObject()
        .SetActive(false);

    hb::Options options;
    options.screenshot = (_dir / "ui.png").string();
    options.frames = 1;
    // Capture has to begin before the run, as the missing sprite is reported while it goes on.
    testing::internal::CaptureStderr();
    ASSERT_EQ(hb::RunScreenshot(world, options), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    hbtest::PngFile png(options.screenshot);
    ASSERT_TRUE(png.loaded());
    ASSERT_EQ(png.width(), 1280);

    struct Probe {
        const char* what;
        int x, y;       // screen pixels from the bottom-left
        char dominant;  // 0: checked below
    } probes[] = {
        {"swatch", 140, 90, 'b'},
        {"filled half of the bar", 100, 660, 'r'},
        {"missing sprite draws as its colour", 1140, 90, 'g'},
    };
    for (const Probe& p : probes) {
        const Rgb c = png.AtScreen(p.x, p.y);
        EXPECT_TRUE(Dominant(c, p.dominant)) << p.what << " " << Describe(c);
    }
    const Rgb empty = png.AtScreen(400, 660);
    EXPECT_FALSE(Dominant(empty, 'r')) << "unfilled half of the bar " << Describe(empty);
    // The star covers x 1080..1240 and y 520..680, so these are its centre and a point 3 pixels in
    // from its top-left corner.
    const Rgb star = png.AtScreen(1160, 600), starCorner = png.AtScreen(1083, 677);
    EXPECT_TRUE(star.r > 200 && star.g > 170 && star.b < 90) << "star " << Describe(star);
    // The star's tint has far more red than blue, so more blue than red means the background shows
    // through.
    EXPECT_TRUE(starCorner.b > starCorner.r)
        << "transparent corner of the star sprite " << Describe(starCorner);

    // The panel spans x 340..940, y 280..440: dark ink in its middle, white at its edges.
    int dark = 0, darkOutsideText = 0;
    // Starts and stops a pixel inside the panel, so that its edges cannot mix in what lies behind.
    for (int y = 281; y < 440; ++y)
        for (int x = 341; x < 940; ++x) {
            const Rgb c = png.AtScreen(x, y);
            if (c.r >= 80 || c.g >= 80 || c.b >= 80) continue;
            ++dark;
            // Letters must stay at least 60 pixels from the panel's sides and 20 from its top and
            // bottom.
            if (x < 400 || x > 880 || y < 300 || y > 420) ++darkOutsideText;
        }
    EXPECT_GT(dark, 2000) << "the title's letters";
    EXPECT_EQ(darkOutsideText, 0);
    const Rgb margin = png.AtScreen(350, 290);
    EXPECT_TRUE(margin.r > 230 && margin.g > 230 && margin.b > 230) << Describe(margin);

    const std::string report = "\"no-such-sprite.png\" could not be loaded";
    std::size_t reports = 0;
    // Counts the matches by restarting the search one character after the last one found.
    for (std::size_t at = log.find(report); at != std::string::npos; at = log.find(report, at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << log;
}

}  // namespace
