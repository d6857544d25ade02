#include "platform/render/Gl.h"

namespace engine::gl {

#ifdef __EMSCRIPTEN__

// The context was asked for WebGL 2, which is all the renderer needs.
std::string ContextProblem() {
    return {};
}

void ClearDepth(float depth) {
    glClearDepthf(depth);
}

#else

std::string ContextProblem() {
    const int version = epoxy_gl_version();
    if (version >= 33) return {};
    return "The renderer needs OpenGL 3.3; the context offers " + std::to_string(version / 10) +
           "." + std::to_string(version % 10) + ".";
}

// glClearDepthf is OpenGL 4.1; a 3.3 context has only the double version.
void ClearDepth(float depth) {
    glClearDepth(depth);
}

#endif

}  // namespace engine::gl
