#pragma once
// A TrueType font baked once into a single-channel glyph atlas, and the text layout that turns
// a string into textured quads inside a rectangle. No OpenGL here: the UI renderer uploads the
// atlas and draws the quads, tests can lay text out without a window.
//
// Baked: printable ASCII, Latin-1 and common punctuation; any other character draws as '?'.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/ui/Text.h"

namespace engine {

struct GlyphQuad {
    Rect screen;           // pixels, bottom-left origin
    float u0, v0, u1, v1;  // atlas coordinates, v from the atlas's top row
};

class Font {
public:
    // Throws std::runtime_error naming the file when it cannot be read or is not a font.
    explicit Font(const std::filesystem::path& file, float bakeHeight = 64);  // pixels
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int atlasWidth() const { return _atlasWidth; }
    int atlasHeight() const { return _atlasHeight; }
    const std::vector<std::uint8_t>& atlas() const { return _atlas; }  // rows from the top

    // Distance between baselines for text of the given height in pixels.
    float LineHeight(float pixelHeight) const;
    // Width of one line (no wrapping) in pixels.
    float LineWidth(std::string_view utf8, float pixelHeight) const;
    // The text broken into lines: at line breaks, and when `wrapWidth` > 0 at the last space
    // before a line would pass it (a word wider than that keeps a line of its own).
    std::vector<std::string_view> BreakLines(std::string_view utf8, float pixelHeight,
                                             float wrapWidth) const;
    // Quads for the whole text inside `rect`, aligned as asked. Lines are snapped to whole
    // pixels so small text stays sharp.
    std::vector<GlyphQuad> Layout(std::string_view utf8, const Rect& rect, float pixelHeight,
                                  TextAnchor alignment, bool wrap) const;

private:
    struct Baked;
    std::unique_ptr<Baked> _baked;
    int _atlasWidth = 1024;
    int _atlasHeight = 1024;
    std::vector<std::uint8_t> _atlas;
    float _bakeHeight;
};

// Code points of a UTF-8 string; malformed bytes read as U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view utf8);

}  // namespace engine
