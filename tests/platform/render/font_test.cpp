/*
 * Checks text handling against one real font: where lines break, where glyphs land in a rectangle,
 * and how UTF-8 bytes become code points. Expected widths are measured with the font itself, and
 * placement is judged by the outer bounds of the glyph quads with a few pixels of tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/Font.h"

using namespace engine;

namespace {

// Loaded on the first call and shared by the tests after that.
const Font& TheFont() {
    static const Font font(std::string(HB_SOURCE_DATA_DIR) + "/fonts/DejaVuSans.ttf");
    return font;
}

TEST(FontTest, BreaksLinesAtSpacesThatWouldPassTheWidth) {
    const Font& font = TheFont();
    constexpr float Size = 20;
    // Exactly the width of the text, so the first case also shows that a line equal to the limit
    // still fits.
    const float oneTwo = font.LineWidth("one two", Size);
    struct Case {
        const char* name;
        std::string text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"fits", "one two", oneTwo, {"one two"}},
        {"wraps the word that passes", "one two three", oneTwo, {"one two", "three"}},
        {"spaces at the break are dropped", "one two   three", oneTwo, {"one two", "three"}},
        {"a long word keeps its own line",
         "a incomprehensibilities b",
         oneTwo,
         {"a", "incomprehensibilities", "b"}},
        {"line breaks always break", "one\n\ntwo", 0, {"one", "", "two"}},
        {"no width, no wrapping", "one two three", 0, {"one two three"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        // The pieces are views, copied into strings so that they compare with the expected lines.
        for (std::string_view l : font.BreakLines(c.text, Size, c.width)) lines.emplace_back(l);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(FontTest, AlignsTheTextInsideItsRectangle) {
    const Font& font = TheFont();
    // Covers x from 100 to 500 and y from 200 to 300, with y growing upwards.
    const Rect rect{100, 200, 400, 100};
    struct Case {
        TextAnchor alignment;
        int column, row;  // 0 left/top, 1 centre, 2 right/bottom
    } cases[] = {{TextAnchor::UpperLeft, 0, 0},
                 {TextAnchor::MiddleCenter, 1, 1},
                 {TextAnchor::LowerRight, 2, 2},
                 {TextAnchor::UpperRight, 2, 0},
                 {TextAnchor::LowerLeft, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        const std::vector<GlyphQuad> quads = font.Layout("Hivebreak", rect, 30, c.alignment, true);
        // One quad per letter, nine in all. Stops here otherwise, as the bounds below would mean
        // nothing.
        ASSERT_EQ(quads.size(), 9u);
        // Starts inside out, so the first quad replaces all four values.
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (const GlyphQuad& q : quads) {
            left = std::min(left, q.screen.x);
            right = std::max(right, q.screen.x + q.screen.width);
            bottom = std::min(bottom, q.screen.y);
            top = std::max(top, q.screen.y + q.screen.height);
        }
        // Ink stays inside (lines snap to whole pixels) and hugs the side it is aligned to
        // (glyphs have small margins of their own).
        EXPECT_GE(left, rect.x - 1);
        EXPECT_LE(right, rect.x + rect.width + 1);
        EXPECT_GE(bottom, rect.y - 1);
        EXPECT_LE(top, rect.y + rect.height + 1);
        const float slackLeft = left - rect.x, slackRight = rect.x + rect.width - right;
        // The top is the larger y, so row 0 must leave little room below 300 and row 2 little
        // above 200.
        const float slackBottom = bottom - rect.y, slackTop = rect.y + rect.height - top;
        if (c.column == 0) {
            EXPECT_LT(slackLeft, 5);
        }
        if (c.column == 1) {
            // Centred text leaves the same room on both sides, give or take 4.
            EXPECT_NEAR(slackLeft, slackRight, 4);
        }
        if (c.column == 2) {
            EXPECT_LT(slackRight, 5);
        }
        if (c.row == 0) {
            EXPECT_LT(slackTop, 10);
        }
        if (c.row == 1) {
            EXPECT_NEAR(slackTop, slackBottom, 8);
        }
        if (c.row == 2) {
            EXPECT_LT(slackBottom, 10);
        }
    }
}

TEST(FontTest, DecodesUtf8AndMarksBrokenBytes) {
    // Two bytes for 0xE9 and three for 0x20AC, yet one code point each.
    EXPECT_EQ(DecodeUtf8("Zoé€"), (std::vector<char32_t>{'Z', 'o', 0xE9, 0x20AC}));
    // 0xC3 announces a second byte that never comes, so it becomes one replacement character.
    EXPECT_EQ(DecodeUtf8("a\xC3"), (std::vector<char32_t>{'a', 0xFFFD}));  // cut short
    // A continuation byte with no lead is replaced alone, and the letter after it survives.
    EXPECT_EQ(DecodeUtf8("\x80z"), (std::vector<char32_t>{0xFFFD, 'z'}));  // stray continuation
}

}  // namespace
