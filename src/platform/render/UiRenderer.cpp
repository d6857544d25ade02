/*
 * Turns the laid-out UI into one list of textured triangles per frame. Render fills the vertex and
 * batch lists through Gl::Quad, then uploads all vertices at once and issues one draw per batch.
 * Pictures, glyphs and plain quads share one shader that multiplies a texture by a vertex colour,
 * so a plain quad is a 1x1 white texture, tinted. Sprites load on first use and stay cached by
 * name until the destructor; the font is loaded in the constructor.
 */
#include "platform/render/UiRenderer.h"
#include "platform/render/GlProgram.h"

#include <stb_image.h>
#include <cmath>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/data/Content.h"
#include "platform/debug/DebugDraw.h"
#include "platform/object/World.h"
#include "platform/render/Font.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace engine {

namespace {

// Positions arrive in pixels from the bottom left corner and are mapped to -1..1: on a 1280 pixel
// wide screen x = 320 becomes 320 / 1280 * 2 - 1 = -0.5. Locations 0, 1 and 2 must match the
// attribute set-up in the constructor.
const char* const UiVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

const char* const UiFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

constexpr const char* FontFile = "fonts/DejaVuSans.ttf";
// The last candidate, reached only when no earlier one gave a usable font.
constexpr const char* SystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Expects tightly packed RGBA rows and returns a texture the caller must delete. The new texture
// stays bound to the active unit.
GLuint MakeTexture(int width, int height, const unsigned char* rgba, bool mipmaps) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // OpenGL's default minification filter needs mipmaps; a texture without them would be
    // incomplete, so the filter is set in both cases.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

// Coverage only: white glyphs whose alpha is the coverage, tinted by the text colour. Spelled
// out as RGBA because WebGL 2 has no texture swizzle.
std::vector<unsigned char> CoverageAsWhite(const std::vector<std::uint8_t>& coverage) {
    // Everything starts at 255, so only the alpha bytes need writing: the pixel at index 2 has its
    // alpha in byte 11. Empty pixels stay white as well, which keeps linear filtering from
    // darkening the glyph edges.
    std::vector<unsigned char> rgba(coverage.size() * 4, 255);
    for (std::size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
    return rgba;
}

// Uploaded as raw bytes, so the layout is fixed by the attribute pointers: two floats at x, two at
// u and four at color. Changing a member here means changing the constructor too.
struct UiVertex {
    float x, y, u, v;
    Color color;
};

}  // namespace

struct UiRenderer::Gl {
    GLuint program = 0;
    GLint screenLocation = -1;
    GLuint vao = 0, vbo = 0;
    GLuint white = 0;
    GLuint fontTexture = 0;
    // Null when no font could be loaded; Render then skips all text.
    std::unique_ptr<Font> font;
    std::unordered_map<std::string, GLuint> sprites;  // 0: could not be loaded (reported)

    // A run of consecutive vertices sharing one texture. first and count are in vertices, six to a
    // quad.
    struct Batch {
        GLuint texture;
        GLsizei first, count;
    };
    std::vector<UiVertex> vertices;
    std::vector<Batch> batches;

    // Appends a rectangle as two triangles. (u0, v0) is the picture's top left and (u1, v1) its
    // bottom right; a positive rotation turns counter-clockwise about the rectangle's centre.
    void Quad(GLuint texture, const Rect& r, float u0, float v0, float u1, float v1, const Color& c,
              float rotationDegrees = 0) {
        // Leaving before a batch is opened means no batch is ever empty.
        if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
        // Only the last batch may grow: joining an earlier one would draw this quad beneath what
        // came in between. Textures A, A, B, A give three batches of 12, 6 and 6 vertices.
        if (batches.empty() || batches.back().texture != texture)
            batches.push_back({texture, static_cast<GLsizei>(vertices.size()), 0});
        const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
        // Texture rows run from the top of the picture; screen y runs up.
        UiVertex corners[6] = {{x0, y0, u0, v1, c}, {x1, y0, u1, v1, c}, {x1, y1, u1, v0, c},
                               {x0, y0, u0, v1, c}, {x1, y1, u1, v0, c}, {x0, y1, u0, v0, c}};
        if (rotationDegrees != 0) {
            const float a = rotationDegrees * 3.14159265f / 180.0f;
            const float cs = std::cos(a), sn = std::sin(a);
            const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
            // Turns each corner's offset from the centre; at 90 degrees the offset (10, 0) becomes
            // (0, 10). The texture coordinates stay with their corners, so the picture turns
            // along.
            for (UiVertex& v : corners) {
                const float dx = v.x - cx, dy = v.y - cy;
                v.x = cx + dx * cs - dy * sn;
                v.y = cy + dx * sn + dy * cs;
            }
        }
        vertices.insert(vertices.end(), std::begin(corners), std::end(corners));
        batches.back().count += 6;
    }

    GLuint Sprite(const std::string& name) {
        if (name.empty()) return white;
        auto found = sprites.find(name);
        // A stored 0 is a remembered failure: it answers with white without trying the disk or
        // logging again.
        if (found != sprites.end()) return found->second ? found->second : white;
        const std::filesystem::path path = ContentRoot() / "sprites" / name;
        int width = 0, height = 0, channels = 0;
        // The final 4 forces four channels whatever the file holds, as MakeTexture's RGBA upload
        // requires; channels only receives the file's own count.
        stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
        GLuint texture = 0;
        if (pixels) {
            texture = MakeTexture(width, height, pixels, true);
            stbi_image_free(pixels);
        } else {
            Log::Errorf(
                "The sprite \"{}\" could not be loaded from \"{}\" ({}); it draws as a "
                "plain quad.",
                name, path.string(), stbi_failure_reason());
        }
        sprites.emplace(name, texture);
        return texture ? texture : white;
    }

    // Takes the first candidate that exists and loads. Missing files are passed over, while one
    // that makes Font throw adds its message to problems and the search goes on.
    void LoadFont() {
        std::vector<std::filesystem::path> candidates = {ContentRoot() / FontFile};
#ifdef HB_SOURCE_DATA_DIR
        candidates.push_back(std::filesystem::path(HB_SOURCE_DATA_DIR) / FontFile);
#endif
        candidates.emplace_back(SystemFont);
        std::string problems;
        for (const auto& file : candidates) {
            std::error_code ec;
            // The error_code form makes a path that cannot be examined count as missing instead of
            // throwing out of the constructor.
            if (!std::filesystem::exists(file, ec)) continue;
            try {
                font = std::make_unique<Font>(file);
                fontTexture = MakeTexture(font->atlasWidth(), font->atlasHeight(),
                                          CoverageAsWhite(font->atlas()).data(), true);
                return;
            } catch (const std::exception& e) {
                problems += std::string(" ") + e.what();
            }
        }
        Log::Errorf(
            "No font for the UI: \"{}\" is missing from the content folder.{} Text will "
            "not be drawn.",
            FontFile, problems);
    }
};

// The vertex array records the buffer bound at each glVertexAttribPointer call, so the buffer has
// to be bound before them.
UiRenderer::UiRenderer() : _gl(std::make_unique<Gl>()) {
    _gl->program = gl::LinkProgram(UiVertexShader, UiFragmentShader, "UI");
    _gl->screenLocation = glGetUniformLocation(_gl->program, "uScreen");
    glGenVertexArrays(1, &_gl->vao);
    glGenBuffers(1, &_gl->vbo);
    glBindVertexArray(_gl->vao);
    glBindBuffer(GL_ARRAY_BUFFER, _gl->vbo);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(2);
    glBindVertexArray(0);
    const unsigned char white[4] = {255, 255, 255, 255};
    _gl->white = MakeTexture(1, 1, white, false);
    _gl->LoadFont();
}

// Deletes OpenGL objects, so the context must still be current here. Sprites stored as 0 have no
// texture to delete.
UiRenderer::~UiRenderer() {
    for (auto& [name, texture] : _gl->sprites)
        if (texture) glDeleteTextures(1, &texture);
    if (_gl->fontTexture) glDeleteTextures(1, &_gl->fontTexture);
    glDeleteTextures(1, &_gl->white);
    glDeleteBuffers(1, &_gl->vbo);
    glDeleteVertexArrays(1, &_gl->vao);
    glDeleteProgram(_gl->program);
}

void UiRenderer::Render(World& world, int width, int height) {
    Gl& gl = *_gl;
    gl.vertices.clear();
    gl.batches.clear();
    for (const UiLayout::Element& e : UiLayout::DrawOrder(world.scene())) {
        if (auto* image = dynamic_cast<Image*>(e.graphic)) {
            // A fill of 0.25 makes u run from 0 to 0.25, so the left quarter of the sprite is
            // spread over the rectangle FilledRect returns.
            const float fill = image->clampedFill();
            gl.Quad(gl.Sprite(image->sprite), image->FilledRect(e.rect), 0, 0, fill, 1,
                    image->drawColor(), image->rotation);
        } else if (auto* text = dynamic_cast<Text*>(e.graphic); text && gl.font) {
            // The canvas scale turns the font size into pixels: size 20 at a scale of 1.5 is laid
            // out at 30.
            const float pixels = text->fontSize * e.canvas->scaleFactor();
            const Color color = text->drawColor();
            for (const GlyphQuad& q :
                 gl.font->Layout(text->text, e.rect, pixels, text->alignment, text->wrap))
                gl.Quad(gl.fontTexture, q.screen, q.u0, q.v0, q.u1, q.v1, color);
        }
    }
    if (gl.font) {
        // The debug view's texts (state names over their owners) go over the UI.
        constexpr float DebugTextPixels = 13;
        constexpr float DebugTextWidth = 600;
        for (const DebugText& t : DebugDraw::ScreenTexts()) {
            // Centres a 600 pixel box on the position, so x = 400 gives a box from 100 to 700 and
            // LowerCenter puts the text's middle at 400.
            const Rect r{t.position.x - DebugTextWidth / 2, t.position.y, DebugTextWidth,
                         DebugTextPixels * 1.5f};
            for (const GlyphQuad& q :
                 gl.font->Layout(t.text, r, DebugTextPixels, TextAnchor::LowerCenter, false))
                gl.Quad(gl.fontTexture, q.screen, q.u0, q.v0, q.u1, q.v1, t.color);
        }
    }
    // Cleared before the early return and even without a font, so old texts do not pile up from
    // frame to frame.
    DebugDraw::ClearScreenTexts();
    if (gl.vertices.empty()) return;

    glViewport(0, 0, width, height);
    // The quads lie at one depth and rely on draw order alone; with the test on, the depth already
    // in the framebuffer could hide them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(gl.program);
    glUniform2f(gl.screenLocation, static_cast<float>(width), static_cast<float>(height));
    // uTexture is never set and so keeps its initial value 0, which is this unit.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    // Allocates fresh storage each frame, so the driver need not wait for draws still reading the
    // previous contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gl.vertices.size() * sizeof(UiVertex)),
                 gl.vertices.data(), GL_STREAM_DRAW);
    for (const Gl::Batch& b : gl.batches) {
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
    }
    glBindVertexArray(0);
    // Only the depth test is switched back on; blending stays enabled and culling disabled for
    // whatever draws next.
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
