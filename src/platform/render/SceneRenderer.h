#pragma once
// Draws the active scene with OpenGL: every active, enabled PrimitiveRenderer and the posed
// parts of every CharacterRenderer, lit by one directional light plus ambient light, seen
// from the main camera (or, when the scene has none, from a default camera above and behind
// the origin), then the debug lines on top.
// Needs a current OpenGL 3.3 core context (a Window) for its whole life.
#include <memory>

#include "platform/math/Vector.h"

namespace engine {

class World;
class CameraProjection;

struct LightSettings {
    Vector3 direction{-0.35f, -1.0f, 0.45f};  // the way the light travels (need not be unit)
    Color color{0.85f, 0.85f, 0.8f, 1};
    Color ambient{0.35f, 0.37f, 0.42f, 1};
};

class SceneRenderer {
public:
    // Throws std::runtime_error when a shader does not build (the message carries the log).
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws one frame into the current framebuffer of the given size in pixels. Debug lines
    // are drawn when the debug view is on and cleared afterwards either way.
    void Render(World& world, int width, int height);

    LightSettings light;

private:
    struct Gl;
    std::unique_ptr<Gl> _gl;
};

// Where the renderer looks from when the scene has no enabled camera.
CameraProjection DefaultViewProjection(int width, int height);

}  // namespace engine
