#pragma once
// Draws the screen-space UI over whatever is in the framebuffer: every visible Image (a
// coloured quad, its sprite stretched over it, cut by its fill amount) and Text, in the UI's
// draw order, alpha blended. Sprites are PNG files under the content folder's sprites/,
// loaded once; a sprite that cannot be loaded is reported once and drawn as a plain quad.
// Text uses the content folder's fonts/DejaVuSans.ttf. Needs a current OpenGL 3.3 core
// context (a Window) for its whole life.
#include <memory>

namespace engine {

class World;

class UiRenderer {
public:
    // Throws std::runtime_error when the shader does not build. A missing font is reported
    // and leaves text undrawn.
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws the UI of the world's scene into the current framebuffer of the given size.
    void Render(World& world, int width, int height);

private:
    struct Gl;
    std::unique_ptr<Gl> _gl;
};

}  // namespace engine
