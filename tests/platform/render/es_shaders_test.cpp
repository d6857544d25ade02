// The renderer's shaders stay inside OpenGL ES 3.0: compiled as GLSL ES 3.00 (the version line
// swapped, as the browser build does) by the desktop driver, which checks ES rules, and a frame
// drawn with every kind of thing the scene renderer knows.
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderTestSupport.h"
#include "platform/camera/Camera.h"
#include "platform/graphics/CharacterRenderer.h"
#include "platform/graphics/DecalRenderer.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TrailRenderer.h"
#include "platform/math/Mathf.h"
#include "platform/object/World.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ShaderDialect.h"
#include "platform/render/Window.h"

namespace {

using namespace engine;

struct DialectScope {
    explicit DialectScope(gl::ShaderDialect d) { gl::SetShaderDialect(d); }
    ~DialectScope() { gl::SetShaderDialect(gl::ShaderDialect::Desktop330); }
};

TEST(EsShaders, EverySceneShaderBuildsAsGlslEs300AndAFrameDraws) {
    hbtest::KeepGlDriverLoaded();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    World world;
    GameObject* cam = CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform().SetPosition({0, 5, -6});
    cam->transform().LookAt({0, 0, 0});
    auto* box = CreateGameObject("box")->AddComponent<PrimitiveRenderer>();
    box->threshold = 1;  // the see-through outline pass too
    box->emission = Color(0.2f, 0.1f, 0, 1);
    CreateGameObject("body")->AddComponent<CharacterRenderer>();
    GameObject* decal = CreateGameObject("decal");
    decal->AddComponent<DecalRenderer>();
    decal->transform().SetRotation(Mathf::LookRotation(Vectors::down));
    auto* trail = CreateGameObject("trail")->AddComponent<TrailRenderer>();
    auto* sparks = CreateGameObject("sparks")->AddComponent<ParticleSystem>();
    sparks->renderMode = ParticleRenderMode::Stretched;
    sparks->Emit(50);
    for (int i = 0; i < 5; ++i) {
        trail->transform().SetPosition({i * 0.5f, 1, 0});
        world.Step(1.0f / 60);
    }

    Window window({.title = "es", .width = 320, .height = 180, .hidden = true, .resizable = false});
    DialectScope es(gl::ShaderDialect::Es300);
    std::unique_ptr<SceneRenderer> renderer;
    ASSERT_NO_THROW(renderer = std::make_unique<SceneRenderer>());
    renderer->Render(world, window.drawableWidth(), window.drawableHeight());
}

}  // namespace
