/*
 * Bakes a fixed set of glyphs into a one-byte-per-pixel atlas when a font is constructed, then
 * answers measuring and layout questions from the stored glyph records. Layout splits the text
 * with BreakLines, which measures candidate lines with LineWidth, and then places glyph quads line
 * by line. Measuring and placing both decode with DecodeUtf8 and look characters up through
 * Baked::Glyph, so widths and drawing agree. Metrics are kept in pixels at the bake height and
 * scaled to the requested height: a 32 pixel advance baked at 64 becomes 8 at 16.
 */
#include "platform/render/Font.h"

#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace engine {

namespace {

// Consecutive code points from first up to, but not including, first + count.
struct Range {
    int first, count;
};
// Printable ASCII, Latin-1, the dashes, quotes, bullet and ellipsis, and the euro sign.
constexpr Range Ranges[] = {{32, 95}, {160, 96}, {0x2010, 0x18}, {0x20AC, 1}};
// The sum of the counts above, 216. It must follow any change to Ranges, because the constructor
// fills the glyph array range after range.
constexpr int GlyphCount = 95 + 96 + 0x18 + 1;

}  // namespace

// Glyph records lie back to back in the order of Ranges, starting at 0, 95, 191 and 215. The font
// info points into the file bytes, so those must stay in place while it is used.
struct Font::Baked {
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
    stbtt_packedchar glyphs[GlyphCount]{};
    float ascent = 0, descent = 0, lineGap = 0;  // baked pixels

    // Adds the sizes of the earlier ranges to the position within the matching one: U+00E9 (233)
    // gives 95 + 233 - 160 = 168. A tab borrows the space's record.
    const stbtt_packedchar& Glyph(char32_t c) const {
        int index = 0;
        for (const Range& r : Ranges) {
            if (c >= static_cast<char32_t>(r.first) && c < static_cast<char32_t>(r.first + r.count))
                return glyphs[index + static_cast<int>(c) - r.first];
            index += r.count;
        }
        if (c == '\t') return glyphs[0];
        return glyphs['?' - 32];
    }
};

Font::Font(const std::filesystem::path& file, float bakeHeight)
    : _baked(std::make_unique<Baked>()), _bakeHeight(bakeHeight) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read the font \"" + file.string() + "\".");
    _baked->file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const unsigned char* data = _baked->file.data();
    // Emptiness is tested first because the font calls read from the data.
    if (_baked->file.empty() ||
        !stbtt_InitFont(&_baked->info, data, stbtt_GetFontOffsetForIndex(data, 0)))
        throw std::runtime_error("\"" + file.string() + "\" is not a TrueType font.");

    _atlas.assign(static_cast<std::size_t>(_atlasWidth) * _atlasHeight, 0);
    stbtt_pack_context pack;
    // The padding of 1 keeps neighbouring glyphs apart, so filtered sampling of one does not pick
    // up another.
    if (!stbtt_PackBegin(&pack, _atlas.data(), _atlasWidth, _atlasHeight, 0, 1, nullptr))
        throw std::runtime_error("Could not start baking the font \"" + file.string() + "\".");
    stbtt_pack_range ranges[std::size(Ranges)];
    int offset = 0;
    for (std::size_t i = 0; i < std::size(Ranges); ++i) {
        ranges[i] = {};
        ranges[i].font_size = bakeHeight;
        ranges[i].first_unicode_codepoint_in_range = Ranges[i].first;
        ranges[i].num_chars = Ranges[i].count;
        ranges[i].chardata_for_range = _baked->glyphs + offset;
        offset += Ranges[i].count;
    }
    const int packed =
        stbtt_PackFontRanges(&pack, data, 0, ranges, static_cast<int>(std::size(Ranges)));
    // Ends packing before the result is tested, so the packer's working memory is released on
    // failure too.
    stbtt_PackEnd(&pack);
    if (!packed)
        throw std::runtime_error("The glyphs of \"" + file.string() +
                                 "\" do not fit the font atlas at this size.");

    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&_baked->info, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForPixelHeight(&_baked->info, bakeHeight);
    _baked->ascent = static_cast<float>(ascent) * scale;
    _baked->descent = static_cast<float>(descent) * scale;
    _baked->lineGap = static_cast<float>(lineGap) * scale;
}

Font::~Font() = default;

// Descent is negative and the bake scale makes ascent minus descent equal the bake height, so the
// result is pixelHeight plus the scaled line gap.
float Font::LineHeight(float pixelHeight) const {
    return (_baked->ascent - _baked->descent + _baked->lineGap) * pixelHeight / _bakeHeight;
}

float Font::LineWidth(std::string_view utf8, float pixelHeight) const {
    float width = 0;
    for (char32_t c : DecodeUtf8(utf8)) width += _baked->Glyph(c).xadvance;
    return width * pixelHeight / _bakeHeight;
}

// The views point into the caller's text, which must outlive them. At least one line is returned,
// and an empty paragraph or a final line break gives an empty one. With room for "aa bb" only, "aa
// bb cc" becomes "aa bb" and "cc", and the space at the break belongs to neither.
std::vector<std::string_view> Font::BreakLines(std::string_view utf8, float pixelHeight,
                                               float wrapWidth) const {
    std::vector<std::string_view> lines;
    std::size_t paragraphStart = 0;
    while (true) {
        const std::size_t paragraphEnd = std::min(utf8.find('\n', paragraphStart), utf8.size());
        const std::string_view paragraph =
            utf8.substr(paragraphStart, paragraphEnd - paragraphStart);
        if (wrapWidth <= 0) {
            lines.push_back(paragraph);
        } else {
            std::size_t lineStart = 0, lineEnd = 0;
            std::size_t at = 0;
            while (at < paragraph.size()) {
                const std::size_t wordStart = paragraph.find_first_not_of(' ', at);
                if (wordStart == std::string_view::npos) break;
                const std::size_t wordEnd =
                    std::min(paragraph.find(' ', wordStart), paragraph.size());
                // A hair of slack: text measured to fit exactly must not wrap from rounding.
                const bool fits = LineWidth(paragraph.substr(lineStart, wordEnd - lineStart),
                                            pixelHeight) <= wrapWidth + 0.01f;
                // A line that already holds a word has lineEnd past lineStart. Without that test,
                // a first word that is too wide would push an empty line before itself.
                if (!fits && lineEnd > lineStart) {
                    lines.push_back(paragraph.substr(lineStart, lineEnd - lineStart));
                    lineStart = wordStart;
                }
                lineEnd = wordEnd;
                at = wordEnd;
            }
            lines.push_back(paragraph.substr(lineStart, lineEnd - lineStart));
        }
        if (paragraphEnd == utf8.size()) break;
        paragraphStart = paragraphEnd + 1;
    }
    return lines;
}

std::vector<GlyphQuad> Font::Layout(std::string_view utf8, const Rect& rect, float pixelHeight,
                                    TextAnchor alignment, bool wrap) const {
    std::vector<GlyphQuad> quads;
    if (utf8.empty() || pixelHeight <= 0) return quads;
    const float k = pixelHeight / _bakeHeight;
    // BreakLines takes a width of zero or less as no wrapping, so a collapsed rectangle is raised
    // to 1.
    const std::vector<std::string_view> lines =
        BreakLines(utf8, pixelHeight, wrap ? std::max(rect.width, 1.0f) : 0);
    const float lineHeight = LineHeight(pixelHeight);
    const float ascent = _baked->ascent * k;
    // Runs from the first line's ascent to the last line's descent, with no gap after the last
    // line.
    const float block =
        static_cast<float>(lines.size() - 1) * lineHeight + (_baked->ascent - _baked->descent) * k;

    const int column = static_cast<int>(alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    // y runs upwards: in a rectangle 100 high, a centred block of 40 has its top 70 above rect.y
    // and its bottom 30 above.
    const float top = row == 0   ? rect.y + rect.height
                      : row == 1 ? rect.y + (rect.height + block) * 0.5f
                                 : rect.y + block;
    const float atlasW = static_cast<float>(_atlasWidth), atlasH = static_cast<float>(_atlasHeight);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float width = LineWidth(lines[i], pixelHeight);
        float pen = column == 0   ? rect.x
                    : column == 1 ? rect.x + (rect.width - width) * 0.5f
                                  : rect.x + rect.width - width;
        pen = std::round(pen);
        const float baseline = std::round(top - ascent - static_cast<float>(i) * lineHeight);
        for (char32_t c : DecodeUtf8(lines[i])) {
            const stbtt_packedchar& g = _baked->Glyph(c);
            // A space has no pixels and makes no quad, but the pen still advances.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                // The atlas's offsets run downwards from the baseline; the screen's y runs up.
                const float x0 = pen + g.xoff * k, x1 = pen + g.xoff2 * k;
                const float yTop = baseline - g.yoff * k, yBottom = baseline - g.yoff2 * k;
                quads.push_back({{x0, yBottom, x1 - x0, yTop - yBottom},
                                 g.x0 / atlasW,
                                 g.y0 / atlasH,
                                 g.x1 / atlasW,
                                 g.y1 / atlasH});
            }
            pen += g.xadvance * k;
        }
    }
    return quads;
}

// The lead byte gives the length and the top bits, and each following byte adds six more: E2 82 AC
// builds 0x2, 0x82, then 0x20AC.
std::vector<char32_t> DecodeUtf8(std::string_view utf8) {
    std::vector<char32_t> out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        char32_t c = length == 1   ? lead
                     : length == 2 ? lead & 0x1F
                     : length == 3 ? lead & 0x0F
                                   : lead & 0x07;
        // The whole sequence must lie inside the text before its following bytes are read.
        bool ok = length > 0 && i + static_cast<std::size_t>(length) <= utf8.size();
        for (int j = 1; ok && j < length; ++j) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(j)]);
            ok = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Skips a single byte, so a valid character right after the bad one is still found.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

}  // namespace engine
