#include "platform/render/Gl.h"

#include <string_view>

namespace engine::gl {

#ifdef __EMSCRIPTEN__

namespace {
constexpr std::string_view DesktopVersionLine = "#version 330 core\n";
}

// The context was asked for WebGL 2, which is all the renderer needs.
std::string ContextProblem() {
    return {};
}

std::string ShaderSource(const char* source) {
    std::string_view text(source);
    if (text.substr(0, DesktopVersionLine.size()) != DesktopVersionLine) return std::string(text);
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n" +
           std::string(text.substr(DesktopVersionLine.size()));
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

std::string ShaderSource(const char* source) {
    return source;
}

// glClearDepthf is OpenGL 4.1; a 3.3 context has only the double version.
void ClearDepth(float depth) {
    glClearDepth(depth);
}

#endif

}  // namespace engine::gl
