/*
 * Checks the arithmetic that turns anchors, pivots and sizes into screen rectangles, the canvas
 * scale behind it, and the cut made by a fill amount. Tests build a small tree, change the screen
 * size or one property, and read the result at once without stepping the world. Expected values
 * assume a 1920 by 1080 reference and a y axis that grows upwards from the bottom-left corner.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/object/Screen.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiLayout.h"

using namespace engine;
using hbtest::Placement;

namespace {

class UiLayoutTest : public ::testing::Test {
protected:
    // The screen size outlives the fixture, so a test that changed it must not pass it on to the
    // next.
    void TearDown() override { Screen::SetSize(1920, 1080); }
    World world;
};

// Compares with a tolerance of a hundredth of a pixel, because scaling by 2/3 does not give exact
// floats.
void ExpectRect(const Rect& seen, const Rect& expected) {
    constexpr float Tolerance = 0.01f;
    EXPECT_NEAR(seen.x, expected.x, Tolerance);
    EXPECT_NEAR(seen.y, expected.y, Tolerance);
    EXPECT_NEAR(seen.width, expected.width, Tolerance);
    EXPECT_NEAR(seen.height, expected.height, Tolerance);
}

TEST_F(UiLayoutTest, AnchorsPivotsAndSizesPlaceElementsAtEveryScreenSize) {
    constexpr float T = 2.0f / 3.0f;  // 720 / 1080: pixels per reference unit on the small screen
    // The pivot lands at the anchor plus the offset, and the rectangle extends from there. For the
    // top-right box that is 1920 - 10 = 1910 and 1080 - 10 = 1070; with the pivot at its own
    // top-right corner, taking off 100 and 50 gives 1810, 1020. Stretched elements add sizeDelta
    // to the anchor span, and a negative result becomes zero: 1920 - 4000 gives width 0, placed at
    // the pivot, x 960.
    struct Case {
        const char* name;
        Placement placement;
        // With parent 2, anchors refer to that box and not the screen: half of its width of 100
        // puts the left edge at 1810 + 50 = 1860.
        std::optional<int> parent;  // index of an earlier case; the canvas otherwise
        Rect at1080, at720;
    } cases[] = {
        {"centred fixed size",
         {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}},
         {},
         {860, 490, 200, 100},
         {640 - 100 * T, 360 - 50 * T, 200 * T, 100 * T}},
        {"bottom-left corner, offset",
         {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}},
         {},
         {10, 20, 100, 50},
         {10 * T, 20 * T, 100 * T, 50 * T}},
        {"top-right corner, pulled in",
         {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}},
         {},
         {1810, 1020, 100, 50},
         {1280 - 110 * T, 720 - 60 * T, 100 * T, 50 * T}},
        {"stretched with margins",
         {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -20}},
         {},
         {20, 10, 1880, 1060},
         {20 * T, 10 * T, 1280 - 40 * T, 720 - 20 * T}},
        {"bar across the top",
         {{0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80}},
         {},
         {0, 1000, 1920, 80},
         {0, 720 - 80 * T, 1280, 80 * T}},
        {"pivot at its top-left",
         {{.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 100}},
         {},
         {960, 440, 100, 100},
         {640, 360 - 100 * T, 100 * T, 100 * T}},
        {"narrower than nothing",
         {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-4000, 0}},
         {},
         {960, 0, 0, 1080},
         {640, 0, 0, 720}},
        {"inside the top-right box, inset",
         {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-10, -10}},
         2,
         {1815, 1025, 90, 40},
         {1280 - 105 * T, 720 - 55 * T, 90 * T, 40 * T}},
        {"right half of the top-right box",
         {{.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}},
         2,
         {1860, 1020, 50, 50},
         {1280 - 60 * T, 720 - 60 * T, 50 * T, 50 * T}},
    };
    Canvas* canvas = hbtest::MakeCanvas("Canvas");
    std::vector<GameObject*> made;
    for (const Case& c : cases) {
        // Elements are built in table order, so a parent index must be lower than the case's own;
        // at() throws for one not built yet.
        GameObject& parent = c.parent ? *made.at(*c.parent) : canvas->gameObject();
        made.push_back(hbtest::MakeElement(c.name, parent, c.placement));
    }
    // An element without a UiRect fills its parent.
    GameObject* bare = CreateGameObject("bare", &made[2]->transform());

    for (auto [width, height] : {std::pair{1920, 1080}, {1280, 720}}) {
        // The tree is built once and resized afterwards, which shows that rectangles follow the
        // current screen size and are not fixed at creation.
        Screen::SetSize(width, height);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(std::string(cases[i].name) + " at " + std::to_string(height));
            ExpectRect(UiLayout::ScreenRectOf(*made[i]),
                       height == 1080 ? cases[i].at1080 : cases[i].at720);
        }
        SCOPED_TRACE("no UiRect at " + std::to_string(height));
        ExpectRect(UiLayout::ScreenRectOf(*bare), UiLayout::ScreenRectOf(*made[2]));
    }
}

TEST_F(UiLayoutTest, CanvasScaleMatchesWidthHeightOrABlendOfTheTwo) {
    // A match of 0 takes the width ratio, 2560 / 1920 = 4/3, and a match of 1 the height ratio.
    // Between them the ratios are blended as powers: 2 to the 0.5 times 1 to the 0.5 is about
    // 1.414, where a plain average would give 1.5.
    struct Case {
        int width, height;
        float match;
        float scale;
    } cases[] = {
        {1280, 720, 1, 2.0f / 3.0f},
        {2560, 1080, 1, 1},  // a wider screen matched by height keeps the unit size
        {2560, 1080, 0, 4.0f / 3.0f},
        {3840, 1080, 0.5f, 1.41421356f},  // halfway between 2x and 1x in the logarithm
        {1920, 1080, 7, 1},               // out-of-range matches are clamped
    };
    Canvas* canvas = hbtest::MakeCanvas("Canvas");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " +
                     std::to_string(c.match));
        Screen::SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    }
    canvas->referenceResolution = {0, 0};
    EXPECT_EQ(canvas->scaleFactor(), 1) << "a zero reference must not divide by zero";
}

TEST_F(UiLayoutTest, FillAmountKeepsTheLeftShareOfTheRectangle) {
    // The share is held between 0 and 1, so 0.25 of 200 is 50, -1 gives nothing and 2 gives the
    // full width. NaN counts as empty; it compares false with every number, so an ordinary clamp
    // would let it through.
    struct Case {
        float fill;
        float width;
    } cases[] = {{1, 200}, {0.25f, 50}, {0, 0}, {-1, 0}, {2, 200}, {std::nanf(""), 0}};
    Canvas* canvas = hbtest::MakeCanvas("Canvas");
    Image* bar = hbtest::MakeBox("Bar", canvas->gameObject(), {200, 20});
    // Measured once, before the loop: the fill amount cuts the rectangle handed to FilledRect, so
    // each case starts from the full width.
    const Rect full = bar->screenRect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        bar->fillAmount = c.fill;
        ExpectRect(bar->FilledRect(full), {full.x, full.y, c.width, full.height});
    }
}

}  // namespace
